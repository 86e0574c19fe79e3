#include "board/runs/BatchRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/files/ControlFiles.h"
#include "board/output/OutputControl.h"
#include "board/runs/LoopRunner.h"
#include "board/runs/RunGate.h"
#include "board/runs/SolverLaunch.h"
#include "board/runs/SolverPrograms.h"
#include "model/FileText.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/NumberText.h"
#include "platform/SafeFile.h"

namespace board {

namespace {

// Numbers as a C++ stream writes them by default: six significant digits, no trailing zeros.
QString StreamNumber(double value)
{
    return platform::FormatGeneral(value, 6);
}

// A truncation-loop bound: the number truncated toward 0, kept inside the int range.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return int(value);
}

}  // namespace

bool ParseBatchLine(const QString& line, BatchLine* job)
{
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    const QStringList f = line.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (f.size() < 6)
        return false;
    BatchLine parsed;
    bool ok[5] = {};
    parsed.jobFile = f[0];
    parsed.mode = f[1].toInt(&ok[0]);
    parsed.loopMode = f[2].toInt(&ok[1]);
    parsed.start = f[3].toDouble(&ok[2]);
    parsed.end = f[4].toDouble(&ok[3]);
    parsed.step = f[5].toDouble(&ok[4]);
    for (bool b : ok)
        if (!b)
            return false;
    *job = parsed;
    return true;
}

bool ReadBatchFile(const QString& path, QStringList* lines, platform::FileKind* kind)
{
    QByteArray all;
    if (!platform::ReadRegularFile(path, &all, kind))
        return false;
    model::CutToFileText(all, true);
    lines->clear();
    for (QByteArray raw : all.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString text = model::DecodeFileText(raw, path);
        if (!text.trimmed().isEmpty())
            lines->append(text);
    }
    return true;
}

QString FindJobFile(const QString& path, const QString& installDir, const QString& folder)
{
    const QFileInfo info(path);
    if (info.isFile() && info.isReadable())
        return path;
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = cut < 0 ? path : path.mid(cut + 1);
    return installDir + QLatin1Char('/') + folder + QLatin1Char('/') + name;
}

JobFile ReadJobFile(const QString& path)
{
    JobFile job;
    CTextFile file(path, CTextFile::modeRead);
    if (!file.ReadValue(0, valString, &job.input))
        return job;
    if (!file.ReadValue(1, valString, &job.stack))
        return job;
    if (!file.ReadValue(2, valString, &job.outCtr))
        return job;
    float extra = 0.0f;
    if (file.ReadValue(3, valFloat, &extra))
        job.extra = extra;
    return job;
}

bool WriteBatchCtr(const QString& ctrPath, const QString& input, const QString& stack,
                   const QString& outCtr, std::optional<float> extra)
{
    // Each name as the board opened it, not as the job file spelled it: a name the job file
    // holds in a Windows code page names another file (or none) in its own bytes.
    QByteArray bytes = QFile::encodeName(input) + "\r\n" + QFile::encodeName(stack) + "\r\n" +
                       QFile::encodeName(outCtr);
    if (extra)
        bytes += "\r\n" + StreamNumber(double(*extra)).toLatin1();
    return platform::WriteFileAtomically(ctrPath, bytes);
}

QString OutputHeader(int k, const BatchLine& job, const QString& stackPath)
{
    QString text = QStringLiteral("item #") + QString::number(k) + QLatin1Char('\n');
    text += job.jobFile + QLatin1Char(' ') + QString::number(job.mode) + QLatin1Char(' ') +
            QString::number(job.loopMode) + QLatin1Char(' ') + StreamNumber(job.start) +
            QLatin1Char(' ') + StreamNumber(job.end) + QLatin1Char(' ') +
            StreamNumber(job.step) + QStringLiteral(" \n");
    text += stackPath + QLatin1Char('\n');
    return text;
}

bool AppendOutputHeader(int k, const BatchLine& job, const QString& stackPath,
                        const QString& outCtrFile)
{
    // Not the text the board read, encoded again: the run remembers a name it once read in
    // the code page from this file, and would give back those bytes after the file changed.
    const std::optional<QByteArray> resultFile = ReadOutCtrNameBytes(outCtrFile, ocResultFile);
    if (!resultFile)
        return true;
    return platform::AppendToNativeFile(*resultFile, OutputHeader(k, job, stackPath).toUtf8());
}

BatchSolver ChooseBatchSolver(const QString& stackKind, double azimuth, int loopMode)
{
    BatchSolver solver;
    const QString kind = stackKind.left(2);
    if (kind == QLatin1String("1D")) {
        solver.namesMethod = true;
        // The loop mode as the batch line writes it: -4 does not count as the azimuth loop.
        solver.method = azimuth != 0.0 || LoopModeFromNumber(loopMode) == LoopMode::Azimuth
                            ? model::Method::Conical1D
                            : model::Method::Classic1D;
    } else if (kind == QLatin1String("1C")) {
        solver.namesMethod = true;
        solver.method = model::Method::CMethod1D;
    } else if (kind == QLatin1String("2D")) {
        solver.namesMethod = true;
        solver.method = model::Method::TwoD;
        solver.sym = loopMode < 0;
    }
    if (solver.namesMethod)
        solver.program = SolverProgram(solver.method, solver.sym, SolverStarter::Batch);
    // A sequence or clipboard file begins as a stack of its method does, but no solver runs it.
    solver.valid = solver.namesMethod && StackKindFitsMethod(stackKind, solver.method);
    return solver;
}

BatchRunner::BatchRunner(CBoardParams& params, BatchHost& host, const QString& installDir,
                         const QString& ctrPath)
    : m_p(params), m_host(host), m_installDir(installDir), m_ctrPath(ctrPath)
{
}

void BatchRunner::Run(const QString& batchFile, bool outputHeader)
{
    // A Cancel pressed while no batch ran must not stop this one.
    m_p.m_bStopBatch = FALSE;
    // Each job takes over the board's files, method, loop quantity and ranges, single values
    // and parallel switch; the board gets all of it back when the batch ends, however it
    // ends, so the next Start runs what the board shows and not the last job.
    const CBoardParams own = m_p;
    // The batch line gives each job its loop, so the board's flexi loop sits the batch out.
    m_p.m_bFlexiLoop = FALSE;

    QStringList lines;
    platform::FileKind kind = platform::FileKind::Missing;
    if (!ReadBatchFile(batchFile, &lines, &kind)) {
        // "Run Batch" on a name that reads as no file would otherwise end in silence.
        if (batchFile.isEmpty())
            model::ShowError(QStringLiteral("No batch file selected"));
        else
            model::ShowError(kind == platform::FileKind::Missing
                                 ? QStringLiteral("File not found: ")
                                 : QStringLiteral("Read Error "),
                             batchFile);
    } else if (lines.isEmpty()) {
        model::ShowError(QStringLiteral("The batch file holds no job: "), batchFile);
    } else {
        m_p.m_bBatchRunning = TRUE;
        m_host.BatchStarting();
        const int n = int(lines.size());
        for (int k = 1; k <= n && !m_p.m_bStopBatch; ++k) {
            m_host.JobStarting(k, n);
            BatchLine job;
            if (!ParseBatchLine(lines[k - 1], &job)) {
                model::ShowError(QStringLiteral("Read Error batch file line ") +
                                     QString::number(k) + QStringLiteral(": ") + lines[k - 1] +
                                     QLatin1Char('\n'),
                                 batchFile);
                break;
            }
            int iout = 0;
            if (!PrepareJob(k, job, outputHeader, &iout))
                break;
            m_host.RunLoop(iout);
        }
    }

    // What the batch leaves is the last run's status text.
    const QString status = m_p.m_strStatus;
    m_p = own;
    m_p.m_strStatus = status;
    // The batch's "talven.ctr" named the last job's files, unquoted: the board's own lines
    // go back in, or the next Start would run on the last job's input.
    if (!WriteMainControlFile(m_ctrPath, m_p))
        model::ShowError(QStringLiteral("Write Error\n"), m_ctrPath);

    m_host.BatchEnded();
    m_p.m_bBatchRunning = FALSE;
    m_p.m_bStopBatch = FALSE;
}

bool BatchRunner::PrepareJob(int k, const BatchLine& job, bool outputHeader, int* ioutOut)
{
    // The job before has ended: its stack is free.
    m_stackHold.Release();
    const QString jobPath = m_installDir + QLatin1Char('/') + job.jobFile;
    JobFile files;
    if (!TakeJobFiles(jobPath, &files))
        return false;
    // The job passes the checks of Start before anything of it is written.
    // A wildcard job writes its values into the stack: it holds the file while it runs.
    const bool wildcard = LoopModeFromNumber(std::abs(job.loopMode)) == LoopMode::Wildcard;
    RunGate gate = RunGate::ForBatchJob(m_p, job.loopMode, files.stack,
                                        QStringLiteral("Job %1: %2").arg(k).arg(jobPath),
                                        wildcard ? &m_stackHold : nullptr);
    if (!gate.Pass())
        return false;
    // A solver reading an old control file would compute another job's files.
    if (!WriteBatchCtr(m_ctrPath, m_p.m_pathInputFile, m_p.m_pathGitterFile,
                       m_p.m_pathOutCtrFile, files.extra)) {
        model::ShowError(QStringLiteral("Write Error\n"), m_ctrPath);
        return false;
    }
    TakeJobSolver(gate.Solver());
    TakeJobValues(job, gate.OutCtr());

    // The header announces results: a job whose solver cannot start, or whose loop has no
    // step, writes none, so the file holds no header without rows below it.
    if (outputHeader && SolverCanStart(m_p.m_pathSolverExe) && LoopStepsValid(m_p) &&
        !AppendOutputHeader(k, job, m_p.m_pathGitterFile, m_p.m_pathOutCtrFile))
        model::ShowError(QStringLiteral("Write Error\n"), m_p.m_pathResultFile);
    *ioutOut = gate.OutCtr().iout;
    return true;
}

bool BatchRunner::TakeJobFiles(const QString& jobPath, JobFile* files)
{
    // A job file that does not read is said once, by its own name: it gives no input file
    // that could be found wanting.
    platform::FileKind jobKind = platform::FileKind::Missing;
    {
        QFile probe;
        if (!platform::OpenRegularFile(probe, jobPath, QIODevice::ReadOnly, &jobKind)) {
            model::ShowError(jobKind == platform::FileKind::Missing
                                 ? QStringLiteral("File not found: ")
                                 : QStringLiteral("Read Error "),
                             jobPath);
            return false;
        }
    }
    *files = ReadJobFile(jobPath);
    if (files->input.isEmpty()) {
        model::ShowError(QStringLiteral("Read Error input file\n"), jobPath);
        return false;
    }
    if (files->stack.isEmpty()) {
        model::ShowError(QStringLiteral("Read Error stack file\n"), jobPath);
        return false;
    }
    if (files->outCtr.isEmpty()) {
        model::ShowError(QStringLiteral("Read Error output file\n"), jobPath);
        return false;
    }
    m_p.m_pathInputFile = FindJobFile(files->input, m_installDir, QStringLiteral("Input"));
    m_p.m_pathGitterFile = FindJobFile(files->stack, m_installDir, QStringLiteral("Stacks"));
    m_p.m_pathOutCtrFile = FindJobFile(files->outCtr, m_installDir, QStringLiteral("Output"));
    return true;
}

void BatchRunner::TakeJobSolver(const BatchSolver& solver)
{
    m_p.m_pathSolverExe = m_installDir + QLatin1Char('/') + solver.program;
    m_p.SetMethod(solver.method);
    if (solver.method != model::Method::TwoD)
        return;
    m_p.m_bSym = solver.sym ? TRUE : FALSE;
    if (solver.sym) {
        m_p.m_flPhi = 90.0;
        const float ninety = 90.0f;
        CTextFile input(m_p.m_pathInputFile);
        input.ReplaceValue(3, valFloat, &ninety);
        input.Save();
    }
    m_host.ShowSym(solver.sym);
}

void BatchRunner::TakeJobValues(const BatchLine& job, const OutCtrForRun& out)
{
    m_p.m_pathResultFile = out.resultFile;
    const LoopMode loopMode = LoopModeFromNumber(std::abs(job.loopMode));
    m_p.SetLoopMode(loopMode);
    {
        CTextFile input(m_p.m_pathInputFile, CTextFile::modeRead);
        const bool inRead[5] = {input.ReadValue(0, valInt, &m_p.m_iRoMinus),
                                input.ReadValue(1, valInt, &m_p.m_iRoPlus),
                                input.ReadValue(2, valDouble, &m_p.m_flTheta),
                                input.ReadValue(3, valDouble, &m_p.m_flPhi),
                                input.ReadValue(4, valDouble, &m_p.m_flWavelength)};
        for (bool ok : inRead)
            if (!ok)
                model::ShowError(QStringLiteral("Read Error\n"), m_p.m_pathInputFile);
    }

    const QString stackPath = m_p.m_pathGitterFile;
    if (loopMode == LoopMode::Wildcard) {
        CTextFile stack(stackPath, CTextFile::modeRead);
        int type = -1;
        m_p.m_iStackWildcardLine = stack.GetWildcardLine(&type);
        m_p.m_iStackWildcardType = type;
    }
    // The loop-mode handler must not look at the stack file while the range changes.
    m_p.m_pathGitterFile = QStringLiteral("not load");
    SetLoopRange(job, loopMode);
    m_p.m_pathGitterFile = stackPath;
    // The board shows the job's values, its loop range among them.
    m_host.ShowJob(stackPath);

    if (job.mode != 0 && job.mode != 1)
        model::ShowError(QStringLiteral(
            "wrong mode variable (0 = Serial, 1 = Parallel Loop), forced to serial"));
    m_p.m_bParallelLoop = job.mode == 1;
}

void BatchRunner::SetLoopRange(const BatchLine& job, LoopMode loopMode)
{
    switch (loopMode) {
    case LoopMode::Wavelength:
        m_p.m_flWStart = job.start;
        m_p.m_flWEnd = job.end;
        m_p.m_flWStep = job.step;
        m_p.m_bDyn = m_p.m_iRoMinus > 0 ? TRUE : FALSE;
        break;
    case LoopMode::Truncation:
        m_p.m_iRoStart = TruncateToInt(job.start);
        m_p.m_iRoEnd = TruncateToInt(job.end);
        m_p.m_iRoStep = TruncateToInt(job.step);
        break;
    case LoopMode::PolarAngle:
        m_p.m_flAStart = job.start;
        m_p.m_flAEnd = job.end;
        m_p.m_flAStep = job.step;
        break;
    case LoopMode::Wildcard:
        m_p.m_flGStart = job.start;
        m_p.m_flGEnd = job.end;
        m_p.m_flGStep = job.step;
        break;
    case LoopMode::Azimuth:
        m_p.m_flAzStart = job.start;
        m_p.m_flAzEnd = job.end;
        m_p.m_flAzStep = job.step;
        break;
    default:
        return;
    }
    m_host.SelectLoopMode(loopMode);
}

}  // namespace board
