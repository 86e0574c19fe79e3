#pragma once
// The active stack or project file: the rewrite of one line of "talven.ctr", the check that a
// chosen path can stand in a control file, and the parse of a selected stack file that finds
// moved n&k files again in the NKData folder.

#include <QString>
#include <functional>

#include "model/Method.h"

namespace board {

// Lines of "talven.ctr".
constexpr int kCtrInputLine = 0;
constexpr int kCtrStackLine = 1;
constexpr int kCtrOutCtrLine = 2;

// Replaces the quoted path of one line of the main control file, keeping the other lines.
bool ReplaceMainControlLine(const QString& ctrPath, int line, const QString& path);

// False for a path that would break the line syntax of a control file (a line break, or a
// single quote inside the quoted value).
bool NameableInControlFile(const QString& path);
// The message that refuses such a path, naming it.
QString ControlFilePathRefusal(const QString& path);
// Shows the refusal and returns false for such a path.
bool AcceptControlFilePath(const QString& path);

// True when the name ends in "tpr" (a project file), exactly and case-sensitively.
bool IsProjectFileName(const QString& path);

// The n&k check of the board: for a missing n&k file, TRUE with result set to the quoted
// path of the same name in the folder (after its own message when neither exists).
using CheckNKFunction = std::function<bool(const QString& path, const QString& folder, QString& result)>;

struct StackParseResult {
    bool parse2D = false;
    bool new2DFormat = true;
    float zeta = 0.0f;
    float halfSpaceThickness = 0.0f;
    int linesReplaced = 0;
};

// Reads every stack of the file ("2D" reads the 2D header) and replaces the file-name
// line of every n&k medium whose file has moved into nkFolder by checkNK's answer. Problems
// end the parse as the file reader leaves them; the file is written back only when a line
// was replaced.
StackParseResult ParseStackNKPaths(const QString& stackPath, model::Method method,
                                   const QString& nkFolder, const CheckNKFunction& checkNK);

}  // namespace board
