#include "board/window/BoardMode.h"

namespace board {

bool IsProjectFile(const QString& path)
{
    return path.endsWith(QLatin1String("tpr"));
}

int MethodFromStackKind(const QString& text, int currentMethod)
{
    if (text.startsWith(QLatin1String("1D")))
        return currentMethod == 2 ? 2 : 0;
    if (text.startsWith(QLatin1String("1C")))
        return 1;
    if (text.startsWith(QLatin1String("2D")))
        return 3;
    return -1;
}

BoardModeInput ModeInputFrom(const CBoardParams& p)
{
    BoardModeInput in;
    in.method = p.m_iRCWA_ProgNo;
    in.loopMode = p.m_iLoopMode;
    in.activeFile = p.m_pathGitterFile;
    in.wildcardLine = p.m_iStackWildcardLine;
    in.wildcardType = p.m_iStackWildcardType;
    in.flexiLoop = p.m_bFlexiLoop;
    in.la = p.m_bLa;
    in.sym = p.m_bSym;
    in.phi = p.m_flPhi;
    in.xy = p.m_bXY;
    in.dyn = p.m_bDyn;
    in.roMinus = p.m_iRoMinus;
    return in;
}

void ApplyViewToParams(const BoardView& v, CBoardParams& p)
{
    p.m_iLoopMode = v.loopMode;
    p.m_bProjectMode = v.projectMode;
    p.m_bFlexiLoop = v.flexiLoop;
    p.m_iStackWildcardLine = v.wildcardLine;
    p.m_iStackWildcardType = v.wildcardType;
    p.m_bSym = v.sym;
    p.m_bXY = v.xy;
    p.m_iRoMinus = v.roMinus;
}

namespace {

void Show(BoardView& v, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        v.visible[id] = on;
}

// The loop quantity and the file mode the method and the active file allow.
void SettleLoopAndFile(const BoardModeInput& in, BoardView& v)
{
    // The azimuth loop needs a conical or 2D method.
    if (in.method == 0 && v.loopMode == 4) {
        v.loopMode = 0;
        v.pushMembers = true;
    }

    // A project file runs no loop file; a stack file's wildcard must be a number.
    if (IsProjectFile(in.activeFile)) {
        v.projectMode = TRUE;
        v.flexiLoop = FALSE;
        v.visible[1253] = false;
    } else {
        v.projectMode = FALSE;
        v.visible[1253] = true;
        if (v.wildcardType != 0 && v.wildcardType != 2) {
            v.wildcardLine = -1;
            v.wildcardType = -1;
        }
    }

    if (v.wildcardLine < 0 && v.loopMode == 3) {
        v.noWildcardMessage = true;
        v.loopMode = 0;
        v.pushMembers = true;
    }
}

// "X&Y" means something only in 2D: leaving 2D turns it off, so a 1D run never gets a
// positive lowest order.
void SettleOrders(const BoardModeInput& in, BoardView& v)
{
    const int mode = v.loopMode;
    if (in.method != 3 && v.xy) {
        v.xy = FALSE;
        if (!in.dyn && v.roMinus > 0)
            v.roMinus = -v.roMinus;
        if (mode != 1) {
            v.captions[1068] = in.dyn && mode == 0 ? QStringLiteral("Min") : QStringLiteral("Neg");
            v.captions[1065] = in.dyn && mode == 0 ? QStringLiteral("Max") : QStringLiteral("Pos");
        }
        v.pushMembers = true;
    }
}

// The rows of the loop quantities and the controls of the method.
void ShowRows(const BoardModeInput& in, BoardView& v)
{
    const int method = in.method;
    const int mode = v.loopMode;
    const bool W = v.wildcardLine >= 0;
    const bool conicalOr2D = method == 2 || method == 3;
    Show(v, {1014, 1015, 1017, 1076, 1075, 1074}, W && mode == 3);
    Show(v, {1018}, W && mode != 3);
    Show(v, {1094, 1041, 1100}, W);
    Show(v, {1000, 1002, 1004, 1059, 1060, 1061}, mode == 0);
    Show(v, {1001}, mode != 0);
    Show(v, {1034, 1035, 1036, 1062}, mode == 1);
    Show(v, {1068, 1065}, true);
    Show(v, {1003, 1005}, mode != 1);
    Show(v, {1389}, mode != 1 && method == 3);
    Show(v, {1392, 1393}, mode == 1 && method == 3);
    Show(v, {1006, 1008, 1010, 1069, 1066, 1063}, mode == 2);
    Show(v, {1012}, mode != 2);
    Show(v, {1040, 1071}, conicalOr2D);
    Show(v, {1007, 1009, 1011, 1070, 1067, 1064}, conicalOr2D && mode == 4);
    Show(v, {1013}, conicalOr2D && mode != 4);
    Show(v, {1072, 1073}, method == 0 || method == 1);
    Show(v, {1246}, method == 3 && !in.sym);
    Show(v, {1247}, in.la == 1 && method == 3 && !in.sym);
    Show(v, {1318}, method == 3);
    Show(v, {1255, 1234, 1254, 1260}, method == 3 && !in.sym);
    Show(v, {1382}, mode == 0);
}

// The symmetric solver needs an azimuth of exactly 90 degrees and no azimuth loop.
void SettleSym(const BoardModeInput& in, BoardView& v)
{
    if (v.loopMode != 4 && in.phi == 90.0) {
        v.enabled[1318] = true;
    } else {
        v.enabled[1318] = false;
        if (v.sym)
            v.pushMembers = true;
        v.sym = FALSE;
    }
}

// A flexi loop shows its file in place of the rows of the loop quantities.
void ShowFlexiLoop(BoardView& v)
{
    if (v.flexiLoop) {
        Show(v, {1078, 1055, 1057}, true);
        v.captions[1292] = QStringLiteral("Parameter to print");
        Show(v, {1204, 1033, 1205, 1071, 1100}, false);
        Show(v, {1001, 1000, 1002, 1004, 1005, 1003, 1034, 1035, 1036, 1012, 1006, 1008, 1010,
                 1018, 1014, 1015, 1017, 1013, 1007, 1009, 1011},
             false);
        Show(v, {1059, 1060, 1061, 1068, 1065, 1062, 1069, 1066, 1063, 1076, 1075, 1074, 1070,
                 1067, 1064},
             false);
    } else {
        Show(v, {1078, 1055, 1057}, false);
        v.captions[1292] = QStringLiteral("Loop");
        Show(v, {1204, 1033, 1205}, true);
    }
}

// A project file turns the stack controls into project controls and Start into extraction.
void ShowFileMode(BoardView& v)
{
    if (v.projectMode) {
        v.captions[1271] = QStringLiteral("Project File");
        v.captions[1272] = QStringLiteral("Project");
        v.enabled[1269] = true;
        v.enabled[1274] = true;
        v.menuEnabled[32818] = true;
        v.menuEnabled[32820] = true;
        v.captions[1016] = QStringLiteral("Extract Results");
        v.enabled[1054] = false;
    } else {
        v.captions[1271] = QStringLiteral("Stack File");
        v.captions[1272] = QStringLiteral("Stack");
        v.enabled[1269] = false;
        v.enabled[1274] = false;
        v.enabled[1270] = false;
        v.menuEnabled[32818] = false;
        v.menuEnabled[32820] = false;
        v.menuEnabled[32819] = false;
        v.enabled[1151] = true;
        v.captions[1016] = QStringLiteral("Start");
    }
}

QString SolverProgramOf(int method, BOOL sym)
{
    switch (method) {
    case 0: return QStringLiteral("TALVEN_1D.exe");
    case 1: return QStringLiteral("TALVEN_1C.exe");
    case 2: return QStringLiteral("TALVEN_1DC.exe");
    default: return sym ? QStringLiteral("TALVEN_2DSX.exe") : QStringLiteral("TALVEN_2D.exe");
    }
}

}  // namespace

BoardView ComputeBoardView(const BoardModeInput& in)
{
    BoardView v;
    v.loopMode = in.loopMode;
    v.flexiLoop = in.flexiLoop;
    v.wildcardLine = in.wildcardLine;
    v.wildcardType = in.wildcardType;
    v.sym = in.sym;
    v.xy = in.xy;
    v.roMinus = in.roMinus;

    SettleLoopAndFile(in, v);
    SettleOrders(in, v);
    ShowRows(in, v);
    SettleSym(in, v);
    ShowFlexiLoop(v);
    v.enabled[1077] = v.loopMode != 4;
    ShowFileMode(v);
    v.solverProgram = SolverProgramOf(in.method, v.sym);
    return v;
}

}  // namespace board
