/*
 * Works out the control board's mode from its parameters without touching a widget. ModeInputFrom
 * copies the fields the logic reads. ComputeBoardView runs a fixed sequence of steps over a
 * BoardView that starts as a copy of that input: loop and file, orders, rows, symmetry, flexi
 * loop, file mode. Later steps read members that earlier ones changed, so the rows follow the loop
 * mode settled first and the flexi loop's hides override the rows. ApplyViewToParams writes the
 * changed members back, and OrderRangeReversed and OrderCountOutOfRange judge the Rayleigh order
 * fields on their own.
 */
#include "board/window/BoardMode.h"

#include "board/runs/SolverPrograms.h"

namespace board {

// A case-sensitive suffix test: "a.tpr" counts, "a.TPR" does not.
bool IsProjectFile(const QString& path)
{
    return path.endsWith(QLatin1String("tpr"));
}

// The prefixes are checked in turn. "1D" keeps Conical1D only when that is already the method, so
// a conical board reading "1D ..." stays conical while a 2D board reading it becomes Classic1D.
std::optional<model::Method> MethodFromStackKind(const QString& text,
                                                 model::Method currentMethod)
{
    using model::Method;
    if (text.startsWith(QLatin1String("1D")))
        return currentMethod == Method::Conical1D ? Method::Conical1D : Method::Classic1D;
    if (text.startsWith(QLatin1String("1C")))
        return Method::CMethod1D;
    if (text.startsWith(QLatin1String("2D")))
        return Method::TwoD;
    return std::nullopt;
}

BoardModeInput ModeInputFrom(const CBoardParams& p)
{
    // Copies only what the mode logic reads, so ComputeBoardView works on a plain struct with no
    // board behind it.
    BoardModeInput in;
    in.method = p.Method();
    in.loopMode = p.LoopMode();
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

// Example: without flexi, truncation or dyn, in 1D with lowest 5 and highest -5 the range is
// reversed and the result is true; with dyn in a wavelength loop it is true only when, say, the
// minimum 12 exceeds the maximum 8.
bool OrderRangeReversed(const CBoardParams& p)
{
    // A truncation or flexi loop brings its own orders.
    if (p.m_bFlexiLoop || p.LoopMode() == LoopMode::Truncation)
        return false;
    // With "dyn" the input file holds minus the highest order to the highest, "X&Y" or not;
    // in a wavelength loop the two fields are the least and the most orders the loop adapts to.
    if (p.m_bDyn)
        return p.LoopMode() == LoopMode::Wavelength && p.m_iRoMinus > p.m_iRoPlus;
    // "X&Y" in 2D counts x and y orders.
    if (p.m_bXY && p.Method() == model::Method::TwoD)
        return false;
    return p.m_iRoMinus > p.m_iRoPlus;
}

bool OrderCountOutOfRange(const CBoardParams& p)
{
    // A truncation or flexi loop brings its own orders, and with "dyn" the input file holds
    // minus the highest order: then the field is no count the solver gets.
    if (!p.m_bXY || p.Method() != model::Method::TwoD || p.m_bFlexiLoop ||
        p.LoopMode() == LoopMode::Truncation || p.m_bDyn)
        return false;
    // The comparison is inclusive at both ends: a value equal to range.least or range.most passes.
    const OrderRange range = HighestOrderRange();
    return p.m_iRoMinus < range.least || p.m_iRoMinus > range.most;
}

// Copies back exactly the members BoardView carries. Method, la, phi and dyn are not among them,
// so the view never changes those.
void ApplyViewToParams(const BoardView& v, CBoardParams& p)
{
    p.SetLoopMode(v.loopMode);
    p.m_bProjectMode = v.projectMode;
    p.m_bFlexiLoop = v.flexiLoop;
    p.m_iStackWildcardLine = v.wildcardLine;
    p.m_iStackWildcardType = v.wildcardType;
    p.m_bSym = v.sym;
    p.m_bXY = v.xy;
    p.m_iRoMinus = v.roMinus;
}

namespace {

void Show(BoardView& v, std::initializer_list<const char*> names, bool on)
{
    // A later call for the same name overwrites an earlier one; ShowFlexiLoop relies on this to
    // hide rows ShowRows has shown.
    for (const char* name : names)
        v.visible[QLatin1String(name)] = on;
}

// The loop quantity and the file mode the method and the active file allow.
void SettleLoopAndFile(const BoardModeInput& in, BoardView& v)
{
    // The azimuth loop needs a conical or 2D method.
    if (in.method == model::Method::Classic1D && v.loopMode == LoopMode::Azimuth) {
        // Classic 1D has no azimuth, so the loop falls back to wavelength, and pushMembers makes
        // the dialog show the changed loop.
        v.loopMode = LoopMode::Wavelength;
        v.pushMembers = true;
    }

    // A project file runs no loop file; a stack file's wildcard must be a number.
    if (IsProjectFile(in.activeFile)) {
        // A project file forces flexi loop off and hides its check; the wildcard record is kept as
        // it came in.
        v.projectMode = TRUE;
        v.flexiLoop = FALSE;
        v.visible["flexiLoopCheck"] = false;
    } else {
        v.projectMode = FALSE;
        v.visible["flexiLoopCheck"] = true;
        // Outside project mode only wildcard types 0 and 2 survive; any other type clears the
        // record to -1/-1, which then counts as no wildcard line below.
        if (v.wildcardType != 0 && v.wildcardType != 2) {
            v.wildcardLine = -1;
            v.wildcardType = -1;
        }
    }

    if (v.wildcardLine < 0 && v.loopMode == LoopMode::Wildcard) {
        v.noWildcardMessage = true;
        v.loopMode = LoopMode::Wavelength;
        v.pushMembers = true;
    }
}

// "X&Y" means something only in 2D: leaving 2D turns it off, so a 1D run never gets a
// positive lowest order.
void SettleOrders(const BoardModeInput& in, BoardView& v)
{
    const LoopMode mode = v.loopMode;
    if (in.method != model::Method::TwoD && v.xy) {
        v.xy = FALSE;
        // Without dyn, a positive lowest order is negated, so 3 becomes -3; with dyn the field
        // holds minus the highest order and is left alone.
        if (!in.dyn && v.roMinus > 0)
            v.roMinus = -v.roMinus;
        if (mode != LoopMode::Truncation) {
            // The labels become Min/Max only when dyn runs in a wavelength loop; in a truncation
            // loop they are not in the map and keep their current text.
            const bool minMax = in.dyn && mode == LoopMode::Wavelength;
            v.captions["rayleighOrdersNegLabel"] =
                minMax ? QStringLiteral("Min") : QStringLiteral("Neg");
            v.captions["rayleighOrdersPosLabel"] =
                minMax ? QStringLiteral("Max") : QStringLiteral("Pos");
        }
        v.pushMembers = true;
    }
}

// The rows of the loop quantities and the controls of the method.
void ShowRows(const BoardModeInput& in, BoardView& v)
{
    using model::Method;
    const Method method = in.method;
    // Reads the loop mode already settled above, so a fallback to wavelength shows the wavelength
    // rows at once.
    const LoopMode mode = v.loopMode;
    const bool wavelengthLoop = mode == LoopMode::Wavelength;
    const bool truncationLoop = mode == LoopMode::Truncation;
    const bool angleLoop = mode == LoopMode::PolarAngle;
    const bool wildcardLoop = mode == LoopMode::Wildcard;
    const bool azimuthLoop = mode == LoopMode::Azimuth;
    // W is true when the stack file has a wildcard line. Its group shows whenever it does, the
    // loop edits only in a wildcard loop, and the single value edit otherwise.
    const bool W = v.wildcardLine >= 0;
    const bool twoD = method == Method::TwoD;
    const bool conicalOr2D = method == Method::Conical1D || twoD;
    Show(v, {"stackParameterLoopStartEdit", "stackParameterLoopEndEdit",
             "stackParameterLoopStepEdit", "stackParameterStartLabel", "stackParameterEndLabel",
             "stackParameterStepLabel"}, W && wildcardLoop);
    Show(v, {"stackParameterValueEdit"}, W && !wildcardLoop);
    Show(v, {"stackParameterPerDCheck", "wildcardLoopRadio", "stackParameterGroup"}, W);
    Show(v, {"wavelengthLoopStartEdit", "wavelengthLoopEndEdit", "wavelengthLoopStepEdit",
             "wavelengthStartLabel", "wavelengthEndLabel", "wavelengthStepLabel"},
         wavelengthLoop);
    Show(v, {"wavelengthEdit"}, !wavelengthLoop);
    Show(v, {"truncationLoopStartEdit", "truncationLoopEndEdit", "truncationLoopStepEdit",
             "rayleighOrdersStepLabel"}, truncationLoop);
    // The Neg/Pos labels are always shown here; only ShowFlexiLoop may hide them again.
    Show(v, {"rayleighOrdersNegLabel", "rayleighOrdersPosLabel"}, true);
    Show(v, {"lowestRayleighOrderEdit", "highestRayleighOrderEdit"}, !truncationLoop);
    Show(v, {"ordersXYCheck"}, !truncationLoop && twoD);
    Show(v, {"orderXCheck", "orderYCheck"}, truncationLoop && twoD);
    Show(v, {"polarAngleLoopStartEdit", "polarAngleLoopEndEdit", "polarAngleLoopStepEdit",
             "polarAngleStartLabel", "polarAngleEndLabel", "polarAngleStepLabel"}, angleLoop);
    Show(v, {"polarAngleIncidenceEdit"}, !angleLoop);
    Show(v, {"phiLoopRadio", "azimuthGroup"}, conicalOr2D);
    Show(v, {"azimuthLoopStartEdit", "azimuthLoopEndEdit", "azimuthLoopStepEdit",
             "azimuthStartLabel", "azimuthEndLabel", "azimuthStepLabel"},
         conicalOr2D && azimuthLoop);
    Show(v, {"azimuthIncidenceEdit"}, conicalOr2D && !azimuthLoop);
    Show(v, {"teComputationCheck", "tmComputationCheck"},
         method == Method::Classic1D || method == Method::CMethod1D);
    Show(v, {"lalanneCheck"}, twoD && !in.sym);
    Show(v, {"lalanneFactorEpsWeightingEdit"}, in.la == 1 && twoD && !in.sym);
    Show(v, {"symmetryCheck"}, twoD);
    Show(v, {"accuracyLabel", "speedLabel", "accuracySpeedSlider", "accuracySpeedValueLabel"},
         twoD && !in.sym);
    // The dynamic-order check is offered only in a wavelength loop, the one loop where
    // OrderRangeReversed reads the dyn fields as minimum and maximum.
    Show(v, {"dynamicOrdersCheck"}, wavelengthLoop);
}

// The symmetric solver needs an azimuth of exactly 90 degrees and no azimuth loop.
void SettleSym(const BoardModeInput& in, BoardView& v)
{
    // Example: phi 90.0 in a wavelength loop enables the check; phi 89.5, or any azimuth loop,
    // disables it and clears sym, pushing members only if sym was on. The comparison is exact.
    if (v.loopMode != LoopMode::Azimuth && in.phi == 90.0) {
        v.enabled["symmetryCheck"] = true;
    } else {
        v.enabled["symmetryCheck"] = false;
        if (v.sym)
            v.pushMembers = true;
        v.sym = FALSE;
    }
}

// A flexi loop shows its file in place of the rows of the loop quantities.
void ShowFlexiLoop(BoardView& v)
{
    // Runs after ShowRows so its hides win. When the flexi loop is off, only three groups are
    // shown again here; the azimuth and stack parameter groups keep what ShowRows set.
    if (v.flexiLoop) {
        Show(v, {"loopFileEdit", "loadLoopFileButton", "editLoopFileNotepadButton"}, true);
        v.captions["loopGroup"] = QStringLiteral("Parameter to print");
        Show(v, {"wavelengthGroup", "rayleighOrdersGroup", "polarAngleGroup", "azimuthGroup",
                 "stackParameterGroup"}, false);
        Show(v, {"wavelengthEdit", "wavelengthLoopStartEdit", "wavelengthLoopEndEdit",
                 "wavelengthLoopStepEdit", "highestRayleighOrderEdit", "lowestRayleighOrderEdit",
                 "truncationLoopStartEdit", "truncationLoopEndEdit", "truncationLoopStepEdit",
                 "polarAngleIncidenceEdit", "polarAngleLoopStartEdit", "polarAngleLoopEndEdit",
                 "polarAngleLoopStepEdit", "stackParameterValueEdit", "stackParameterLoopStartEdit",
                 "stackParameterLoopEndEdit", "stackParameterLoopStepEdit", "azimuthIncidenceEdit",
                 "azimuthLoopStartEdit", "azimuthLoopEndEdit", "azimuthLoopStepEdit"}, false);
        Show(v, {"wavelengthStartLabel", "wavelengthEndLabel", "wavelengthStepLabel",
                 "rayleighOrdersNegLabel", "rayleighOrdersPosLabel", "rayleighOrdersStepLabel",
                 "polarAngleStartLabel", "polarAngleEndLabel", "polarAngleStepLabel",
                 "stackParameterStartLabel", "stackParameterEndLabel", "stackParameterStepLabel",
                 "azimuthStartLabel", "azimuthEndLabel", "azimuthStepLabel"}, false);
    } else {
        Show(v, {"loopFileEdit", "loadLoopFileButton", "editLoopFileNotepadButton"}, false);
        v.captions["loopGroup"] = QStringLiteral("Loop");
        Show(v, {"wavelengthGroup", "rayleighOrdersGroup", "polarAngleGroup"}, true);
    }
}

// A project file turns the stack controls into project controls and Start into extraction.
void ShowFileMode(BoardView& v)
{
    // setStackButton and its action appear only in stack mode, where they are disabled; in project
    // mode they are not in the maps and keep their state.
    if (v.projectMode) {
        v.captions["stackFileGroup"] = QStringLiteral("Project File");
        v.captions["stackGroup"] = QStringLiteral("Project");
        v.enabled["getStackButton"] = true;
        v.enabled["setInputButton"] = true;
        v.menuEnabled["getStackAction"] = true;
        v.menuEnabled["setInputAction"] = true;
        v.captions["startButton"] = QStringLiteral("Extract Results");
        v.enabled["stackEditorButton"] = false;
    } else {
        v.captions["stackFileGroup"] = QStringLiteral("Stack File");
        v.captions["stackGroup"] = QStringLiteral("Stack");
        v.enabled["getStackButton"] = false;
        v.enabled["setInputButton"] = false;
        v.enabled["setStackButton"] = false;
        v.menuEnabled["getStackAction"] = false;
        v.menuEnabled["setInputAction"] = false;
        v.menuEnabled["setStackAction"] = false;
        v.enabled["newStackButton"] = true;
        v.captions["startButton"] = QStringLiteral("Start");
    }
}

}  // namespace

BoardView ComputeBoardView(const BoardModeInput& in)
{
    // The view starts as a copy of the input members so each step reads what earlier steps
    // changed, not the raw input.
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
    // The C-method 1D solver is not offered during an azimuth loop; this reads the settled loop
    // mode.
    v.enabled["solverCMethod1DRadio"] = v.loopMode != LoopMode::Azimuth;
    ShowFileMode(v);
    // Uses the settled sym, so a sym that SettleSym cleared counts as off when the program is
    // picked.
    v.solverProgram = SolverProgram(in.method, v.sym != FALSE);
    return v;
}

}  // namespace board
