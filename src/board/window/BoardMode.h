#pragma once
// Which controls of the control board are shown, enabled and how they are labelled, and
// which solver program runs, as a pure function of the board's state. The dialog applies
// the result; tests check it without a window.

#include <QString>
#include <map>
#include <optional>

#include "board/settings/BoardParams.h"

namespace board {

// What the mode logic looks at. The wildcard record is what the active stack file holds
// (line and value type as the text file reports them); the caller reads it.
struct BoardModeInput {
    model::Method method = model::Method::Classic1D;  // m_iRCWA_ProgNo
    LoopMode loopMode = LoopMode::Wavelength;         // m_iLoopMode
    QString activeFile;           // m_pathGitterFile
    int wildcardLine = -1;        // m_iStackWildcardLine (as read, or as before in project mode)
    int wildcardType = -1;        // m_iStackWildcardType
    BOOL flexiLoop = FALSE;
    BOOL la = FALSE;
    BOOL sym = FALSE;
    double phi = 0.0;
    BOOL xy = FALSE;
    BOOL dyn = FALSE;
    int roMinus = -10;
};

// The result: members that change, what to push into the dialog, and the controls' states.
// A control missing from a map keeps its state.
struct BoardView {
    LoopMode loopMode = LoopMode::Wavelength;
    BOOL projectMode = FALSE;
    BOOL flexiLoop = FALSE;
    int wildcardLine = -1;
    int wildcardType = -1;
    BOOL sym = FALSE;
    BOOL xy = FALSE;
    int roMinus = -10;
    bool pushMembers = false;         // the members changed and go back into the dialog
    bool noWildcardMessage = false;   // wildcard loop chosen without a wildcard line
    QString solverProgram;            // e.g. "TALVEN_1D.exe"
    // By object name of the control ("startButton") or menu item ("getStackAction").
    std::map<QString, bool> visible;
    std::map<QString, bool> enabled;
    std::map<QString, QString> captions;
    std::map<QString, bool> menuEnabled;
};

BoardModeInput ModeInputFrom(const CBoardParams& p);
BoardView ComputeBoardView(const BoardModeInput& in);
// True when the lowest Rayleigh order lies above the highest where the two bound the orders
// of the run: a range no solver can run, refused before anything is written.
bool OrderRangeReversed(const CBoardParams& p);
// True when "X&Y" in 2D makes the lowest field the count of x orders that goes to the
// solver, and that count lies outside the range the highest field (the y count) takes.
bool OrderCountOutOfRange(const CBoardParams& p);

// Takes the view's member changes into the parameters.
void ApplyViewToParams(const BoardView& v, CBoardParams& p);

// True when the active file is a project file (its name ends in "tpr").
bool IsProjectFile(const QString& path);

// The method a stack file's first line selects ("1D", "1C", "2D"), given the current one
// ("1D Conical" stays conical); none when the text names no known kind.
std::optional<model::Method> MethodFromStackKind(const QString& firstLine,
                                                 model::Method currentMethod);

}  // namespace board
