#include "board/runs/LoopRunner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cmath>

#include "board/files/ControlFiles.h"
#include "board/files/LalanneChange.h"
#include "board/runs/AppendDuringRun.h"
#include "board/runs/ParallelRun.h"
#include "model/MessageBox.h"
#include "board/window/RunUi.h"
#include "board/runs/SolverPrograms.h"
#include "model/TextFile.h"
#include "platform/SafeFile.h"

namespace board {

namespace {

// A floating loop goes on while its value is at most the end plus this margin, so that
// 0.2 + 10 x 0.02 (a little above 0.4 in double precision) still runs.
constexpr double kLoopMargin = 1.1920928955078125e-07;  // 2^-23

int ClampPercent(double percent)
{
    if (!(percent >= 0.0 && percent < 101.0))
        return 0;
    const int p = int(percent);
    return p <= 100 ? p : 0;
}

// (value - start) x 100 / (end - start); a loop of one value (start = end) shows 0.
int LoopPercent(double value, double start, double end)
{
    if (end == start)
        return 0;
    return ClampPercent((value - start) * 100.0 / (end - start));
}

int TruncationPercent(int n, int start, int end)
{
    if (end <= start)
        return 100;
    const float done = float(n - start);
    const float range = float(end - start);
    return ClampPercent(done * done / (range * range) * 100.0f);
}

bool IsProjectFile(const QString& path)
{
    return path.endsWith(QLatin1String("tpr"));
}

// A row whose five numbers include "nan" or "inf", which the control text file reads as no
// number: the row is refused by the column that holds one, not taken for a damaged row.
bool ReadSpecialRow(const CTextFile& loop, int line, float row[5])
{
    QString text;
    loop.GetLine(line, text);
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    if (words.size() < 5)
        return false;
    for (int k = 0; k < 5; ++k) {
        bool ok = false;
        row[k] = float(words[k].toDouble(&ok));
        if (!ok)
            return false;
    }
    return true;
}

// The least and the most a ranged field of the board takes.
std::pair<double, double> FieldSpan(const char* control)
{
    for (const auto& f : BoardFields())
        if (qstrcmp(f.desc.control, control) == 0)
            return {f.desc.min, f.desc.max};
    return {0.0, 0.0};
}

}  // namespace

QString RunTimeText(long long s)
{
    if (s < 60)
        return QString::asprintf("The computation time of the last run was %1d sec", int(s));
    const long long m = s / 60;
    const long long r = s - 60 * m;
    if (m < 60)
        return QString::asprintf("The computation time of the last run was %1d min and %1d sec",
                                 int(m), int(r));
    const long long h = m / 60;
    const long long m2 = m - 60 * h;
    if (h < 24)
        return QString::asprintf(
            "The computation time of the last run was %1d hrs, %1d min and %1d sec", int(h),
            int(m2), int(r));
    const long long d = h / 24;
    return QString::asprintf(
        "The computation time of the last run was %1d days, %1d hrs, %1d min and %1d sec",
        int(d), int(h - 24 * d), int(m2), int(r));
}

WildcardWrite WriteWildcardValue(const CBoardParams& p, double value, bool lalanneInPlace)
{
    WildcardWrite result;
    const int line = p.m_iStackWildcardLine + (lalanneInPlace ? 1 : 0);
    CTextFile stack(p.m_pathGitterFile);
    // The same factor as the input-file writer's single wildcard value.
    const float factor = p.m_bH_D ? WildcardFactor(stack) : 1.0f;
    if (p.m_iStackWildcardType == 0) {
        const int v = RoundWildcard(factor * float(value));
        result.written = stack.ReplaceValue(line, valInt, &v);
        result.arguments = IntArguments(v, kLoopWildcard, 0);
    } else {
        const float v = factor * float(value);
        result.written = stack.ReplaceValue(line, valFloat, &v);
        result.arguments = FloatArguments(v, kLoopWildcard, 0);
    }
    result.written = result.written && stack.Save();
    // A failed read or write back has closed the file (and said why).
    result.writeFailed = !stack.IsOpen();
    return result;
}

LoopFileHead ReadLoopFileHead(const CTextFile& loop, int* rows)
{
    QString text;
    if (!loop.ReadValue(0, valString, &text) || text != QLatin1String("Talven Loop File"))
        return LoopFileHead::NotALoopFile;
    text.clear();
    if (!loop.ReadValue(2, valString, &text) ||
        text != QLatin1String("Wavelength Order AOI Wildcard Azimuth"))
        return LoopFileHead::WrongColumns;
    *rows = 0;
    loop.ReadValue(1, valInt, rows);
    return LoopFileHead::Ok;
}

bool ReadLoopFileRow(const CTextFile& loop, int i, float row[5])
{
    // The announced count may be anything: the line number is taken without overflow.
    const long long line = 3LL + i;
    if (i < 0 || line >= loop.GetLineCount() || !loop.ReadValue(int(line), valFloat5, row))
        return false;
    // The order column becomes the int truncation and its negative: a number no int holds
    // makes the row damaged, not undefined.
    return std::fabs(row[1]) < 2147483648.0f;
}

QString FlexiRowRefusal(const CTextFile& loop, int rows, const QString& loopFile)
{
    const OrderRange orders = HighestOrderRange();
    // The columns held to the range of a field of the board, in their order; the order column
    // (1) to the range of the highest Rayleigh order.
    static const struct {
        int column;
        const char* what;
        const char* header;
        const char* control;
    } kColumns[] = {
        {0, "wavelength", "Wavelength", "wavelengthEdit"},
        {1, "order", "Order", nullptr},
        {2, "angle of incidence", "AOI", "polarAngleIncidenceEdit"},
        {4, "azimuth", "Azimuth", "azimuthIncidenceEdit"},
    };
    // A damaged row ends the loop when it is reached, after the rows before it have run.
    float row[5] = {};
    for (int i = 0; i < rows; ++i) {
        const long long line = 3LL + i;
        if (line >= loop.GetLineCount() ||
            (!loop.ReadValue(int(line), valFloat5, row) && !ReadSpecialRow(loop, int(line), row)))
            break;
        for (const auto& c : kColumns) {
            const float value = row[c.column];
            const QString head =
                QStringLiteral("Row %1 of the loop file\n%2\ngives the %3 %4 in its column \"%5\"")
                    .arg(i + 1)
                    .arg(loopFile, QLatin1String(c.what), QString::number(double(value)),
                         QLatin1String(c.header));
            if (c.control) {
                const auto span = FieldSpan(c.control);
                if (value >= span.first && value <= span.second)
                    continue;
                return head + QStringLiteral(": the board's field of the %1 takes a number "
                                             "between %2 and %3; nothing was started.")
                                  .arg(QLatin1String(c.what))
                                  .arg(span.first)
                                  .arg(span.second);
            }
            const QString range = QStringLiteral("The order of a row is an integer between %1 "
                                                 "and %2, as the highest Rayleigh order of the "
                                                 "board; nothing was started.")
                                      .arg(orders.least)
                                      .arg(orders.most);
            // The order becomes the int truncation and its negative.
            if (!(std::fabs(value) < 2147483648.0f))
                return head + QStringLiteral(".\n") + range;
            const int order = int(value);
            if (order >= orders.least && order <= orders.most)
                continue;
            return QStringLiteral("Row %1 of the loop file\n%2\ngives the order %3: the lowest "
                                  "Rayleigh order would be %4 and the highest %3.\n")
                       .arg(i + 1)
                       .arg(loopFile)
                       .arg(order)
                       .arg(-order) +
                   range;
        }
    }
    return QString();
}

LoopRunner::LoopRunner(CBoardParams& params, RunUi& ui, LalanneChange* lalanne)
    : m_p(params), m_ui(ui), m_lalanne(lalanne)
{
}

QString LoopRunner::BackupPath() const
{
    // "$input.ctr" lies in the program's current folder, which is the installation folder.
    return QDir(m_p.m_pathWorkDir).filePath(QStringLiteral("$input.ctr"));
}

void LoopRunner::RunLoop(int projectFlag, int iOutAtEnd, int iOutAfterFirst,
                         const QString& projectFile)
{
    // Every error of the run is said once it has ended, in one box: a step that could not be
    // written and an input file that could then not be given back are one failure.
    model::OneErrorBox oneBox;
    // A Cancel pressed while no run went on must not stop this one.
    m_ui.ClearStopRequest();
    m_writeProject = projectFlag == 1 && !IsProjectFile(m_p.m_pathGitterFile);
    m_projectFile = projectFile;
    m_iOutAfterFirst = iOutAfterFirst;
    m_parallelSteps = 0;

    if (!StepsValid() || ParallelProjectRefused(m_p)) {
        Abort();
        return;
    }
    // A run of no step ends as any run does, but says why it ran nothing.
    const QString noStep = NoStepReason(m_p);
    if (!noStep.isEmpty())
        model::ShowWarning(noStep);

    // Without a whole backup the end block could not give the input file back: no run then.
    const QString backup = BackupPath();
    QByteArray inputBytes;
    if (!platform::ReadRegularFile(m_p.m_pathInputFile, &inputBytes)) {
        QFile::remove(backup);  // no input file: nothing to give back
    } else if (!platform::WriteFileAtomically(backup, inputBytes)) {
        model::ShowError(QStringLiteral("Write Error"), backup);
        Abort(false);
        return;
    }
    const long long start = QDateTime::currentSecsSinceEpoch();

    if (m_p.m_bBatchRunning && m_p.m_bParallelLoop)
        m_p.m_nThreads = QThread::idealThreadCount();

    const int slash = std::max(m_p.m_pathResultFile.lastIndexOf(QLatin1Char('/')),
                               m_p.m_pathResultFile.lastIndexOf(QLatin1Char('\\')));
    const QString folder = slash < 0 ? QString() : m_p.m_pathResultFile.left(slash);
    if (!folder.isEmpty() && !QDir(folder).exists() && !QDir().mkpath(folder)) {
        model::ShowError(QStringLiteral("Specified Result directory ") + folder +
                         QStringLiteral(" cannot be created, choose a valid directory"));
        Abort();
        return;
    }

    if (m_p.m_bFlexiLoop) {
        CTextFile loop(m_p.m_pathLoopFile, CTextFile::modeRead);
        if (m_p.m_bParallelLoop) {
            model::ShowWarning(QStringLiteral("Flexi Loop cannot be run in parallel mode - "
                                              "Talven will resort to serial mode ! "));
            m_p.m_bParallelLoop = false;
        }
        int rows = 0;
        const LoopFileHead head = ReadLoopFileHead(loop, &rows);
        if (head == LoopFileHead::NotALoopFile) {
            model::ShowWarning(QStringLiteral("The specified file is not an Talven Loop File ! "));
            Abort();
            return;
        }
        if (head == LoopFileHead::WrongColumns) {
            model::ShowWarning(QStringLiteral("The entries must be in the following order: "
                                              "'Wavelength Order AOI Wildcard Azimuth' ! "));
            Abort();
            return;
        }
        if (rows <= 0)
            model::ShowWarning(QStringLiteral("The loop file holds no rows to run - its second "
                                              "line gives their number ! \n") +
                               m_p.m_pathLoopFile);
        RunFlexiLoop();
    } else if (noStep.isEmpty()) {
        if (!m_p.m_bParallelLoop) {
            RunSerialLoop();
        } else if (m_p.LoopMode() != LoopMode::Wildcard) {
            // The wildcard loop has one stack file for all steps, so it never runs in
            // parallel (and with "Parallel Loop" on it runs no step, and says so).
            ParallelRun run(m_p, m_ui);
            run.Run();
            m_parallelSteps = run.StepCount();
        }
    }

    if (iOutAtEnd < 0) {
        CTextFile out(m_p.m_pathOutCtrFile);
        // A file that still holds the value (its change after the first step could not be
        // written) is not written again: that failure has been reported once.
        int iout = 0;
        if (!(out.ReadValue(1, valInt, &iout) && iout == iOutAtEnd))
            out.ReplaceValue(1, valInt, &iOutAtEnd);
        if (out.Save())
            ForgetAppendDuringRun(m_p.m_pathOutCtrFile);
    }
    EndBlock(start);
}

QString NoStepReason(const CBoardParams& p)
{
    if (p.m_bFlexiLoop)
        return QString();  // the rows of the loop file decide
    const auto aboveEnd = [](const char* quantity) {
        return QStringLiteral("The ") + QLatin1String(quantity) +
               QStringLiteral(" loop runs no step: its start lies above its end ! ");
    };
    switch (p.LoopMode()) {
    case LoopMode::Wavelength:
        return p.m_flWStart <= p.m_flWEnd + kLoopMargin ? QString() : aboveEnd("wavelength");
    case LoopMode::Truncation:
        return p.m_iRoStart <= p.m_iRoEnd ? QString() : aboveEnd("truncation");
    case LoopMode::PolarAngle:
        return p.m_flAStart <= p.m_flAEnd + kLoopMargin ? QString() : aboveEnd("incidence angle");
    case LoopMode::Wildcard:
        if (p.m_iStackWildcardLine < 0 ||
            (p.m_iStackWildcardType != 0 && p.m_iStackWildcardType != 2))
            return QStringLiteral("No wildcard set in stack file - the wildcard loop runs no "
                                  "step ! \n") +
                   p.m_pathGitterFile;
        // One stack file serves every step: its wildcard line cannot hold the values of
        // several solvers at once.
        if (p.m_bParallelLoop)
            return QStringLiteral("The wildcard loop cannot be run in parallel mode - untick "
                                  "\"Parallel Loop\" in the settings to run it ! ");
        return p.m_flGStart <= p.m_flGEnd + kLoopMargin ? QString() : aboveEnd("wildcard");
    case LoopMode::Azimuth:
        return p.m_flAzStart <= p.m_flAzEnd + kLoopMargin ? QString() : aboveEnd("azimuth");
    default:
        return QStringLiteral("No loop quantity is chosen - no step runs ! ");
    }
}

bool LoopStepsValid(const CBoardParams& p)
{
    if (p.m_bFlexiLoop)
        return true;
    switch (p.LoopMode()) {
    case LoopMode::Wavelength:
        return p.m_flWStep > 0.0;  // false for NaN as well
    case LoopMode::Truncation:
        return p.m_iRoStep > 0;
    case LoopMode::PolarAngle:
        return p.m_flAStep > 0.0;
    case LoopMode::Wildcard:
        return p.m_flGStep > 0.0;
    case LoopMode::Azimuth:
        return p.m_flAzStep > 0.0;
    default:
        return true;
    }
}

bool LoopRunner::StepsValid()
{
    const bool valid = LoopStepsValid(m_p);
    if (!valid)
        model::ShowError(QStringLiteral("The step of the loop must be a number greater than 0"));
    return valid;
}

void LoopRunner::Abort(bool removeBackup)
{
    m_ui.RunAborted();
    if (m_lalanne)
        m_lalanne->Undo();
    if (removeBackup)
        QFile::remove(BackupPath());
}

bool LoopRunner::RunStep(int percent, const QString& arguments)
{
    SolverConfig config;
    config.solverExe = m_p.m_pathSolverExe;
    config.workDir = m_p.m_pathWorkDir;
    config.silent = m_p.m_bSilent;
    return RunSolver(config, m_ui, percent, arguments) == TRUE;
}

bool LoopRunner::AfterSuccessfulStep()
{
    // The first step runs with a negative line 1 (new result files), every later one with
    // the positive value (append).
    if (m_iOutAfterFirst >= 0)
        return true;
    NoteAppendDuringRun(m_p.m_pathOutCtrFile, m_iOutAfterFirst);
    m_iOutAfterFirst = -m_iOutAfterFirst;
    CTextFile out(m_p.m_pathOutCtrFile);
    out.ReplaceValue(1, valInt, &m_iOutAfterFirst);
    // Still on "New File", the next step would write the result file anew over the rows of
    // this one: the loop ends instead (the message has been shown).
    return out.Save();
}

void LoopRunner::AppendProjectValue(float value)
{
    if (!m_writeProject)
        return;
    // Only the new line is written: rewriting the whole project at every step made a long loop
    // slower at every step.
    CTextFile::AppendValueToFile(m_projectFile, valFloat, &value);
}

bool LoopRunner::ReplaceInput(int line, int type, const void* value, const char* failureText)
{
    CTextFile input(m_p.m_pathInputFile);
    // A line that is not there is warned of, and the step runs all the same.
    if (input.IsOpen() && !input.ReplaceValue(line, type, value))
        model::ShowWarning(QString::fromLatin1(failureText));
    // A file that cannot be read or written back (the text file has said why) would give the
    // solver the values of the step before under this step's value: the loop ends.
    return input.Save();
}

void LoopRunner::RunFlexiLoop()
{
    CTextFile loop(m_p.m_pathLoopFile, CTextFile::modeRead);
    int rows = 0;
    ReadLoopFileHead(loop, &rows);
    const bool lalanne = m_lalanne && m_lalanne->IsApplied();
    for (int i = 0; i < rows; ++i) {
        // Cancel stops the flexi loop between rows as it stops the other loops.
        if (m_ui.StopRequested())
            break;
        float row[5] = {};
        if (!ReadLoopFileRow(loop, i, row)) {
            model::ShowWarning(QStringLiteral("Incorrect Loop File "));
            break;
        }
        const int truncation = int(row[1]);
        const int lowest = -truncation;
        float wavelength = row[0];
        if (m_p.m_bNm)
            wavelength /= 1000.0f;
        {
            CTextFile input(m_p.m_pathInputFile);
            const auto replace = [&](int line, int type, const void* value, const char* text) {
                if (input.IsOpen() && !input.ReplaceValue(line, type, value))
                    model::ShowWarning(QString::fromLatin1(text));
            };
            replace(0, valInt, &lowest,
                    "Order_minus could not be replaced in input.ctr during flex-loop ! ");
            replace(1, valInt, &truncation,
                    "Order_plus could not be replaced in input.ctr during flex-loop ! ");
            replace(2, valFloat, &row[2], "AOI could not be replaced in input.ctr during flex-loop ! ");
            replace(3, valFloat, &row[4], "PHI could not be replaced in input.ctr during flex-loop ! ");
            replace(4, valFloat, &wavelength,
                    "WVL could not be replaced in input.ctr during flex-loop ! ");
            // The row's values must reach the file the solver reads (the failure has been
            // reported), or the row would run with the values of the row before.
            if (!input.Save())
                break;
        }
        if (m_p.m_iStackWildcardLine >= 0 && m_p.m_iStackWildcardType != -1 &&
            WriteWildcardValue(m_p, row[3], lalanne).writeFailed)
            break;

        QString arguments;
        switch (m_p.LoopMode()) {
        case LoopMode::Wavelength: {
            int code = kLoopWavelength;
            const bool twoD = m_p.Method() == model::Method::TwoD;
            if (twoD && m_p.m_bOrderX && !m_p.m_bOrderY)
                code = kLoopTruncationX;
            else if (twoD && m_p.m_bOrderY && !m_p.m_bOrderX)
                code = kLoopTruncationY;
            arguments = FloatArguments(wavelength, code, 0);
            break;
        }
        case LoopMode::Truncation:
            arguments = FloatArguments(row[1], kLoopTruncation, 0);
            break;
        case LoopMode::PolarAngle:
            arguments = FloatArguments(row[2], kLoopAngle, 0);
            break;
        case LoopMode::Wildcard:
            arguments = FloatArguments(row[3], kLoopWildcard, 0);
            break;
        default:
            arguments = FloatArguments(row[4], kLoopAzimuth, 0);
            break;
        }
        const int percent = ClampPercent(double(i * 100 / rows));
        if (!RunStep(percent, arguments) || !AfterSuccessfulStep())
            break;
    }
}

void LoopRunner::RunSerialLoop()
{
    const bool lalanne = m_lalanne && m_lalanne->IsApplied();
    const LoopMode mode = m_p.LoopMode();

    if (mode == LoopMode::Truncation) {
        const int start = m_p.m_iRoStart;
        const int end = m_p.m_iRoEnd;
        const int code = TruncationCode(m_p.Method(), m_p.m_bOrderX, m_p.m_bOrderY);
        for (long long n = start; n <= end; n += m_p.m_iRoStep) {
            if (m_ui.StopRequested())
                break;
            const int value = int(n);
            static const char* failure =
                "Truncation could not be replaced in input.ctr during loop ! ";
            const int lowest = -value;
            if ((code == kLoopTruncationX && !ReplaceInput(0, valInt, &lowest, failure)) ||
                (code == kLoopTruncationY && !ReplaceInput(1, valInt, &value, failure)))
                break;
            // Only a step that runs has its value in the project file.
            AppendProjectValue(float(value));
            if (!RunStep(TruncationPercent(value, start, end), IntArguments(value, code, 0)) ||
                !AfterSuccessfulStep())
                break;
        }
        return;
    }

    double start = 0.0, end = 0.0, step = 0.0;
    int line = -1;
    const char* failure = "";
    switch (mode) {
    case LoopMode::Wavelength:
        start = m_p.m_flWStart, end = m_p.m_flWEnd, step = m_p.m_flWStep;
        line = 4;
        failure = "Wavelength could not be replaced in input.ctr during loop ! ";
        break;
    case LoopMode::PolarAngle:
        start = m_p.m_flAStart, end = m_p.m_flAEnd, step = m_p.m_flAStep;
        line = 2;
        failure = "AOI could not be replaced in input.ctr during loop ! ";
        break;
    case LoopMode::Wildcard:
        if (m_p.m_iStackWildcardLine < 0 ||
            (m_p.m_iStackWildcardType != 0 && m_p.m_iStackWildcardType != 2))
            return;
        start = m_p.m_flGStart, end = m_p.m_flGEnd, step = m_p.m_flGStep;
        break;
    case LoopMode::Azimuth:
        start = m_p.m_flAzStart, end = m_p.m_flAzEnd, step = m_p.m_flAzStep;
        line = 3;
        failure = "PHI could not be replaced in input.ctr during loop ! ";
        break;
    default:
        return;
    }

    for (double value = start; value <= end + kLoopMargin; value += step) {
        if (m_ui.StopRequested())
            break;
        const float single = float(value);
        QString arguments;
        if (mode == LoopMode::Wildcard) {
            const WildcardWrite write = WriteWildcardValue(m_p, value, lalanne);
            if (write.writeFailed)
                break;
            arguments = write.arguments;
        } else {
            if (!ReplaceInput(line, valFloat, &single, failure))
                break;
            arguments = FloatArguments(single, LoopModeNumber(mode), 0);
            if (mode == LoopMode::Wavelength && m_p.m_bDyn) {
                // The order range follows the wavelength: the most orders at the start.
                const double share = end == start ? 0.0 : (end - value) / (end - start);
                const int truncation =
                    int(std::floor((m_p.m_iRoPlus - m_p.m_iRoMinus) * share + 0.5)) +
                    m_p.m_iRoMinus;
                arguments = DynArguments(single, 0, truncation);
            }
        }
        // Only a step that runs has its value in the project file.
        AppendProjectValue(single);
        if (!RunStep(LoopPercent(value, start, end), arguments) || !AfterSuccessfulStep())
            break;
    }
}

void LoopRunner::EndBlock(long long startSeconds)
{
    m_ui.ClearStopRequest();
    m_ui.RunEnded(m_p.m_bBatchRunning);

    const QFileInfo result(m_p.m_pathResultFile);
    m_ui.SetResultFileButtons(result.isFile() && result.isReadable());

    m_p.m_strStatus = RunTimeText(QDateTime::currentSecsSinceEpoch() - startSeconds);

    // The parts of a parallel run become one result file and one "energy_error.txt".
    if (m_p.m_bParallelLoop) {
        int fileOutput = 0;
        CTextFile out(m_p.m_pathOutCtrFile, CTextFile::modeRead);
        out.ReadValue(0, valLogical, &fileOutput);
        int iout = -1;
        out.ReadValue(1, valInt, &iout);
        if (fileOutput == 1)
            MergeParallelParts(m_p.m_pathResultFile, m_p.m_pathWorkDir, m_parallelSteps,
                               iout >= 0, m_ui);
    }

    if (m_lalanne)
        m_lalanne->Undo();

    // The backup goes only when the input file is whole again.
    const QString backup = BackupPath();
    QByteArray bytes;
    QString why;
    if (platform::ReadRegularFile(backup, &bytes)) {
        if (platform::WriteFileAtomically(m_p.m_pathInputFile, bytes, &why))
            QFile::remove(backup);
        else
            model::ShowError(QStringLiteral("The input file\n") + m_p.m_pathInputFile +
                             QStringLiteral("\ncould not be given back as it was before the run: ") +
                             why + QStringLiteral("\nIts lines from before the run are kept in\n") +
                             backup);
    }
}

}  // namespace board
