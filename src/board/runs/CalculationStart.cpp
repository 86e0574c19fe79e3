#include "board/runs/CalculationStart.h"

#include <QDir>

#include "board/files/LalanneChange.h"
#include "board/output/OutputControl.h"
#include "board/runs/LoopRunner.h"
#include "board/runs/RunGate.h"
#include "board/files/ProjectFile.h"
#include "board/files/ResultExtraction.h"
#include "board/window/RunUi.h"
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
    // Every file the run takes is checked before anything is written; a refusal leaves every
    // file as it was.
    RunGate gate = RunGate::ForStart(p, changesStack ? &stackHold : nullptr);
    if (!gate.Pass())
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
    const OutCtrForRun& out = gate.OutCtr();
    if (out.fileOutput == TRUE) {
        const QString energy = QDir(p.m_pathWorkDir).filePath(QStringLiteral("energy_error.txt"));
        if (platform::KindOfFile(energy) == platform::FileKind::Missing)
            platform::CanWriteFile(energy);  // creates it empty
        ui.EnableEnergyErrorShow();
    }
    const bool project = out.project == TRUE;
    // A head that could not be written has been reported, and the steps would land nowhere.
    if (project && !p.m_pathGitterFile.endsWith(QLatin1String("tpr")) &&
        !WriteProjectFile(out.projectFile, p)) {
        ui.HideProgressBar();
        ui.RunAborted();
        lalanne.Undo();
        return;
    }

    LoopRunner(p, ui, &lalanne).RunLoop(project ? 1 : 0, out.iout, out.iout, out.projectFile);
    ui.HideProgressBar();
}

}  // namespace board
