// The mode logic as a pure function: what the board shows, enables and labels, and which
// solver runs, for every method, loop quantity, wildcard, "Sym", "La", flexi loop, azimuth
// and kind of active file.
#include <gtest/gtest.h>

#include "board/window/BoardMode.h"
#include "support/LoopModes.h"
#include "support/Methods.h"

namespace {

using board::BoardModeInput;
using board::BoardView;
using board::LoopMode;
using model::Method;

// Selects which active-file text Input stores: only Project gives a name ending in ".tpr", the one
// ending the view treats as a project file.
enum FileKind { NoFile, Stack, Project };

// Builds a BoardModeInput from the listed switches; fields it does not set, such as xy and
// roMinus, keep their defaults unless a test assigns them afterwards.
BoardModeInput Input(Method method, LoopMode mode, bool w, BOOL sym, BOOL la, BOOL flexi,
                     double phi, FileKind file)
{
    BoardModeInput in;
    in.method = method;
    in.loopMode = mode;
    // NoFile stores the board's "not load" text rather than an empty path, so the view sees the
    // same text the board shows when nothing is loaded.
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

// True only when the view lists the widget and marks it visible; a widget the view never mentions
// fails both Shown and Hidden, so every name in a case's lists must be one the view reports.
bool Shown(const BoardView& v, const char* name)
{
    const auto it = v.visible.find(QLatin1String(name));
    return it != v.visible.end() && it->second;
}

// Needs an entry set to false; a missing entry does not count as hidden.
bool Hidden(const BoardView& v, const char* name)
{
    const auto it = v.visible.find(QLatin1String(name));
    return it != v.visible.end() && !it->second;
}

// Each case names the input and only the widgets it checks; widgets left out of a case's lists are
// not checked for that case.
TEST(BoardMode, Table)
{
    // The 90 and 90.0001 cases show the azimuth test for Sym is exact: only 90 picks
    // TALVEN_2DSX.exe and enables the symmetry box.
    struct Case {
        const char* what;
        BoardModeInput in;
        // Can differ from the input mode: Azimuth with Classic1D and Wildcard without a wildcard
        // both come back as Wavelength.
        LoopMode mode;                  // loop mode afterwards
        // Only the case that asks for a wildcard loop with no wildcard line expects this message.
        bool message;                   // "No wildcard set in stack file ..."
        // Compared with the view's solverProgram after conversion from Latin-1.
        const char* solver;
        std::vector<const char*> shown, hidden;
        // Pairs of widget name and expected enabled state; looked up with at, so each name must be
        // in the view's enabled map.
        std::vector<std::pair<const char*, bool>> enabled;
        // Pairs of widget name and expected text; the flexi-loop case shows "Loop" becoming
        // "Parameter to print".
        std::vector<std::pair<const char*, const char*>> captions;
    } cases[] = {
        {"first start", Input(Method::Classic1D, LoopMode::Wavelength, false, 0, 0, 0, 0, NoFile),
         LoopMode::Wavelength, false, "TALVEN_1D.exe",
         {"wavelengthLoopStartEdit", "wavelengthLoopEndEdit", "wavelengthLoopStepEdit",
          "wavelengthStartLabel", "lowestRayleighOrderEdit", "highestRayleighOrderEdit",
          "polarAngleIncidenceEdit", "teComputationCheck", "tmComputationCheck",
          "dynamicOrdersCheck", "flexiLoopCheck", "wavelengthGroup", "rayleighOrdersGroup",
          "polarAngleGroup"},
         {"wavelengthEdit", "truncationLoopStartEdit", "wildcardLoopRadio", "stackParameterGroup",
          "stackParameterValueEdit", "phiLoopRadio", "azimuthGroup", "azimuthIncidenceEdit",
          "lalanneCheck", "symmetryCheck", "accuracySpeedSlider", "ordersXYCheck", "orderXCheck",
          "loopFileEdit"},
         {{"solverCMethod1DRadio", true}, {"symmetryCheck", false}, {"getStackButton", false},
          {"newStackButton", true}},
         {{"loopGroup", "Loop"}, {"startButton", "Start"}, {"stackFileGroup", "Stack File"},
          {"stackGroup", "Stack"}}},
        {"azimuth loop left for 1D Classic",
         Input(Method::Classic1D, LoopMode::Azimuth, false, 0, 0, 0, 0, NoFile),
         LoopMode::Wavelength, false, "TALVEN_1D.exe",
         {"wavelengthLoopStartEdit"}, {"azimuthLoopStartEdit", "phiLoopRadio"},
         {{"solverCMethod1DRadio", true}}, {}},
        {"azimuth loop in conical",
         Input(Method::Conical1D, LoopMode::Azimuth, false, 0, 0, 0, 30, Stack),
         LoopMode::Azimuth, false, "TALVEN_1DC.exe",
         {"azimuthLoopStartEdit", "azimuthLoopEndEdit", "azimuthLoopStepEdit", "azimuthStartLabel",
          "phiLoopRadio", "azimuthGroup", "wavelengthEdit", "lowestRayleighOrderEdit"},
         {"azimuthIncidenceEdit", "teComputationCheck", "tmComputationCheck", "dynamicOrdersCheck",
          "symmetryCheck"},
         {{"solverCMethod1DRadio", false}, {"symmetryCheck", false}}, {}},
        {"truncation", Input(Method::CMethod1D, LoopMode::Truncation, false, 0, 0, 0, 0, Stack),
         LoopMode::Truncation, false, "TALVEN_1C.exe",
         {"truncationLoopStartEdit", "truncationLoopEndEdit", "truncationLoopStepEdit",
          "rayleighOrdersStepLabel", "rayleighOrdersNegLabel", "rayleighOrdersPosLabel",
          "wavelengthEdit", "polarAngleIncidenceEdit"},
         {"lowestRayleighOrderEdit", "highestRayleighOrderEdit", "dynamicOrdersCheck",
          "orderXCheck", "ordersXYCheck"}, {}, {}},
        {"truncation in 2D", Input(Method::TwoD, LoopMode::Truncation, false, 0, 0, 0, 0, Stack),
         LoopMode::Truncation, false, "TALVEN_2D.exe",
         {"orderXCheck", "orderYCheck", "lalanneCheck", "accuracySpeedSlider", "accuracyLabel",
          "speedLabel", "accuracySpeedValueLabel", "symmetryCheck"},
         {"ordersXYCheck", "lalanneFactorEpsWeightingEdit", "teComputationCheck"}, {}, {}},
        {"polar angle loop",
         Input(Method::Classic1D, LoopMode::PolarAngle, false, 0, 0, 0, 0, NoFile),
         LoopMode::PolarAngle, false, "TALVEN_1D.exe",
         {"polarAngleLoopStartEdit", "polarAngleLoopEndEdit", "polarAngleLoopStepEdit",
          "polarAngleStartLabel", "polarAngleEndLabel", "polarAngleStepLabel", "wavelengthEdit"},
         {"polarAngleIncidenceEdit", "wavelengthLoopStartEdit", "dynamicOrdersCheck"}, {}, {}},
        {"wildcard loop", Input(Method::Classic1D, LoopMode::Wildcard, true, 0, 0, 0, 0, Stack),
         LoopMode::Wildcard, false, "TALVEN_1D.exe",
         {"stackParameterLoopStartEdit", "stackParameterLoopEndEdit", "stackParameterLoopStepEdit",
          "stackParameterStartLabel", "stackParameterEndLabel", "stackParameterStepLabel",
          "stackParameterPerDCheck", "wildcardLoopRadio", "stackParameterGroup"},
         {"stackParameterValueEdit", "dynamicOrdersCheck"}, {}, {}},
        {"wildcard single value",
         Input(Method::Classic1D, LoopMode::Wavelength, true, 0, 0, 0, 0, Stack),
         LoopMode::Wavelength, false, "TALVEN_1D.exe",
         {"stackParameterValueEdit", "stackParameterPerDCheck", "wildcardLoopRadio",
          "stackParameterGroup"}, {"stackParameterLoopStartEdit", "stackParameterStartLabel"}, {},
         {}},
        {"wildcard loop without wildcard",
         Input(Method::Classic1D, LoopMode::Wildcard, false, 0, 0, 0, 0, Stack),
         LoopMode::Wavelength, true, "TALVEN_1D.exe",
         {"wavelengthLoopStartEdit"},
         {"stackParameterLoopStartEdit", "wildcardLoopRadio", "stackParameterGroup"}, {}, {}},
        {"2D with La", Input(Method::TwoD, LoopMode::Wavelength, false, 0, 1, 0, 0, Stack),
         LoopMode::Wavelength, false, "TALVEN_2D.exe",
         {"lalanneCheck", "lalanneFactorEpsWeightingEdit", "ordersXYCheck", "azimuthIncidenceEdit",
          "phiLoopRadio"}, {"teComputationCheck", "tmComputationCheck"}, {{"symmetryCheck", false}},
         {}},
        {"2D Sym at 90", Input(Method::TwoD, LoopMode::Wavelength, false, 1, 1, 0, 90, Stack),
         LoopMode::Wavelength, false, "TALVEN_2DSX.exe",
         {"symmetryCheck"},
         {"lalanneCheck", "lalanneFactorEpsWeightingEdit", "accuracySpeedSlider", "accuracyLabel",
          "speedLabel", "accuracySpeedValueLabel"}, {{"symmetryCheck", true}}, {}},
        {"2D Sym at 90.0001",
         Input(Method::TwoD, LoopMode::Wavelength, false, 1, 0, 0, 90.0001, Stack),
         LoopMode::Wavelength, false, "TALVEN_2D.exe",
         {"symmetryCheck"}, {}, {{"symmetryCheck", false}}, {}},
        {"2D Sym in an azimuth loop",
         Input(Method::TwoD, LoopMode::Azimuth, false, 1, 0, 0, 90, Stack),
         LoopMode::Azimuth, false, "TALVEN_2D.exe",
         {"azimuthLoopStartEdit"}, {},
         {{"symmetryCheck", false}, {"solverCMethod1DRadio", false}}, {}},
        {"flexi loop", Input(Method::Conical1D, LoopMode::PolarAngle, true, 0, 0, 1, 0, Stack),
         LoopMode::PolarAngle, false, "TALVEN_1DC.exe",
         {"loopFileEdit", "loadLoopFileButton", "editLoopFileNotepadButton", "flexiLoopCheck"},
         {"wavelengthGroup", "rayleighOrdersGroup", "polarAngleGroup", "azimuthGroup",
          "stackParameterGroup", "wavelengthEdit", "wavelengthLoopStartEdit",
          "polarAngleLoopStartEdit", "polarAngleIncidenceEdit", "stackParameterValueEdit",
          "azimuthIncidenceEdit", "wavelengthStartLabel", "rayleighOrdersNegLabel",
          "rayleighOrdersPosLabel", "stackParameterStartLabel"},
         {}, {{"loopGroup", "Parameter to print"}}},
        {"project file",
         Input(Method::Classic1D, LoopMode::Wavelength, false, 0, 0, 1, 0, Project),
         LoopMode::Wavelength, false, "TALVEN_1D.exe",
         {"wavelengthGroup", "wavelengthLoopStartEdit"}, {"flexiLoopCheck", "loopFileEdit"},
         {{"getStackButton", true}, {"setInputButton", true}, {"stackEditorButton", false}},
         {{"startButton", "Extract Results"}, {"stackFileGroup", "Project File"},
          {"stackGroup", "Project"}, {"loopGroup", "Loop"}}},
    };
    for (const Case& c : cases) {
        // Tags every failure inside this iteration with the case name, because all cases run in
        // one test.
        SCOPED_TRACE(c.what);
        const BoardView v = board::ComputeBoardView(c.in);
        EXPECT_EQ(v.loopMode, c.mode);
        EXPECT_EQ(v.noWildcardMessage, c.message);
        EXPECT_EQ(v.solverProgram, QString::fromLatin1(c.solver));
        for (const char* name : c.shown)
            EXPECT_TRUE(Shown(v, name)) << "shown " << name;
        for (const char* name : c.hidden)
            EXPECT_TRUE(Hidden(v, name)) << "hidden " << name;
        // Uses at rather than find, so these names must exist in the view's enabled map.
        for (auto [name, on] : c.enabled)
            EXPECT_EQ(v.enabled.at(QLatin1String(name)), on) << "enabled " << name;
        for (auto [name, text] : c.captions)
            EXPECT_EQ(v.captions.at(QLatin1String(name)), QString::fromLatin1(text))
                << "caption " << name;
    }
}

// Checks the values the view hands back to the board's own fields, not just what it shows.
TEST(BoardMode, MemberChanges)
{
    // A project file drops the flexi loop; Sym goes when the azimuth is not 90.
    BoardView v = board::ComputeBoardView(
        Input(Method::TwoD, LoopMode::Wavelength, false, 1, 0, 1, 45, Project));
    // A ".tpr" file sets project mode, which clears the flexi loop even though the input asked for
    // it.
    EXPECT_EQ(v.projectMode, TRUE);
    EXPECT_EQ(v.flexiLoop, FALSE);
    // Sym is dropped here because phi is 45, not 90.
    EXPECT_EQ(v.sym, FALSE);
    // pushMembers must be set whenever the view changed a member, so the caller copies these
    // values back.
    EXPECT_TRUE(v.pushMembers);
    // "La" and the slider follow the "Sym" the call started with (the box is unticked only
    // afterwards), so they stay hidden until the next update.
    EXPECT_TRUE(Hidden(v, "lalanneCheck"));

    // A wildcard line whose value is no number is no wildcard line.
    BoardModeInput in = Input(Method::Classic1D, LoopMode::Wavelength, true, 0, 0, 0, 0, Stack);
    // Type 4 is treated as no wildcard: outside project mode the view resets both wildcard fields
    // to -1 and hides the wildcard radio.
    in.wildcardType = 4;
    v = board::ComputeBoardView(in);
    EXPECT_EQ(v.wildcardLine, -1);
    EXPECT_EQ(v.wildcardType, -1);
    EXPECT_TRUE(Hidden(v, "wildcardLoopRadio"));
    // In project mode the record is kept as it was.
    in.activeFile = QStringLiteral("x.tpr");
    v = board::ComputeBoardView(in);
    EXPECT_EQ(v.wildcardLine, 4);
    // Only the exact, case-sensitive ending makes a project file.
    in.activeFile = QStringLiteral("x.TPR");
    // An upper-case ".TPR" ending does not count, so projectMode stays FALSE.
    EXPECT_EQ(board::ComputeBoardView(in).projectMode, FALSE);

    // "X&Y" left on when leaving 2D is turned off and the lowest order is negative again.
    in = Input(Method::Classic1D, LoopMode::Wavelength, false, 0, 0, 0, 0, NoFile);
    // X&Y set while the method is Classic1D, as if left over from 2D.
    in.xy = TRUE;
    // A positive lowest order; outside 2D the view returns it negated (8 becomes -8) and labels it
    // "Neg".
    in.roMinus = 8;
    v = board::ComputeBoardView(in);
    EXPECT_EQ(v.xy, FALSE);
    EXPECT_EQ(v.roMinus, -8);
    EXPECT_EQ(v.captions.at("rayleighOrdersNegLabel"), QStringLiteral("Neg"));
    // The same input with TwoD keeps X&Y on and the lowest order at 8, so the clearing and sign
    // flip apply only outside 2D.
    in.method = Method::TwoD;
    v = board::ComputeBoardView(in);
    EXPECT_EQ(v.xy, TRUE);
    EXPECT_EQ(v.roMinus, 8);
}

// Runs 96 inputs for each method and loop-mode pair, two values for each of five switches times
// three file kinds, and checks rules that must hold for every one.
TEST(BoardMode, InvariantsOverEveryCombination)
{
    // The lists of all methods and all loop modes come from the test support headers.
    for (Method method : support::kAllMethods)
        for (LoopMode mode : support::kAllLoopModes)
            for (bool w : {false, true})
                for (BOOL sym : {0, 1})
                    for (BOOL la : {0, 1})
                        for (BOOL flexi : {0, 1})
                            for (double phi : {0.0, 90.0})
                                for (FileKind file : {NoFile, Stack, Project}) {
                                    const BoardModeInput in =
                                        Input(method, mode, w, sym, la, flexi, phi, file);
                                    const BoardView v = board::ComputeBoardView(in);
                                    // The rules test the loop mode the view chose, not the one
                                    // passed in.
                                    const LoopMode m = v.loopMode;
                                    SCOPED_TRACE(testing::Message() << method << mode << w << sym
                                                                    << la << flexi << phi << file);
                                    const bool azimuthLoop = m == LoopMode::Azimuth;
                                    // Classic1D must never end in an azimuth loop.
                                    EXPECT_FALSE(method == Method::Classic1D && azimuthLoop);
                                    // A wildcard loop is allowed only when the input has a
                                    // wildcard line.
                                    EXPECT_FALSE(m == LoopMode::Wildcard && !w);
                                    // The C-method 1D solver radio is enabled exactly when the
                                    // resulting loop is not an azimuth loop.
                                    EXPECT_EQ(v.enabled.at("solverCMethod1DRadio"), !azimuthLoop);
                                    // Sym survives only if it was set, no azimuth loop results and
                                    // phi is exactly 90.0; phi here is only 0 or 90, so the
                                    // near-90 case lives in the table.
                                    EXPECT_EQ(v.sym == 1, sym && !azimuthLoop && phi == 90.0);
                                    // In a flexi loop both fields of a pair are hidden, as the
                                    // flexi case in the table shows, so the one-or-the-other rule
                                    // applies only outside it.
                                    if (!v.flexiLoop) {
                                        // The loop field and the single value share a place.
                                        EXPECT_NE(Shown(v, "wavelengthLoopStartEdit"),
                                                  Shown(v, "wavelengthEdit"));
                                        EXPECT_NE(Shown(v, "truncationLoopStartEdit"),
                                                  Shown(v, "lowestRayleighOrderEdit"));
                                        EXPECT_NE(Shown(v, "polarAngleLoopStartEdit"),
                                                  Shown(v, "polarAngleIncidenceEdit"));
                                    }
                                    // Project mode is on exactly for the ".tpr" file kind.
                                    EXPECT_EQ(v.projectMode == 1, file == Project);
                                }
}

// The second argument is the current method; a 1D stack keeps Conical1D but turns any other
// method, here TwoD, into Classic1D.
TEST(BoardMode, StackKinds)
{
    using board::MethodFromStackKind;
    EXPECT_EQ(MethodFromStackKind(QStringLiteral("1D_Stack"), Method::TwoD), Method::Classic1D);
    EXPECT_EQ(MethodFromStackKind(QStringLiteral("1D_Stack"), Method::Conical1D),
              Method::Conical1D);
    EXPECT_EQ(MethodFromStackKind(QStringLiteral("1C_Stack"), Method::Classic1D),
              Method::CMethod1D);
    // Extra text after "2D_Stack" still maps to TwoD.
    EXPECT_EQ(MethodFromStackKind(QStringLiteral("2D_Stack_n"), Method::Classic1D), Method::TwoD);
    // Matching is case-sensitive: "1d_Stack" gives no method, as does an empty text.
    EXPECT_EQ(MethodFromStackKind(QStringLiteral("1d_Stack"), Method::Classic1D), std::nullopt);
    EXPECT_EQ(MethodFromStackKind(QString(), Method::Classic1D), std::nullopt);
}

}  // namespace
