#pragma once
// What the views and the stack editor need of the control board, handed to them as one
// argument instead of their reading the application object or the board class:
//   - the board's parameters, live (method m_iRCWA_ProgNo, colour table m_pathColorTab,
//     display heights m_flSubstrateHeight/m_flSuperstratHeight, m_bShowOrders,
//     m_bShowRecessedStack, m_bUseNewFile, m_bParseWhenSelected, m_strEditor, the
//     output-control file m_pathOutCtrFile...);
//   - the folders of the installation;
//   - the window that owns their dialogs and message boxes;
//   - the board's result-file list ("resultFilesDiagramList").
// The program's main builds it with MakeBoardContext and hands it to the hooks; tests build
// one by hand.

#include <QString>
#include <QStringList>
#include <functional>

#include "board/settings/BoardParams.h"

class QWidget;
class CRCWADlg;

namespace board {

struct BoardFolders {
    QString install;   // installation folder (solvers, "talven.ctr", reports)
    QString input;     // "Input"
    QString output;    // "Output"
    QString stack;     // "Stack"
    QString results;   // "Results"
    QString nkData;    // "NKData"
};

struct BoardContext {
    const CBoardParams* params = nullptr;  // never null in a context made by MakeBoardContext
    BoardFolders folders;
    QWidget* owner = nullptr;              // owner window of dialogs and message boxes

    // The files of the result list in list order.
    std::function<QStringList()> resultFiles;
    // Drops the file at index from the result list; the file count and its text follow.
    std::function<void(int index)> removeResultFile;

    const CBoardParams& Params() const { return *params; }
};

// The context of the running board: its parameters and result list, the folders of the
// application object, the board as owner window. The board must outlive the context.
BoardContext MakeBoardContext(CRCWADlg& board);

}  // namespace board
