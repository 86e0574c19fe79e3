#pragma once
// A run of another board on a stack, in a process of its own: it holds the stack and has put it
// in its Lalanne form (factor 0.5) until End(), where it gives the stack back as a run's end
// does. For the tests of the board, which link the board's library.

#include <QString>

#include "board/files/LalanneChange.h"
#include "platform/FileHold.h"
#include "support/OtherProcess.h"

namespace support {

class OtherBoardsLalanneRun : public OtherProcess {
public:
    explicit OtherBoardsLalanneRun(const QString& stack)
        : OtherProcess(
              [stack] {
                  static platform::FileHold hold;
                  Run() = new board::LalanneChange;  // lives in the other process
                  return board::StackFreeForRun(stack, &hold) && Run()->Apply(stack, 0.5f);
              },
              [] { Run()->Undo(); })
    {
    }

private:
    static board::LalanneChange*& Run()
    {
        static board::LalanneChange* run = nullptr;
        return run;
    }
};

}  // namespace support
