#include "board/runs/RunGate.h"

#include <QDir>
#include <QFileInfo>

#include "board/files/LalanneChange.h"
#include "board/runs/AppendDuringRun.h"
#include "board/runs/LoopRunner.h"
#include "board/runs/ParallelRun.h"
#include "board/runs/SolverFileMarks.h"
#include "board/runs/SolverPrograms.h"
#include "model/FileText.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/SafeFile.h"

namespace board {

namespace {

bool NoStackLoaded(const QString& stackFile)
{
    return stackFile.isEmpty() || stackFile == QLatin1String("not load");
}

QString FileNotRead(const QString& path, platform::FileKind kind)
{
    return (kind == platform::FileKind::Missing ? QStringLiteral("File not found: ")
                                                : QStringLiteral("Read Error ")) +
           path;
}

}  // namespace

ResultPathFault FaultOfResultPath(const QString& path, const QString& base)
{
    if (path.isEmpty())
        return ResultPathFault::NoName;
    const QString full =
        base.isEmpty() || QFileInfo(path).isAbsolute() ? path : QDir(base).filePath(path);
    // A folder is no result file: the solver would find no file to write under its name.
    if (path.endsWith(QLatin1Char('/')) || QFileInfo(full).isDir())
        return ResultPathFault::Folder;
    if (!QFileInfo(QFileInfo(full).path()).isDir())
        return ResultPathFault::MissingFolder;
    return ResultPathFault::None;
}

QString ResultPathFaultText(ResultPathFault fault)
{
    switch (fault) {
    case ResultPathFault::NoName:
        return QStringLiteral("It names no file.");
    case ResultPathFault::Folder:
        return QStringLiteral("It is a folder, not a file.");
    case ResultPathFault::MissingFolder:
        return QStringLiteral("Its folder does not exist.");
    default:
        return QString();
    }
}

RunGate RunGate::ForStart(const CBoardParams& p, platform::FileHold* holdForRun)
{
    return RunGate(p, p.m_bProjectMode ? Path::Extraction : Path::Start, holdForRun);
}

RunGate RunGate::ForBatchJob(const CBoardParams& p, int loopMode, const QString& stackAsNamed,
                             const QString& job, platform::FileHold* holdForRun)
{
    RunGate gate(p, Path::BatchJob, holdForRun);
    gate.m_batchLoopMode = loopMode;
    gate.m_stackAsNamed = stackAsNamed;
    gate.m_job = job;
    return gate;
}

bool RunGate::Pass()
{
    if (!GiveBackLeftovers())
        return false;  // said so
    QString text = Refusal();
    if (text.isEmpty())
        return true;
    if (m_said)
        return false;
    if (!m_job.isEmpty())
        text += QStringLiteral("\n\n") + m_job;
    if (m_warning)
        model::ShowWarning(text);
    else
        model::ShowError(text);
    return false;
}

bool RunGate::GiveBackLeftovers()
{
    // A project file holds its own stack, and the extraction runs no solver.
    if (m_path == Path::Extraction || NoStackLoaded(m_p.m_pathGitterFile))
        return true;
    // A run of a board that was killed may have left the output-control file on "Append".
    GiveBackAppendLeftover(m_p.m_pathOutCtrFile);
    // A stack another board's calculation holds is refused; one a killed run left in its
    // Lalanne form is given back before any run reads it. A stack that does not read is said
    // by the stack's check.
    if (platform::IsReadableFile(m_p.m_pathGitterFile) &&
        !StackFreeForRun(m_p.m_pathGitterFile, m_hold))
        return false;
    if (platform::ReadRegularFile(m_p.m_pathGitterFile, &m_stackText))
        model::CutToFileText(m_stackText, true, &m_stackMark);
    return true;
}

QString RunGate::Refusal()
{
    if (m_path == Path::Extraction) {
        if (QString text = OutCtrLinesRefusal(); !text.isEmpty())
            return text;
        return ResultLineRefusal();
    }
    if (QString text = StackRefusal(); !text.isEmpty())
        return text;
    // A flexi loop with no file named would report a file of no name and then a file that is
    // no loop file.
    if (m_path == Path::Start && m_p.m_bFlexiLoop && m_p.m_pathLoopFile.trimmed().isEmpty())
        return QStringLiteral("No loop file is selected: choose one with \"Load\".");
    // What the solver is to write comes from the output-control file: one that does not read
    // would run the solvers on made-up values.
    if (QString text = OutCtrLinesRefusal(); !text.isEmpty())
        return text;
    if (QString text = ResultLineRefusal(); !text.isEmpty())
        return text;
    if (QString text = ProjectNameRefusal(); !text.isEmpty())
        return text;
    if (QString text = InputRefusal(); !text.isEmpty())
        return text;
    return LoopFileRefusal();
}

QString RunGate::StackRefusal()
{
    const QString& stack = m_p.m_pathGitterFile;
    if (m_path == Path::Start && NoStackLoaded(stack))
        return QStringLiteral(
            "No stack file is loaded: choose one under \"Stack\" with \"Select\" or \"New\".");
    const platform::FileKind kind = platform::KindOfFile(stack);
    if (kind != platform::FileKind::Regular || !platform::IsReadableFile(stack)) {
        if (m_path != Path::BatchJob)
            return FileNotRead(stack, kind);
        // The one message names both places, so the user sees the name the job gives and not
        // only the fallback's.
        const bool missing = !QFileInfo::exists(m_stackAsNamed) && !QFileInfo::exists(stack);
        QString text = (missing ? QStringLiteral("Stack file not found: ")
                                : QStringLiteral("Stack file cannot be read: ")) +
                       m_stackAsNamed;
        if (stack != m_stackAsNamed)
            text += QStringLiteral("\nnor under \"Stacks\": ") + stack;
        return text;
    }
    // A job's input file that is missing would be said once per value read from it.
    if (m_path == Path::BatchJob) {
        platform::FileKind inputKind = platform::KindOfFile(m_p.m_pathInputFile);
        if (inputKind != platform::FileKind::Regular ||
            !platform::IsReadableFile(m_p.m_pathInputFile))
            return FileNotRead(m_p.m_pathInputFile, inputKind);
    }

    // The solver reads its files as they stand and takes the names in the stack as their bytes.
    const QString nothing =
        m_path == Path::Start ? QStringLiteral(" Nothing was started.") : QString();
    if (m_stackMark)
        return MarkRefusal(QStringLiteral("The stack file"), stack) + nothing;
    if (BeginsWithMark(m_p.m_pathOutCtrFile))
        return MarkRefusal(QStringLiteral("The output-control file"), m_p.m_pathOutCtrFile) +
               nothing;
    // A batch job's header goes into the result file the solver writes, by the same bytes.
    if (m_path == Path::Start) {
        if (QString text = OutputNamesRefusal(m_p.m_pathOutCtrFile,
                                              LinesOfFile(m_p.m_pathOutCtrFile));
            !text.isEmpty())
            return text + nothing;
    }
    if (QString text = StackNamesRefusal(stack, m_stackText, m_p.m_pathWorkDir);
        !text.isEmpty())
        return text + nothing;
    return StackKindRefusal(StackKindOf(m_stackText));
}

QString RunGate::StackKindRefusal(const QString& kind)
{
    // A solver given a stack of another kind computes something else or fails on it without
    // saying why.
    if (m_path == Path::Start) {
        if (StackKindFitsMethod(kind, m_p.Method()))
            return {};
        return StackKindMismatchText(m_p.m_pathGitterFile, kind, m_p.Method()) +
               QStringLiteral("\n\nChoose the method that fits the stack, or another stack "
                              "file.");
    }
    double azimuth = 0.0;
    if (kind.startsWith(QLatin1String("1D"))) {
        CTextFile input(m_p.m_pathInputFile, CTextFile::modeRead);
        input.ReadValue(3, valDouble, &azimuth);
    }
    m_solver = ChooseBatchSolver(kind, azimuth, m_batchLoopMode);
    if (m_solver.valid)
        return {};
    if (m_solver.namesMethod)
        return StackKindMismatchText(m_p.m_pathGitterFile, kind, m_solver.method);
    return QStringLiteral("No valid stack file");
}

QString RunGate::OutCtrLinesRefusal()
{
    return OutCtrRefusal(m_p.m_pathOutCtrFile,
                         m_path == Path::Extraction ? OutCtrUse::Extraction : OutCtrUse::SolverRun,
                         &m_out, &m_said);
}

QString RunGate::ResultLineRefusal() const
{
    if (m_path != Path::Extraction && m_out.fileOutput != TRUE)
        return {};
    const ResultPathFault fault = FaultOfResultPath(m_out.resultFile, m_p.m_pathWorkDir);
    // A batch makes a result folder that is missing, as every run does; Start and the
    // extraction refuse it as "Save Result in:" does.
    if (fault == ResultPathFault::None ||
        (m_path == Path::BatchJob && fault == ResultPathFault::MissingFolder))
        return {};
    return QStringLiteral("No valid path in \"Save Result in:\":\n") + m_out.resultFile +
           QLatin1Char('\n') + ResultPathFaultText(fault) +
           QStringLiteral("\n\nLine 4 of the output-control file\n") + m_p.m_pathOutCtrFile +
           QStringLiteral("\nnames it as the result file. Choose the result file with \"...\" "
                          "beside \"Save Result in:\". Nothing was started.");
}

QString RunGate::ProjectNameRefusal()
{
    // Only Start writes a project file's head; a project file as the active file writes none.
    if (m_path != Path::Start || m_out.project != TRUE ||
        m_p.m_pathGitterFile.endsWith(QLatin1String("tpr")))
        return {};
    if (!m_out.projectFile.endsWith(QLatin1String(".tpr")))
        return QStringLiteral("Talven Project File must have extension .tpr\n\nLine 17 of the "
                              "output-control file\n") +
               m_p.m_pathOutCtrFile + QStringLiteral("\nnames the project file \"") +
               m_out.projectFile +
               QStringLiteral("\". Give it a name ending in \".tpr\" in the output editor "
                              "(\"Edit\"), or untick \"Project File\" there. Nothing was "
                              "started.");
    // A parallel run writing one project file is refused with its own message.
    if (ParallelProjectRefused(m_p)) {
        m_said = true;
        return QStringLiteral("-");
    }
    return {};
}

QString RunGate::InputRefusal()
{
    // The board writes the input file's values in place and keeps its first bytes.
    if (!BeginsWithMark(m_p.m_pathInputFile))
        return {};
    return MarkRefusal(QStringLiteral("The input file"), m_p.m_pathInputFile) +
           (m_path == Path::Start ? QStringLiteral(" Nothing was started.") : QString());
}

QString RunGate::LoopFileRefusal()
{
    if (m_path != Path::Start || !m_p.m_bFlexiLoop)
        return {};
    const QString& path = m_p.m_pathLoopFile;
    const platform::FileKind kind = platform::KindOfFile(path);
    if (kind != platform::FileKind::Regular || !platform::IsReadableFile(path))
        return FileNotRead(path, kind);
    CTextFile loop(path, CTextFile::modeRead);
    int rows = 0;
    // A file that is no loop file is said by the loop runner, as it always was.
    if (ReadLoopFileHead(loop, &rows) != LoopFileHead::Ok)
        return {};
    const QString text = FlexiRowRefusal(loop, rows, path);
    m_warning = !text.isEmpty();
    return text;
}

}  // namespace board
