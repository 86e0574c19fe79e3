// The mode logic as a pure function: what the board shows, enables and labels, and which
// solver runs, for every method, loop quantity, wildcard, "Sym", "La", flexi loop, azimuth
// and kind of active file.
#include <gtest/gtest.h>

#include "board/window/BoardMode.h"

namespace {

using board::BoardModeInput;
using board::BoardView;

enum FileKind { NoFile, Stack, Project };

BoardModeInput Input(int method, int mode, bool w, BOOL sym, BOOL la, BOOL flexi, double phi,
                     FileKind file)
{
    BoardModeInput in;
    in.method = method;
    in.loopMode = mode;
    in.activeFile = file == NoFile    ? QStringLiteral("not load")
                    : file == Stack   ? QStringLiteral("/s/grating.tst")
                                      : QStringLiteral("/p/run.tpr");
    in.wildcardLine = w ? 4 : -1;
    in.wildcardType = w ? 2 : -1;
    in.sym = sym;
    in.la = la;
    in.flexiLoop = flexi;
    in.phi = phi;
    return in;
}

bool Shown(const BoardView& v, int id)
{
    const auto it = v.visible.find(id);
    return it != v.visible.end() && it->second;
}

bool Hidden(const BoardView& v, int id)
{
    const auto it = v.visible.find(id);
    return it != v.visible.end() && !it->second;
}

TEST(BoardMode, Table)
{
    struct Case {
        const char* what;
        BoardModeInput in;
        int mode;                       // loop mode afterwards
        bool message;                   // "No wildcard set in stack file ..."
        const char* solver;
        std::vector<int> shown, hidden;
        std::vector<std::pair<int, bool>> enabled;
        std::vector<std::pair<int, const char*>> captions;
    } cases[] = {
        {"first start", Input(0, 0, false, 0, 0, 0, 0, NoFile), 0, false, "TALVEN_1D.exe",
         {1000, 1002, 1004, 1059, 1003, 1005, 1012, 1072, 1073, 1382, 1253, 1204, 1033, 1205},
         {1001, 1034, 1041, 1100, 1018, 1040, 1071, 1013, 1246, 1318, 1254, 1389, 1392, 1078},
         {{1077, true}, {1318, false}, {1269, false}, {1151, true}},
         {{1292, "Loop"}, {1016, "Start"}, {1271, "Stack File"}, {1272, "Stack"}}},
        {"azimuth loop left for 1D Classic", Input(0, 4, false, 0, 0, 0, 0, NoFile), 0, false,
         "TALVEN_1D.exe", {1000}, {1007, 1040}, {{1077, true}}, {}},
        {"azimuth loop in conical", Input(2, 4, false, 0, 0, 0, 30, Stack), 4, false, "TALVEN_1DC.exe",
         {1007, 1009, 1011, 1070, 1040, 1071, 1001, 1003}, {1013, 1072, 1073, 1382, 1318},
         {{1077, false}, {1318, false}}, {}},
        {"truncation", Input(1, 1, false, 0, 0, 0, 0, Stack), 1, false, "TALVEN_1C.exe",
         {1034, 1035, 1036, 1062, 1068, 1065, 1001, 1012}, {1003, 1005, 1382, 1392, 1389}, {}, {}},
        {"truncation in 2D", Input(3, 1, false, 0, 0, 0, 0, Stack), 1, false, "TALVEN_2D.exe",
         {1392, 1393, 1246, 1254, 1255, 1234, 1260, 1318}, {1389, 1247, 1072}, {}, {}},
        {"polar angle loop", Input(0, 2, false, 0, 0, 0, 0, NoFile), 2, false, "TALVEN_1D.exe",
         {1006, 1008, 1010, 1069, 1066, 1063, 1001}, {1012, 1000, 1382}, {}, {}},
        {"wildcard loop", Input(0, 3, true, 0, 0, 0, 0, Stack), 3, false, "TALVEN_1D.exe",
         {1014, 1015, 1017, 1076, 1075, 1074, 1094, 1041, 1100}, {1018, 1382}, {}, {}},
        {"wildcard single value", Input(0, 0, true, 0, 0, 0, 0, Stack), 0, false, "TALVEN_1D.exe",
         {1018, 1094, 1041, 1100}, {1014, 1076}, {}, {}},
        {"wildcard loop without wildcard", Input(0, 3, false, 0, 0, 0, 0, Stack), 0, true,
         "TALVEN_1D.exe", {1000}, {1014, 1041, 1100}, {}, {}},
        {"2D with La", Input(3, 0, false, 0, 1, 0, 0, Stack), 0, false, "TALVEN_2D.exe",
         {1246, 1247, 1389, 1013, 1040}, {1072, 1073}, {{1318, false}}, {}},
        {"2D Sym at 90", Input(3, 0, false, 1, 1, 0, 90, Stack), 0, false, "TALVEN_2DSX.exe",
         {1318}, {1246, 1247, 1254, 1255, 1234, 1260}, {{1318, true}}, {}},
        {"2D Sym at 90.0001", Input(3, 0, false, 1, 0, 0, 90.0001, Stack), 0, false, "TALVEN_2D.exe",
         {1318}, {}, {{1318, false}}, {}},
        {"2D Sym in an azimuth loop", Input(3, 4, false, 1, 0, 0, 90, Stack), 4, false,
         "TALVEN_2D.exe", {1007}, {}, {{1318, false}, {1077, false}}, {}},
        {"flexi loop", Input(2, 2, true, 0, 0, 1, 0, Stack), 2, false, "TALVEN_1DC.exe",
         {1078, 1055, 1057, 1253},
         {1204, 1033, 1205, 1071, 1100, 1001, 1000, 1006, 1012, 1018, 1013, 1059, 1068, 1065, 1076},
         {}, {{1292, "Parameter to print"}}},
        {"project file", Input(0, 0, false, 0, 0, 1, 0, Project), 0, false, "TALVEN_1D.exe",
         {1204, 1000}, {1253, 1078}, {{1269, true}, {1274, true}, {1054, false}},
         {{1016, "Extract Results"}, {1271, "Project File"}, {1272, "Project"}, {1292, "Loop"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardView v = board::ComputeBoardView(c.in);
        EXPECT_EQ(v.loopMode, c.mode);
        EXPECT_EQ(v.noWildcardMessage, c.message);
        EXPECT_EQ(v.solverProgram, QString::fromLatin1(c.solver));
        for (int id : c.shown)
            EXPECT_TRUE(Shown(v, id)) << "shown " << id;
        for (int id : c.hidden)
            EXPECT_TRUE(Hidden(v, id)) << "hidden " << id;
        for (auto [id, on] : c.enabled)
            EXPECT_EQ(v.enabled.at(id), on) << "enabled " << id;
        for (auto [id, text] : c.captions)
            EXPECT_EQ(v.captions.at(id), QString::fromLatin1(text)) << "caption " << id;
    }
}

TEST(BoardMode, MemberChanges)
{
    // A project file drops the flexi loop; Sym goes when the azimuth is not 90.
    BoardView v = board::ComputeBoardView(Input(3, 0, false, 1, 0, 1, 45, Project));
    EXPECT_EQ(v.projectMode, TRUE);
    EXPECT_EQ(v.flexiLoop, FALSE);
    EXPECT_EQ(v.sym, FALSE);
    EXPECT_TRUE(v.pushMembers);
    // "La" and the slider follow the "Sym" the call started with (the box is unticked only
    // afterwards), so they stay hidden until the next update.
    EXPECT_TRUE(Hidden(v, 1246));

    // A wildcard line whose value is no number is no wildcard line.
    BoardModeInput in = Input(0, 0, true, 0, 0, 0, 0, Stack);
    in.wildcardType = 4;
    v = board::ComputeBoardView(in);
    EXPECT_EQ(v.wildcardLine, -1);
    EXPECT_EQ(v.wildcardType, -1);
    EXPECT_TRUE(Hidden(v, 1041));
    // In project mode the record is kept as it was.
    in.activeFile = QStringLiteral("x.tpr");
    v = board::ComputeBoardView(in);
    EXPECT_EQ(v.wildcardLine, 4);
    // Only the exact, case-sensitive ending makes a project file.
    in.activeFile = QStringLiteral("x.TPR");
    EXPECT_EQ(board::ComputeBoardView(in).projectMode, FALSE);

    // "X&Y" left on when leaving 2D is turned off and the lowest order is negative again.
    in = Input(0, 0, false, 0, 0, 0, 0, NoFile);
    in.xy = TRUE;
    in.roMinus = 8;
    v = board::ComputeBoardView(in);
    EXPECT_EQ(v.xy, FALSE);
    EXPECT_EQ(v.roMinus, -8);
    EXPECT_EQ(v.captions.at(1068), QStringLiteral("Neg"));
    in.method = 3;
    v = board::ComputeBoardView(in);
    EXPECT_EQ(v.xy, TRUE);
    EXPECT_EQ(v.roMinus, 8);
}

TEST(BoardMode, InvariantsOverEveryCombination)
{
    for (int method = 0; method < 4; ++method)
        for (int mode = 0; mode < 5; ++mode)
            for (bool w : {false, true})
                for (BOOL sym : {0, 1})
                    for (BOOL la : {0, 1})
                        for (BOOL flexi : {0, 1})
                            for (double phi : {0.0, 90.0})
                                for (FileKind file : {NoFile, Stack, Project}) {
                                    const BoardModeInput in =
                                        Input(method, mode, w, sym, la, flexi, phi, file);
                                    const BoardView v = board::ComputeBoardView(in);
                                    const int m = v.loopMode;
                                    SCOPED_TRACE(testing::Message() << method << mode << w << sym
                                                                    << la << flexi << phi << file);
                                    EXPECT_FALSE(method == 0 && m == 4);
                                    EXPECT_FALSE(m == 3 && !w);
                                    EXPECT_EQ(v.enabled.at(1077), m != 4);
                                    EXPECT_EQ(v.sym == 1, sym && m != 4 && phi == 90.0);
                                    if (!v.flexiLoop) {
                                        // The loop field and the single value share a place.
                                        EXPECT_NE(Shown(v, 1000), Shown(v, 1001));
                                        EXPECT_NE(Shown(v, 1034), Shown(v, 1003));
                                        EXPECT_NE(Shown(v, 1006), Shown(v, 1012));
                                    }
                                    EXPECT_EQ(v.projectMode == 1, file == Project);
                                }
}

TEST(BoardMode, StackKinds)
{
    EXPECT_EQ(board::MethodFromStackKind(QStringLiteral("1D_Stack"), 3), 0);
    EXPECT_EQ(board::MethodFromStackKind(QStringLiteral("1D_Stack"), 2), 2);
    EXPECT_EQ(board::MethodFromStackKind(QStringLiteral("1C_Stack"), 0), 1);
    EXPECT_EQ(board::MethodFromStackKind(QStringLiteral("2D_Stack_n"), 0), 3);
    EXPECT_EQ(board::MethodFromStackKind(QStringLiteral("1d_Stack"), 0), -1);
    EXPECT_EQ(board::MethodFromStackKind(QString(), 0), -1);
}

}  // namespace
