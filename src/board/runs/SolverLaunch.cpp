/*
 * Runs one solver program and turns the way it ended into the board's reaction. RunSolver resolves
 * the board's solver path with ResolvedSolver, splits the argument text with SolverArguments and
 * shows the percentage through ShowProgressOnce. It then waits for the program and hands the
 * result to SolverFailureText. That text comes from NotStartedText for a program that never
 * started, and otherwise from CrashMessage, which looks the exit code up in kExitCodes. The
 * percentage shown last lives in one file-wide variable that every run shares until
 * ResetLastShownPercent clears it.
 */
#include "board/runs/SolverLaunch.h"

#include <QFileInfo>

#include <cstring>

#include "model/MessageBox.h"
#include "board/runs/SolverPrograms.h"
#include "platform/ProgramRunner.h"
#include "platform/Programs.h"

namespace board {

namespace {

// Percentage passed to the UI last; -1 means none yet, so the first percentage from 0 up is always
// shown.
int g_lastShownPercent = -1;

// Only the texts of codes 14 and 15 carry printf conversions, which ExitCodeText fills in; every
// other text is used as it stands.
struct ExitCodeEntry {
    int code;
    const char* text;
};

// The solvers' own codes. 700 and up cannot arrive on Linux (see ExitCodeText).
constexpr ExitCodeEntry kExitCodes[] = {
    {11, "read error: truncation"},
    {12, "read error: theta_i (input)"},
    {13, "read error: phi_i (input)"},
    {14, "read error: lambda (input), Code %d (%X hex)"},
    {15, "read error: pol_te/tm (input), Code %d (%X hex)"},
    {16, "Error: Imag(n)<0 (input)"},
    {17, "read error n (stack superstrate)"},
    {20, "read error: perd (stack)"},
    {21, "read error: nlayer (stack)"},
    {22, "read error: type (stack)"},
    {26, "Error: Imag(n)<0 (stack)"},
    {27, "read error: n (stack)"},
    {28, "read error: thickness (stack)"},
    {30, "read error: ns (stack/RF)"},
    {31, "xs,ys (stack/RF)"},
    {33, "read error: z0 (stack/RF)"},
    {34, "read error: x0 (stack/RF)"},
    {40, "read error: ieps (stack/RCWA)"},
    {41, "read error: n (stack/RCWA)"},
    {42, "read error: xs (stack/RCWA)"},
    {43, "open error: *.f1d file"},
    {44, "read error: name of *.f1d file (stack/RCWA)"},
    {45, "error: *.f1d file - number of index values does not comply with order, either "
         "increase it or reduce the order"},
    {51, "read error: lfout (outctr)"},
    {52, "read error: i_out (outctr)"},
    {53, "read error: l_info (outctr)"},
    {54, "read error: fname_out (outctr)"},
    {55, "read error: i_eff (outctr)"},
    {56, "read error: i_format (outctr)"},
    {57, "read error: lpercent (outctr)"},
    {58, "read error: nop (outctr)"},
    {59, "read error: fname out_mat (outctr)"},
    {61, "read error: read error: n_read (Polygon Slice)"},
    {62, "read error: read error: other (Polygon Slice)"},
    {65, "gradient slice not yet implemented"},
    {66, "polygonic slicing not yet implemented"},
    {67, "sinus slicing not yet implemented"},
    {68, "sequence processing not yet implemented"},
    {71, "read error: read error: n_read (Fourier Slice)"},
    {72, "read error: read error: other (Fourier Slice)"},
    {80, "read error: name (sequence)"},
    {81, "read error: fak_thick (sequence)"},
    {82, "cannot open sequence file"},
    {83, "read error: number of layers (sequence)"},
    {84, "read error: 2d eps-fill information"},
    {85, "read error: n (2dfill)"},
    {86, "open error: eps-fill file"},
    {87, "read error: eps-fill file"},
    {88, "read error: n (2dfill-file)"},
    {89, "consistency error: eps-fill file"},
    {90, "error during output initialization"},
    {91, "cannot open diffraction matrix"},
    {92, "write error diffraction matrix"},
    {95, "cannot open output file"},
    {96, "write error output file"},
    {100, "cannot open talven.ctr"},
    {101, "read error talven.ctr"},
    {105, "Too many Rayleigh orders in 2D"},
    {111, "cannot open input.ctr file"},
    {112, "cannot open stack file"},
    {113, "cannot open output.ctr file"},
    {150, "Select 1C Stack File !"},
    {151, "Select 1D Stack File !"},
    {152, "Select 2D Stack File !"},
    {199, "Non specified error ocurred"},
    {201, "Check both polarizations for computing ellipsometric parameters"},
    {211, "read error: n (cone 3D)"},
    {212, "read error: other (cone 3D)"},
    {700, "C-method solver can run only one layer (at present)"},
    {701, "C-method solver: n_superstrate and n1 must be identical"},
    {702, "C-method solver: n_substrate and n2 must be identical"},
    {705, "C-method: truncation must be greater than propagative orders"},
};

}  // namespace

QString ExitCodeText(int code)
{
    // A linear scan over distinct codes, so the first match is the only one, and a code the table
    // lacks falls through to an empty string.
    for (const auto& entry : kExitCodes) {
        if (entry.code != code)
            continue;
        QString text = QString::fromLatin1(entry.text);
        // Both conversions get the code itself, so 14 reads "... Code 14 (E hex)".
        if (code == 14 || code == 15)
            text = QString::asprintf(entry.text, code, unsigned(code));
        return text;
    }
    return QString();
}

QString CrashMessage(const QString& solverPath, int code)
{
    // The code appears in decimal and in hex, followed by its table text. For a code the table
    // lacks, such as 137, that text is empty and the message ends in the newline.
    return QString::asprintf("%s:\n\nCrash - Error Code %d (%X hex)\n%s",
                             solverPath.toUtf8().constData(), code, unsigned(code),
                             ExitCodeText(code).toUtf8().constData());
}

QString ResolvedSolver(const QString& solverExe)
{
    // Splits at the last slash, so "/opt/x/TALVEN_1D.exe" gives folder "/opt/x" and name
    // "TALVEN_1D.exe" for platform::ResolveProgram. A path without a slash is returned unchanged
    // and nothing is looked up.
    const int slash = solverExe.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return solverExe;
    return platform::ResolveProgram(solverExe.left(slash), solverExe.mid(slash + 1));
}

bool SolverCanStart(const QString& solverExe)
{
    // Tests the same resolved path that RunSolver starts, so this check and the launch concern one
    // file. A folder, or a file without execute permission, fails it.
    const QFileInfo program(ResolvedSolver(solverExe));
    return program.isFile() && program.isExecutable();
}

QString NotStartedText(const QString& program, const QString& reason)
{
    const QFileInfo info(program);
    if (!info.exists()) {
        // The user installs the solver under any of these names, the board's own (with
        // ".exe") only one of them: the message leads with all of them.
        QStringList names = platform::ProgramCandidates(info.fileName());
        for (QString& name : names)
            name = QLatin1Char('"') + name + QLatin1Char('"');
        // The quoted names "A", "B", "C" become "A", "B" or "C": the last name is taken off, the
        // rest are joined with commas, and " or " joins the two parts. A single name stands alone.
        QString list = names.takeLast();
        if (!names.isEmpty())
            list = names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + list;
        return QStringLiteral("Cannot run: ") + list + QStringLiteral("\n\nNot found in ") +
               info.path() + QStringLiteral(" (names are looked for in any case).");
    }
    QString text = QStringLiteral("Cannot run: ") + program;
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

int LastShownPercent()
{
    return g_lastShownPercent;
}

void ResetLastShownPercent()
{
    g_lastShownPercent = -1;
}

QString SolverFailureText(const QString& program, const platform::ProgramResult& result)
{
    // The outcome is tested before the exit code because, after a start failure or a signal,
    // exitCode is not the solver's own code. Stopped gets a text here too, but RunSolver returns
    // before it asks for one.
    if (result.outcome == platform::ProgramOutcome::FailedToStart)
        return NotStartedText(program, result.errorText);
    if (result.outcome == platform::ProgramOutcome::Stopped)
        return program + QStringLiteral(":\n\nStopped before it ended");
    if (result.outcome == platform::ProgramOutcome::KilledBySignal) {
        // A solver that dies of a signal has no exit code of its own: report it as the
        // shell does (128 + signal) and name the signal.
        const int code = 128 + result.exitCode;
        return CrashMessage(program, code) +
               QString::asprintf("killed by signal %d (%s)", result.exitCode,
                                 strsignal(result.exitCode));
    }
    // Only exit code 1 is success, so an exit code of 0 also gets a crash message.
    if (result.exitCode != kSolverSuccess)
        return CrashMessage(program, result.exitCode);
    return QString();
}

QStringList SolverArguments(const QString& arguments)
{
    // simplified() turns each run of whitespace, tabs and line ends included, into one blank and
    // trims both ends. So " 0.55\t0  3 " gives "0.55", "0", "3", and blank text gives an empty
    // list. Quotes are not understood, so a value holding a blank becomes two arguments.
    return arguments.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void ShowProgressOnce(SolverUi& ui, int percent)
{
    // Skips the UI call when the same percentage arrives again, such as 40 after 40. A different
    // value, or any value after ResetLastShownPercent, is shown and remembered.
    if (percent != g_lastShownPercent) {
        ui.ShowProgress(percent);
        g_lastShownPercent = percent;
    }
}

BOOL RunSolver(const SolverConfig& config, SolverUi& ui, int percent, const QString& arguments)
{
    platform::ProgramStart start;
    start.program = ResolvedSolver(config.solverExe);
    start.arguments = SolverArguments(arguments);
    start.workingFolder = config.workDir;
    start.silent = config.silent;

    // The progress is shown once per change of the percentage, before the wait.
    ShowProgressOnce(ui, percent);

    // Waits here for the program to end or fail to start; the outcome and exit code in the result
    // decide every step below.
    const platform::ProgramResult result = platform::RunProgramAndWait(start);
    // Stopped because the board is closing: the run ends without a word.
    if (result.outcome == platform::ProgramOutcome::Stopped)
        return FALSE;
    const QString failure = SolverFailureText(start.program, result);
    if (failure.isEmpty())
        return TRUE;
    model::ShowError(failure);
    // A solver that could not be started leaves the board as it is.
    if (result.outcome != platform::ProgramOutcome::FailedToStart)
        ui.SolverFailed();
    // A stop and every failure alike return FALSE, so the caller cannot tell them apart by this
    // value.
    return FALSE;
}

}  // namespace board
