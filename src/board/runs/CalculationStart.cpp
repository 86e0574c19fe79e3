#include "board/runs/CalculationStart.h"

#include <QDir>
#include <QFile>

#include "board/files/LalanneChange.h"
#include "board/output/OutputControl.h"
#include "board/runs/AppendDuringRun.h"
#include "board/runs/LoopRunner.h"
#include "board/runs/ParallelRun.h"
#include "board/runs/SolverFileMarks.h"
#include "board/runs/SolverPrograms.h"
#include "board/files/ProjectFile.h"
#include "board/files/ResultExtraction.h"
#include "model/MessageBox.h"
#include "board/window/RunUi.h"
#include "model/TextFile.h"
#include "platform/FileHold.h"
#include "platform/SafeFile.h"

namespace board {

namespace {

// Holds the wavelength members in µm while it lives; the board's unit comes back at every
// way out.
class MicronsWhileRunning {
public:
    explicit MicronsWhileRunning(CBoardParams& p) : m_p(p) { Scale(0.001); }
    ~MicronsWhileRunning() { Scale(1000.0); }

private:
    void Scale(double factor)
    {
        if (!m_p.m_bNm)
            return;
        m_p.m_flWavelength *= factor;
        m_p.m_flWStart *= factor;
        m_p.m_flWEnd *= factor;
        m_p.m_flWStep *= factor;
    }
    CBoardParams& m_p;
};

// A solver given a stack of another kind computes something else or fails on it without
// saying why: the kind is checked before anything is written. False after a message.
bool StackFitsMethod(const QString& stackFile, model::Method method)
{
    if (stackFile.isEmpty() || stackFile == QLatin1String("not load")) {
        model::ShowError(QStringLiteral(
            "No stack file is loaded: choose one under \"Stack\" with \"Select\" or \"New\"."));
        return false;
    }
    QString kind;
    {
        CTextFile stack(stackFile, CTextFile::modeRead);
        if (!stack.IsOpen())
            return false;  // the text file has said why
        stack.ReadValue(0, valString, &kind);
    }
    if (StackKindFitsMethod(kind, method))
        return true;
    model::ShowError(StackKindMismatchText(stackFile, kind, method) +
                     QStringLiteral("\n\nChoose the method that fits the stack, or another "
                                    "stack file."));
    return false;
}

}  // namespace

void StartCalculation(CBoardParams& p, RunUi& ui, const std::function<bool()>& writeInputFile)
{
    // A run that changes the stack in place (its Lalanne form, its wildcard value) holds it
    // until its end, after the change is undone.
    platform::FileHold stackHold;
    const bool changesStack =
        LalanneChange::Needed(p.Method(), p.m_bLa, p.m_bSym, p.m_bProjectMode,
                              p.m_pathGitterFile) ||
        p.m_iStackWildcardLine >= 0;
    // A project file holds its own stack and runs no solver.
    if (!p.m_bProjectMode && (!SolverFilesAreTheBoards(p.m_pathGitterFile, p.m_pathOutCtrFile,
                                                       p.m_pathWorkDir) ||
                              !StackFreeForRun(p.m_pathGitterFile,
                                               changesStack ? &stackHold : nullptr) ||
                              !StackFitsMethod(p.m_pathGitterFile, p.Method())))
        return;
    // A flexi loop with no file named would report a file of no name and then a file that is
    // no loop file: it is refused before anything is written.
    if (!p.m_bProjectMode && p.m_bFlexiLoop && p.m_pathLoopFile.trimmed().isEmpty()) {
        model::ShowError(QStringLiteral(
            "No loop file is selected: choose one with \"Load\"."));
        return;
    }
    // What the solver is to write comes from the output-control file: one that does not read
    // would run the solvers on made-up values, so nothing is written or run.
    if (!p.m_bProjectMode && !OutCtrReadsForStart(p.m_pathOutCtrFile))
        return;
    MicronsWhileRunning microns(p);
    if (p.LoopMode() == LoopMode::PolarAngle)
        p.m_flTheta = p.m_flAStart;
    if (!writeInputFile())
        return;

    // Undone by the loop runner's end block, or by this object on any other way out.
    LalanneChange lalanne;
    // A run without the change it needs would compute something else: the failure has been
    // reported, and nothing runs.
    if (LalanneChange::Needed(p.Method(), p.m_bLa, p.m_bSym, p.m_bProjectMode,
                              p.m_pathGitterFile) &&
        !lalanne.Apply(p.m_pathGitterFile, p.m_flLalanneFactor))
        return;

    if (p.m_bProjectMode) {
        ExtractResults(p.m_pathGitterFile, p.m_pathOutCtrFile, &p.m_strStatus);
        return;
    }

    ui.RunStarting();
    GiveBackAppendLeftover(p.m_pathOutCtrFile);
    int fileOutput = 1, iout = -1, info = 0, project = 0;
    QString projectFile;
    {
        CTextFile out(p.m_pathOutCtrFile, CTextFile::modeRead);
        out.ReadValue(0, valLogical, &fileOutput);
        out.ReadValue(1, valInt, &iout);
        out.ReadValue(2, valLogical, &info);
        out.ReadValue(15, valLogical, &project);
        if (project == 1)
            out.ReadValue(16, valString, &projectFile);
    }
    if (fileOutput == 1) {
        const QString energy = QDir(p.m_pathWorkDir).filePath(QStringLiteral("energy_error.txt"));
        if (platform::KindOfFile(energy) == platform::FileKind::Missing)
            platform::CanWriteFile(energy);  // creates it empty
        ui.EnableEnergyErrorShow();
    }
    if (project == 1 && !p.m_pathGitterFile.endsWith(QLatin1String("tpr"))) {
        // Refused before the project file's head is written; a head that could not be
        // written has been reported, and the steps would land nowhere.
        const bool badName = !projectFile.endsWith(QLatin1String(".tpr"));
        if (badName)
            model::ShowError(QStringLiteral("Talven Project File must have extension .tpr"));
        if (badName || ParallelProjectRefused(p) || !WriteProjectFile(projectFile, p)) {
            ui.HideProgressBar();
            ui.RunAborted();
            lalanne.Undo();
            return;
        }
    }

    LoopRunner(p, ui, &lalanne).RunLoop(project == 1 ? 1 : 0, iout, iout, projectFile);
    ui.HideProgressBar();
}

}  // namespace board
