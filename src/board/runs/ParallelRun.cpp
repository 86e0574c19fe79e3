#include "board/runs/ParallelRun.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "model/MessageBox.h"
#include "board/window/RunUi.h"
#include "board/runs/SolverLaunch.h"
#include "board/runs/SolverPrograms.h"
#include "model/TextFile.h"
#include "platform/ProgramRunner.h"
#include "platform/SafeFile.h"

namespace board {

namespace {

// The same margin as the serial loops, so a range whose end is reached by steps that add up
// a little above it still counts its last step.
constexpr double kStepMargin = 1.1920928955078125e-07;  // 2^-23

int FloatingSteps(double start, double end, double step)
{
    const double n = (end + kStepMargin - start) / step + 1.0;
    if (!(n >= 1.0))
        return 0;
    return n >= double(INT_MAX) ? INT_MAX : int(n);
}

// The lines of a file's bytes, without their line ends (LF or CR LF); a last line needs no
// line end.
QList<QByteArray> SplitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool ReadBytes(const QString& path, QByteArray* bytes)
{
    return platform::ReadRegularFile(path, bytes);
}

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    if (platform::WriteFileAtomically(path, bytes))
        return true;
    model::ShowError(QStringLiteral("Cannot write ") + path);
    return false;
}

// append: the run's output-control file asked to add to the result file (a positive line 1),
// so the rows already in it stay and the parts follow them. The head line goes in only when
// the file has nothing yet, as a serial run's solver writes it only into a new file.
void MergeResultParts(const QString& resultFile, int steps, bool append)
{
    QByteArray merged;
    if (append && ReadBytes(resultFile, &merged) && !merged.isEmpty() && !merged.endsWith('\n'))
        merged += '\n';
    const bool keepHead = merged.isEmpty();
    bool headerTaken = false;
    QStringList mergedParts;
    for (int k = 1; k <= steps; ++k) {
        const QString partName = ResultPartName(resultFile, k);
        QByteArray bytes;
        if (!ReadBytes(partName, &bytes))
            continue;
        const QList<QByteArray> lines = SplitLines(bytes);
        // The head comes from the first part; when that step left none, from the first
        // part there is, so no row of results is taken for the head.
        if (!headerTaken && !lines.isEmpty()) {
            if (keepHead)
                merged += lines.first() + '\n';
            headerTaken = true;
        }
        for (int i = 1; i < lines.size(); ++i)
            merged += lines[i] + '\n';
        mergedParts << partName;
    }
    // The parts are only removed once their rows are safe in the result file.
    if (!WriteWhole(resultFile, merged))
        return;
    for (const QString& part : mergedParts)
        QFile::remove(part);
}

void MergeEnergyErrorParts(const QString& installDir, int steps)
{
    QByteArray merged;
    QStringList mergedParts;
    for (int k = 1; k <= steps; ++k) {
        const QString partName = EnergyErrorPartName(installDir, k);
        QByteArray bytes;
        if (!ReadBytes(partName, &bytes))
            continue;
        const QList<QByteArray> lines = SplitLines(bytes);
        // The first line, at most 99 characters with its line end.
        if (!lines.isEmpty())
            merged += lines.first().left(98) + '\n';
        mergedParts << partName;
    }
    if (!WriteWhole(QDir(installDir).filePath(QStringLiteral("energy_error.txt")), merged))
        return;
    for (const QString& part : mergedParts)
        QFile::remove(part);
}

// The number of a part's name: "<prefix><digits>.txt" gives the digits, else -1.
int PartNumber(const QString& fileName, const QString& prefix)
{
    if (!fileName.startsWith(prefix) || !fileName.endsWith(QLatin1String(".txt")))
        return -1;
    const QString digits = fileName.mid(prefix.size(), fileName.size() - prefix.size() - 4);
    bool ok = false;
    const int k = digits.toInt(&ok);
    return ok && k > 0 && digits == QString::number(k) ? k : -1;
}

// The folder is listed rather than every name of a long loop tried: the work follows what
// lies there, not the number of steps.
void RemoveParts(const QString& folder, const QString& prefix, int steps)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& name : dir.entryList({prefix + QStringLiteral("*.txt")}, QDir::Files)) {
        const int k = PartNumber(name, prefix);
        if (k > 0 && k <= steps)
            QFile::remove(dir.filePath(name));
    }
}

}  // namespace

void RemoveOwnParts(const QString& resultFile, const QString& installDir, int steps)
{
    const int slash =
        std::max(resultFile.lastIndexOf(QLatin1Char('/')), resultFile.lastIndexOf(QLatin1Char('\\')));
    RemoveParts(slash < 0 ? QString() : resultFile.left(slash), resultFile.mid(slash + 1), steps);
    RemoveParts(installDir, QStringLiteral("energy_error"), steps);
}

bool ParallelProjectRefused(const CBoardParams& p)
{
    if (!p.m_bParallelLoop || p.m_bFlexiLoop || p.LoopMode() == LoopMode::Wildcard)
        return false;
    int project = 0;
    CTextFile out(p.m_pathOutCtrFile, CTextFile::modeRead);
    if (!out.ReadValue(15, valLogical, &project) || project != 1)
        return false;
    model::ShowError(
        QStringLiteral("A parallel run cannot write a project file: its solvers would write "
                       "into the one file at the same time.\nSwitch the project file off in "
                       "the output editor, or the parallel loop off in General Settings."));
    return true;
}

void ResetParallelResult(const QString& outCtrFile, QString& resultName)
{
    CTextFile out(outCtrFile, CTextFile::modeRead);
    resultName.clear();
    out.ReadValue(3, valString, &resultName);
    if (!resultName.isEmpty())
        QFile::remove(resultName);
}

int ParallelStepCount(const CBoardParams& p)
{
    switch (p.LoopMode()) {
    case LoopMode::Wavelength:
        return FloatingSteps(p.m_flWStart, p.m_flWEnd, p.m_flWStep);
    case LoopMode::Truncation: {
        // In single precision, as the solvers' truncation is an integer range.
        const float n = (float(p.m_iRoEnd) + 1.1920928955078125e-07f - float(p.m_iRoStart)) /
                            float(p.m_iRoStep) +
                        1.0f;
        if (!(n >= 1.0f))
            return 0;
        return n >= float(INT_MAX) ? INT_MAX : int(n);
    }
    case LoopMode::PolarAngle:
        return FloatingSteps(p.m_flAStart, p.m_flAEnd, p.m_flAStep);
    case LoopMode::Azimuth:
        return FloatingSteps(p.m_flAzStart, p.m_flAzEnd, p.m_flAzStep);
    default:
        return 0;
    }
}

void MergeParallelParts(const QString& resultFile, const QString& installDir, int steps,
                        bool append, RunUi& ui)
{
    if (steps < 1)
        return;
    const int slash =
        std::max(resultFile.lastIndexOf(QLatin1Char('/')), resultFile.lastIndexOf(QLatin1Char('\\')));
    const QString folder = slash < 0 ? QString() : resultFile.left(slash);
    if (!folder.isEmpty() && !QDir(folder).exists())
        model::ShowError(QStringLiteral("Specified Result directory ") + folder +
                         QStringLiteral(" does not exist - results cannot been written out"));
    else
        MergeResultParts(resultFile, steps, append);
    ui.SetResultFileButtons(true);
    MergeEnergyErrorParts(installDir, steps);
}

ParallelRun::ParallelRun(const CBoardParams& params, RunUi& ui) : m_p(params), m_ui(ui) {}

void ParallelRun::ReplaceInput(int line, int type, const void* value, const char* failureText)
{
    CTextFile input(m_p.m_pathInputFile);
    if (!(input.ReplaceValue(line, type, value) && input.Save()))
        model::ShowWarning(QString::fromLatin1(failureText));
}

ParallelRun::SolverProcess ParallelRun::BuildStep(int j, int sign)
{
    SolverProcess record;
    record.step = j + 1;
    const int index = sign * (j + 1);
    QString arguments;
    switch (m_p.LoopMode()) {
    case LoopMode::Truncation: {
        const int value = int(m_p.m_iRoStart + (long long)j * m_p.m_iRoStep);
        const int lowest = -value;
        record.value = float(value);
        static const char* failure = "Truncation could not be replaced in input.ctr during loop ! ";
        ReplaceInput(1, valInt, &value, failure);
        ReplaceInput(0, valInt, &lowest, failure);
        arguments = IntArguments(
            value, TruncationCode(m_p.Method(), m_p.m_bOrderX, m_p.m_bOrderY), index);
        break;
    }
    case LoopMode::Wavelength: {
        const double start = m_p.m_flWStart, end = m_p.m_flWEnd;
        const double value = start + j * m_p.m_flWStep;
        record.value = float(value);
        ReplaceInput(4, valFloat, &record.value,
                     "Wavelength could not be replaced in input.ctr during loop ! ");
        if (m_p.m_bDyn) {
            // The order range follows the wavelength, as in the serial loop.
            const double share = end == start ? 0.0 : (end - value) / (end - start);
            const int truncation =
                int(std::floor((m_p.m_iRoPlus - m_p.m_iRoMinus) * share + 0.5)) + m_p.m_iRoMinus;
            arguments = DynArguments(record.value, index, truncation);
        } else {
            arguments = FloatArguments(record.value, kLoopWavelength, index);
        }
        break;
    }
    case LoopMode::PolarAngle:
        record.value = float(m_p.m_flAStart + j * m_p.m_flAStep);
        ReplaceInput(2, valFloat, &record.value,
                     "AOI could not be replaced in input.ctr during loop ! ");
        arguments = FloatArguments(record.value, kLoopAngle, index);
        break;
    default:
        record.value = float(m_p.m_flAzStart + j * m_p.m_flAzStep);
        ReplaceInput(3, valFloat, &record.value,
                     "PHI could not be replaced in input.ctr during loop ! ");
        arguments = FloatArguments(record.value, kLoopAzimuth, index);
        break;
    }
    record.arguments = SolverArguments(arguments);
    return record;
}

void ParallelRun::Run()
{
    const int n = ParallelStepCount(m_p);
    if (n < 1)
        return;

    // A negative line 1 asks for new result files: the old one goes now, and every step's
    // index tells its solver so by its sign.
    int iout = 0;
    int fileOutput = 0;
    {
        CTextFile out(m_p.m_pathOutCtrFile, CTextFile::modeRead);
        out.ReadValue(0, valLogical, &fileOutput);
        out.ReadValue(1, valInt, &iout);
    }
    // A part an earlier run left under one of this run's names (a run that failed before its
    // merge) would be merged into this run's results; without file output nothing is merged,
    // and they stay. Files of other names are the user's, whatever they look like.
    if (fileOutput == 1)
        RemoveOwnParts(m_p.m_pathResultFile, m_p.m_pathWorkDir, n);
    int sign = 1;
    if (iout < 0) {
        QString resultName;
        ResetParallelResult(m_p.m_pathOutCtrFile, resultName);
        sign = -1;
    }

    // Built from the last step down, so the input file holds the first step's values when
    // the processes start; each process gets its own value on the command line.
    std::vector<SolverProcess> pending(static_cast<size_t>(n));
    for (int j = n - 1; j >= 0; --j)
        pending[size_t(j)] = BuildStep(j, sign);
    m_steps = n;

    platform::ProgramStart start;
    start.program = ResolvedSolver(m_p.m_pathSolverExe);
    start.workingFolder = m_p.m_pathWorkDir;
    start.silent = m_p.m_bSilent;
    start.belowNormalPriority = true;

    const int threads = std::max(1, m_p.m_nThreads);
    // Nothing stops a parallel run before its processes end: a live "Cancel" would mislead.
    // In a batch it still stops the jobs that follow.
    if (!m_p.m_bBatchRunning)
        m_ui.EnableCancel(false);
    platform::ProgramGroup group;
    std::map<int, QString> failures;  // by step
    size_t next = 0;
    int done = 0;
    while (done < n) {
        while (group.Outstanding() < threads && next < pending.size()) {
            platform::WaitKeepingEvents(m_p.m_nDelayMs);
            start.arguments = pending[next].arguments;
            group.Start(pending[next].step, start);
            ++next;
        }
        int step = 0;
        platform::ProgramResult result;
        if (!group.WaitForAny(&step, &result))
            break;
        ++done;
        const QString failure = SolverFailureText(start.program, result);
        if (!failure.isEmpty())
            failures[step] = failure;
        ShowProgressOnce(m_ui, int((long long)done * 100 / n));
    }

    // One report for the whole run, once every process has ended: the first step that did
    // not succeed, and how many did not.
    if (!failures.empty()) {
        QString text = QString::asprintf("Step %d of %d: ", failures.begin()->first, n) +
                       failures.begin()->second;
        if (failures.size() > 1)
            text += QString::asprintf("\n\n%d of %d steps did not succeed", int(failures.size()), n);
        model::ShowError(text);
    }
}

}  // namespace board
