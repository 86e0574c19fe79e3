#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "support/RunFixture.h"
#include "board/files/LalanneChange.h"
#include "board/output/OutputControl.h"
#include "board/runs/AppendDuringRun.h"
#include "board/runs/CalculationStart.h"
#include "support/DiskFaults.h"
#include "support/MessageRecorder.h"
#include "support/OtherBoardRun.h"
#include "platform/Settings.h"

using namespace support;

namespace {

void Start(RunFixture& f)
{
    board::StartCalculation(f.p, f.ui, [&f] { return f.WriteInput(); });
}

}  // namespace

TEST(StartCalculation, NanometresGoToTheInputFileAsMicrons)
{
    RunFixture f;
    f.p.m_bNm = TRUE;
    f.p.m_flWavelength = 400;
    f.p.m_flWStart = 400, f.p.m_flWEnd = 500, f.p.m_flWStep = 50;
    Start(f);
    const auto calls = f.install.calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].arguments.join(' '), "0.400000 0 0");
    EXPECT_EQ(calls[2].inputValues.value(4), "0.500000");
    EXPECT_TRUE(ReadAll(f.p.m_pathInputFile).contains("\n0.400000             // lambda"));
    EXPECT_DOUBLE_EQ(f.p.m_flWavelength, 400);
    EXPECT_DOUBLE_EQ(f.p.m_flWStep, 50);
    EXPECT_EQ(f.ui.starting, 1);
    EXPECT_EQ(f.ui.ended, 1);
    EXPECT_EQ(f.ui.progressBarHidden, 1);
    EXPECT_EQ(f.ui.energyShow, 1);
    EXPECT_TRUE(QFile::exists(f.install.dir() + "/energy_error.txt"));
}

TEST(StartCalculation, AngleLoopSetsTheSingleAngle)
{
    RunFixture f;
    f.p.SetLoopMode(board::LoopMode::PolarAngle);
    f.p.m_flAStart = 10, f.p.m_flAEnd = 10;
    Start(f);
    EXPECT_DOUBLE_EQ(f.p.m_flTheta, 10);
    EXPECT_EQ(f.install.calls().size(), 1);
}

TEST(StartCalculation, FileOutputOffCreatesNoEnergyErrorFile)
{
    RunFixture f;
    QByteArray out = OutCtrBytes(f.p.m_pathResultFile, -4);
    out.replace(0, 3, ".f.");
    WriteAll(f.p.m_pathOutCtrFile, out);
    f.p.m_flWEnd = 0.2;
    Start(f);
    EXPECT_FALSE(QFile::exists(f.install.dir() + "/energy_error.txt"));
    EXPECT_EQ(f.ui.energyShow, 0);
}

TEST(StartCalculation, ProjectExtensionRefusedAndLalanneUndone)
{
    RunFixture f;
    support::MessageRecorder rec;
    const QByteArray stack = "'2D_Stack_n'\n0.5 // x\n0.5 // y\n90.0 // zeta\n";
    WriteAll(f.p.m_pathGitterFile, stack);
    f.p.SetMethod(model::Method::TwoD);
    f.p.m_bLa = TRUE;
    WriteAll(f.p.m_pathOutCtrFile,
             OutCtrBytes(f.p.m_pathResultFile, -4, f.install.dir() + "/run.TPR"));
    WriteAll(f.p.m_pathInputFile, "the user's input\n");
    Start(f);
    // The refusal names the file, its line and the way out, before anything is written.
    EXPECT_EQ(rec.texts(),
              QStringList({"Talven Project File must have extension .tpr\n\nLine 17 of the "
                           "output-control file\n" + f.p.m_pathOutCtrFile +
                           "\nnames the project file \"" + f.install.dir() +
                           "/run.TPR\". Give it a name ending in \".tpr\" in the output "
                           "editor (\"Edit\"), or untick \"Project File\" there. Nothing was "
                           "started."}));
    EXPECT_TRUE(f.install.calls().isEmpty());
    EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), stack);
    EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
    EXPECT_FALSE(QFile::exists(f.install.dir() + "/energy_error.txt"));
    EXPECT_EQ(f.ui.starting, 0);
}

TEST(StartCalculation, LalanneOnlyFor2DWithoutSym)
{
    using model::Method;
    struct Case {
        Method method;
        BOOL sym;
        const char* header;
    };
    for (const Case& c : {Case{Method::Classic1D, FALSE, "1D_Stack"},
                          Case{Method::TwoD, TRUE, "2D_Stack_n"},
                          Case{Method::TwoD, FALSE, "2D_Stack_l"}}) {
        RunFixture f;
        const QByteArray stack =
            "'" + QByteArray(c.method == Method::TwoD ? "2D_Stack_n" : "1D_Stack") +
            "'\n0.5 // x\n0.5 // y\n90.0 // zeta\n";
        WriteAll(f.p.m_pathGitterFile, stack);
        f.p.SetMethod(c.method);
        f.p.m_bLa = TRUE;
        f.p.m_bSym = c.sym;
        f.p.m_flWEnd = 0.2;
        Start(f);
        ASSERT_EQ(f.install.calls().size(), 1);
        EXPECT_EQ(f.install.calls()[0].stackHeader, c.header);
        EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), stack);
    }
}

// A wildcard loop writes its values during a Lalanne run, so the end takes the change back
// line by line: the first line comes back as the file had it. A stack of the older 2D layout
// ("2D_Stack", no zeta line) given the newer kind would have its body read wrongly by the
// board and the solvers from then on.
TEST(StartCalculation, AfterALalanneWildcardLoopTheStackKeepsItsOwnFirstLine)
{
    for (const QByteArray& header :
         {QByteArray("'2D_Stack'"), QByteArray("'2D_Stack'           // older layout"),
          QByteArray("'2D_Stack_n'          // my grating")}) {
        SCOPED_TRACE(header.toStdString());
        RunFixture f;
        support::MessageRecorder rec;
        const QByteArray body = "0.500000 // x\n0.500000 // y\n0 // layers\n0.100000 // h$\n";
        WriteAll(f.p.m_pathGitterFile, header + "\n" + body);
        f.p.SetMethod(model::Method::TwoD);
        f.p.m_bLa = TRUE;
        f.p.SetLoopMode(board::LoopMode::Wildcard);
        f.p.m_iStackWildcardLine = 4;
        f.p.m_iStackWildcardType = 2;
        f.p.m_flGStart = 0.2, f.p.m_flGEnd = 0.3, f.p.m_flGStep = 0.1;
        Start(f);
        ASSERT_EQ(f.install.calls().size(), 2);
        EXPECT_EQ(f.install.calls()[1].stackHeader, "2D_Stack_l");
        EXPECT_EQ(ReadAll(f.p.m_pathGitterFile),
                  header + "\n" + QByteArray(body).replace("0.100000", "0.300000"));
        EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
    }
}

// A board killed during a Lalanne run leaves the stack in its Lalanne form. The next start
// gives the plain stack back first: a run with "La" makes the change once, a run without it
// runs the plain stack, and neither is refused nor reads the factor as the period.
TEST(StartCalculation, AStackLeftInItsLalanneFormByAKilledRunIsGivenBack)
{
    const QByteArray newer = "'2D_Stack_n'\n0.5 // x\n0.5 // y\n90.0 // zeta\n0.100000 // depth$\n";
    // The older layout has no zeta line; its first line comes back as it was.
    const QByteArray older = "'2D_Stack'      // old\n0.5 // x\n0.5 // y\n0 // layers\n"
                             "0.100000 // depth$\n";
    struct Case {
        BOOL la;
        const char* header;  // what the solver reads
        QByteArray plain;
    };
    for (const Case& c : {Case{TRUE, "2D_Stack_l", newer}, Case{FALSE, "2D_Stack_n", newer},
                          Case{TRUE, "2D_Stack_l", older}, Case{FALSE, "2D_Stack", older}}) {
        SCOPED_TRACE(c.header);
        const QByteArray& plain = c.plain;
        RunFixture f;
        WriteAll(f.p.m_pathGitterFile, plain);
        const int died = support::RunInChild([&] {
            board::LalanneChange change;
            if (!change.Apply(f.p.m_pathGitterFile, 0.25f))
                return 1;
            raise(SIGKILL);
            return 2;
        });
        ASSERT_EQ(died, 128 + SIGKILL);
        ASSERT_TRUE(ReadAll(f.p.m_pathGitterFile).startsWith("'2D_Stack_l'\n0.250000"));
        platform::SyncProfile();  // the settings as the next board reads them
        support::MessageRecorder rec;
        f.p.SetMethod(model::Method::TwoD);
        f.p.m_bLa = c.la;
        f.p.m_flWEnd = 0.2;
        Start(f);
        EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
        ASSERT_EQ(f.install.calls().size(), 1);
        EXPECT_EQ(f.install.calls()[0].stackHeader, c.header);
        EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), plain);
    }
}

// Two boards, one stack: while a run of another board holds the stack (it has put it in its
// Lalanne form), a Start here, with "La" or without, is refused with one message naming the
// file; nothing is written and the other run's form stays. Once that run has ended and given
// the stack back, Start runs. The older layout and the newer.
TEST(StartCalculation, AStackAnotherBoardsRunHoldsIsNotStartedOnUntilThatRunEnds)
{
    const QByteArray newer = "'2D_Stack_n'\n2.0 // x\n1.0 // y\n90.0 // zeta\n0 // layers\n";
    const QByteArray older = "'2D_Stack'\n2.0 // x\n1.0 // y\n0 // layers\n";
    for (const QByteArray& plain : {older, newer}) {
        SCOPED_TRACE(plain.left(12).toStdString());
        RunFixture f;
        const QString stack = f.p.m_pathGitterFile;
        WriteAll(stack, plain);
        support::OtherBoardsLalanneRun otherBoard(stack);
        ASSERT_TRUE(otherBoard.ok());
        const QByteArray during = ReadAll(stack);
        ASSERT_TRUE(during.startsWith("'2D_Stack_l'\n0.500000"));
        const QByteArray input = ReadAll(f.p.m_pathInputFile);
        f.p.SetMethod(model::Method::TwoD);
        f.p.m_flWEnd = 0.2;
        for (const BOOL la : {TRUE, FALSE}) {
            support::MessageRecorder rec;
            f.p.m_bLa = la;
            Start(f);
            EXPECT_TRUE(f.install.calls().isEmpty());
            ASSERT_EQ(rec.texts().size(), 1);
            EXPECT_TRUE(rec.texts()[0].startsWith(stack + "\n")) << rec.texts()[0].toStdString();
            EXPECT_TRUE(rec.texts()[0].contains("calculation of another board uses"));
            EXPECT_EQ(ReadAll(stack), during);
            EXPECT_EQ(ReadAll(f.p.m_pathInputFile), input);
        }
        otherBoard.End();
        ASSERT_EQ(ReadAll(stack), plain);
        platform::SyncProfile();
        // This board's run holds the stack in its turn, and lets it go at its end.
        support::MessageRecorder rec;
        f.p.m_bLa = TRUE;
        f.p.m_flWEnd = 0.22;  // two steps: the progress shown during the second
        bool heldDuring = false;
        f.ui.onProgress = [&] { heldDuring = heldDuring || support::HeldForAnotherProcess(stack); };
        Start(f);
        EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
        ASSERT_EQ(f.install.calls().size(), 2);
        EXPECT_EQ(f.install.calls()[1].stackHeader, "2D_Stack_l");
        EXPECT_EQ(ReadAll(stack), plain);
        EXPECT_TRUE(heldDuring);
        EXPECT_FALSE(support::HeldForAnotherProcess(stack));
    }
}

// A killed run's notes are found whatever path reaches its files: the next Start through a
// linked folder (as through a bind mount), or by a path holding a TAB, gives back the stack
// with its own first line (the older layout stays one, not the newer) and "New File" of the
// output-control file before its run, so its rows do not go below the killed run's; the notes
// go.
TEST(StartCalculation, AKilledRunsNotesAreFoundByAnyPathToItsFiles)
{
    const QByteArray older = "'2D_Stack'      // old\n2.0 // x\n1.0 // y\n0 // layers\n";
    for (const QString& folder : {QString("linked"), QString("tab\tfolder")}) {
        SCOPED_TRACE(folder.toStdString());
        RunFixture f;
        const QString real = f.install.path(folder);
        QDir().mkpath(real);
        const QString stack = real + "/grating.tst";
        const QString outCtr = real + "/output.ctr";
        WriteAll(stack, older);
        WriteAll(outCtr, OutCtrBytes(f.p.m_pathResultFile, -4));
        const int died = support::RunInChild([&] {
            board::LalanneChange change;
            if (!change.Apply(stack, 0.5f))
                return 1;
            board::NoteAppendDuringRun(outCtr, -4);
            if (!ReplaceOutCtrIOut(outCtr, 4))
                return 1;
            raise(SIGKILL);
            return 2;
        });
        ASSERT_EQ(died, 128 + SIGKILL);
        platform::SyncProfile();
        const QString seen = folder == "linked" ? f.install.path("Mounted") : real;
        if (folder == "linked") {
            ASSERT_TRUE(QFile::link(real, seen));
        }
        f.p.m_pathGitterFile = seen + "/grating.tst";
        f.p.m_pathOutCtrFile = seen + "/output.ctr";
        f.WriteCtr();
        WriteAll(f.p.m_pathResultFile, "the killed run's rows\n");
        support::MessageRecorder rec;
        f.p.SetMethod(model::Method::TwoD);
        f.p.m_bLa = FALSE;
        f.p.m_flWEnd = 0.2;
        Start(f);
        EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
        ASSERT_EQ(f.install.calls().size(), 1);
        EXPECT_EQ(f.install.calls()[0].stackHeader, "2D_Stack");
        EXPECT_EQ(ReadAll(stack), older);
        EXPECT_EQ(ReadOutCtrInt(outCtr, 1), -4);
        EXPECT_EQ(board::AppendNoteOf(f.p.m_pathOutCtrFile), QString());
        EXPECT_TRUE(platform::FileNotes("LalanneDuringRun").isEmpty());
    }
}

// A run that writes a project file, then the project extracted without a solver.
TEST(StartCalculation, ProjectRunThenExtraction)
{
    RunFixture f;
    support::MessageRecorder rec;
    const QString tpr = f.install.dir() + "/Results/run.tpr";
    WriteAll(f.p.m_pathOutCtrFile, OutCtrBytes(f.p.m_pathResultFile, -4, tpr, 0, 0, 0));
    f.p.m_flWEnd = 0.24;
    Start(f);
    ASSERT_EQ(f.install.calls().size(), 3);
    const QList<QByteArray> lines = ReadAll(tpr).split('\n');
    const int results = lines.indexOf("'Results'");
    ASSERT_GT(results, 0);
    EXPECT_EQ(lines[results + 1], "'Wavelength Loop'");
    EXPECT_EQ(lines[results + 2], "0.200000");

    // Now the project is the active file: "Extract Results".
    f.p.m_pathGitterFile = tpr;
    f.p.m_bProjectMode = TRUE;
    f.WriteCtr();
    Start(f);
    EXPECT_EQ(f.install.calls().size(), 3);  // no solver ran
    EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(f.p.m_strStatus, "The results have been extracted from the project file !");
    const QList<QByteArray> result = ReadAll(f.p.m_pathResultFile).split('\n');
    ASSERT_EQ(result.size(), 9);  // two header lines, three row pairs, empty tail
    EXPECT_TRUE(result[3].startsWith("0.200000\t"));
    EXPECT_TRUE(result[7].startsWith("0.240000\t"));
}

TEST(StartCalculation, AProjectHeadThatCannotBeWrittenStopsTheStart)
{
    RunFixture f;
    support::MessageRecorder rec;
    const QString tpr = f.install.dir() + "/no/such/run.tpr";
    WriteAll(f.p.m_pathOutCtrFile, OutCtrBytes(f.p.m_pathResultFile, -4, tpr, 0, 0, 0));
    Start(f);
    EXPECT_EQ(f.install.calls().size(), 0);
    EXPECT_EQ(f.ui.aborted, 1);
    EXPECT_EQ(rec.texts(), QStringList({"Write Error: could not write\n" + tpr +
                                        "\nThe folder does not exist."}));
}

TEST(StartCalculation, ALalanneChangeThatCannotBeWrittenStopsTheStart)
{
    RunFixture f;
    // A stack file longer than the file-size limit: its rewrite fails, the input file's not.
    QByteArray stack = "'2D_Stack_n'\n0.5 // x\n0.5 // y\n90.0 // zeta\n";
    while (stack.size() < 2000)
        stack += "0                    // Number of layers, padded\n";
    WriteAll(f.p.m_pathGitterFile, stack);
    f.p.SetMethod(model::Method::TwoD);
    f.p.m_bLa = TRUE;
    const int code = support::RunWithFileSizeLimit(1000, [&] {
        support::MessageRecorder rec;
        Start(f);
        if (!f.install.calls().isEmpty())
            return 10;
        return rec.texts() == QStringList({"Write Error: could not write\n" +
                                           f.p.m_pathGitterFile +
                                           "\nThe file is larger than this disk or process "
                                           "may write."})
                   ? 0
                   : 11;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), stack);

    // A stack file that is gone is said so, and nothing runs either.
    QFile::remove(f.p.m_pathGitterFile);
    support::MessageRecorder rec;
    Start(f);
    EXPECT_TRUE(f.install.calls().isEmpty());
    EXPECT_EQ(rec.texts(), QStringList({"File not found: " + f.p.m_pathGitterFile}));
}

// A solver given a stack of another kind computes nonsense: the kind must fit the method
// before the input file, the stack file or anything else is written.
TEST(StartCalculation, AStackOfAnotherKindIsRefusedBeforeAnythingIsWritten)
{
    using model::Method;
    struct Case {
        const char* kind;
        Method method;
        bool runs;
        const char* name;  // the method as the message names it
    } cases[] = {
        {"1D_Stack", Method::Classic1D, true, ""},
        {"1D_Stack", Method::Conical1D, true, ""},  // the conical solver reads 1D stacks
        {"1C_Stack", Method::CMethod1D, true, ""},
        {"2D_Stack_n", Method::TwoD, true, ""},
        {"1D_Stack", Method::TwoD, false, "2D"},
        {"1D_Stack", Method::CMethod1D, false, "1D C-Method"},
        {"1C_Stack", Method::Classic1D, false, "1D Classic"},
        {"2D_Stack_n", Method::Conical1D, false, "1D Conical"},
        {"1D_Stack_Sequence", Method::Classic1D, false, "1D Classic"},
        // Left in its Lalanne form: a factor line too many.
        {"2D_Stack_l", Method::TwoD, false, "2D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(model::MethodNumber(c.method)));
        RunFixture f;
        support::MessageRecorder rec;
        const QByteArray stack = "'" + QByteArray(c.kind) + "'\n0.5 // x\n0.100000 // depth$\n";
        WriteAll(f.p.m_pathGitterFile, stack);
        WriteAll(f.p.m_pathInputFile, "the user's input\n");
        f.p.SetMethod(c.method);
        f.p.m_bLa = TRUE;
        f.p.m_iStackWildcardLine = 2;
        f.p.m_iStackWildcardType = 2;
        f.p.m_flWEnd = 0.2;
        Start(f);
        if (c.runs) {
            EXPECT_EQ(f.install.calls().size(), 1);
            EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
            continue;
        }
        EXPECT_TRUE(f.install.calls().isEmpty());
        ASSERT_EQ(rec.texts().size(), 1);
        const QString text = rec.texts()[0];
        EXPECT_TRUE(text.contains(f.p.m_pathGitterFile)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\" file").arg(c.kind))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("method \"%1\"").arg(c.name))) << text.toStdString();
        EXPECT_EQ(rec.messages()[0].caption, "Error");
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
        EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), stack);
        EXPECT_EQ(f.ui.starting, 0);
    }

    // No stack file at all: said so, and nothing runs.
    RunFixture f;
    support::MessageRecorder rec;
    f.p.m_pathGitterFile = "not load";
    Start(f);
    EXPECT_TRUE(f.install.calls().isEmpty());
    EXPECT_EQ(rec.texts(), QStringList({"No stack file is loaded: choose one under \"Stack\" with "
                                        "\"Select\" or \"New\"."}));
}

// A flexi loop with no loop file named says so, on every Start, before the input file is
// touched, rather than reporting a file of no name and then a file that is no loop file.
TEST(StartCalculation, AFlexiLoopWithoutALoopFileIsRefusedBeforeAnythingIsWritten)
{
    RunFixture f;
    support::MessageRecorder rec;
    WriteAll(f.p.m_pathInputFile, "the user's input\n");
    f.p.m_bFlexiLoop = TRUE;
    f.p.m_pathLoopFile.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        rec.clear();
        Start(f);
        EXPECT_EQ(rec.texts(), QStringList({"No loop file is selected: choose one with \"Load\"."}));
    }
    EXPECT_TRUE(f.install.calls().isEmpty());
    EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
    EXPECT_EQ(f.ui.starting, 0);
}

// The output-control file tells the solver what to write and Start what to prepare: one that
// does not read as such stops the Start with one message naming the file and what is wrong,
// before the input file, the stack or the status changes and before any solver runs.
TEST(StartCalculation, AnOutputControlFileThatDoesNotReadStopsTheStart)
{
    RunFixture probe;
    const QByteArray good = OutCtrBytes(probe.p.m_pathResultFile, -4);
    QList<QByteArray> lines = good.split('\n');
    const QByteArray firstThree = lines.mid(0, 3).join('\n') + '\n';
    QByteArray noProjectFlag = good;
    noProjectFlag.replace(".f.                  // project file", "no                   // project file");
    const QString tail = "\n\nNothing was started. The output editor (\"Edit\") writes the file "
                         "anew with OK.";
    const struct {
        const char* what;
        QByteArray bytes;  // null: the Output folder is gone
        QString why;       // after "Read Error\n" and the path; empty: the file is not found
    } cases[] = {
        {"one line of garbage", "ÿ garbage all over\n",
         "Line 1 (lfout) does not hold .t. or .f.: ÿ garbage all over"},
        {"cut after three lines", firstThree,
         "The file ends after line 3; an output-control file has 15 lines, and 17 when it asks "
         "for a project file."},
        {"empty", "",
         "The file is empty; an output-control file has 15 lines, and 17 when it asks for a "
         "project file."},
        {"no project flag", noProjectFlag,
         "Line 16 (project file) does not hold .t. or .f.: no                   // project file"},
        {"folder removed", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunFixture f;
        support::MessageRecorder rec;
        const QString out = f.p.m_pathOutCtrFile;
        if (c.bytes.isNull())
            ASSERT_TRUE(QDir(QFileInfo(out).path()).removeRecursively());
        else
            WriteAll(out, c.bytes);
        WriteAll(f.p.m_pathInputFile, "the user's input\n");
        const QByteArray stack = ReadAll(f.p.m_pathGitterFile);
        Start(f);
        EXPECT_EQ(rec.texts(), QStringList({c.why.isEmpty() ? "File not found: " + out
                                                            : "Read Error\n" + out + "\n" +
                                                                  c.why + tail}));
        EXPECT_TRUE(f.install.calls().isEmpty());
        EXPECT_EQ(f.ui.starting, 0);
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
        EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), stack);
        if (!c.bytes.isNull()) {
            EXPECT_EQ(ReadAll(out), c.bytes);
        }
    }
}

// The solvers read their files as they stand, while the board reads past a byte-order mark:
// a stack, an output-control file or a file the stack names that begins with one is refused
// at Start, named, with how to save it without the mark; nothing is written and no solver
// runs. CR LF line ends and a Ctrl-Z after the last line are no reason to refuse a file.
TEST(StartCalculation, AFileThatBeginsWithAByteOrderMarkIsNotHandedToASolver)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const auto windows = [](QByteArray bytes) { return bytes.replace("\n", "\r\n") + "\x1A"; };
    const QString markText = "\nbegins with a byte-order mark (as Windows editors save files), "
                             "which the solver programs would read as part of its first "
                             "line.\n\n";
    const QString nothing = " Nothing was started.";
    const QString saveWithout = "Save it without the mark (as UTF-8 without BOM, or ANSI).";
    enum Marked { None, Stack, Out, NamedFile };
    const struct {
        const char* what;
        QList<Marked> marked;
        Marked named;  // the file refused; None: the run goes on
    } cases[] = {
        {"stack", {Stack}, Stack},
        {"output-control file", {Out}, Out},
        {"an n&k file the stack names", {NamedFile}, NamedFile},
        {"all: the stack first", {Stack, Out, NamedFile}, Stack},
        {"CR LF and Ctrl-Z only", {}, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunFixture f;
        support::MessageRecorder rec;
        f.p.m_flWEnd = 0.2;
        const auto mark = [&](Marked m) { return c.marked.contains(m) ? bom : QByteArray(); };
        // The substrate's index comes from an n&k file, named relative to the solvers' folder.
        const QString nk = f.install.path("NKData/glass.nk");
        const QByteArray stack =
            mark(Stack) + windows(QByteArray(Stack1DBytes())
                                      .replace("0\n(1.500000,0.000000)\n",
                                               "1\n'NKData/glass.nk'    // Refraction Index File\n"));
        const QByteArray out = mark(Out) + windows(OutCtrBytes(f.p.m_pathResultFile, -4));
        const QByteArray nkBytes = mark(NamedFile) + windows("0.5 1.5 0.0\n0.6 1.5 0.0\n");
        WriteAll(f.p.m_pathGitterFile, stack);
        WriteAll(f.p.m_pathOutCtrFile, out);
        WriteAll(nk, nkBytes);
        WriteAll(f.p.m_pathInputFile, "the user's input\n");
        Start(f);
        EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), stack);
        EXPECT_EQ(ReadAll(nk), nkBytes);
        if (c.named == None) {
            EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
            ASSERT_EQ(f.install.calls().size(), 1);
            EXPECT_EQ(f.install.calls()[0].stackHeader, "1D_Stack");
            continue;
        }
        const QString stackFile = f.p.m_pathGitterFile;
        const QString text =
            c.named == Stack
                ? "The stack file\n" + stackFile + markText +
                      "Open it with \"Edit\" and confirm with OK: the stack editor writes it "
                      "without the mark."
            : c.named == Out
                ? "The output-control file\n" + f.p.m_pathOutCtrFile + markText + saveWithout
                : "The file\n" + nk + "\nnamed in the stack file\n" + stackFile + markText +
                      saveWithout;
        EXPECT_EQ(rec.texts(), QStringList({text + nothing}));
        EXPECT_TRUE(f.install.calls().isEmpty());
        EXPECT_EQ(f.ui.starting, 0);
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
        EXPECT_EQ(ReadAll(f.p.m_pathOutCtrFile), out);
    }
}

// A solver takes a file name as the bytes its file holds, while the board opens the name's
// text in UTF-8: a name saved on Windows in its code page ("gl\xE4s.nk" for "gläs.nk") is
// refused at Start when the two spellings would not name one file: in the stack when the
// UTF-8 spelling names a file its bytes do not (none, or another); in the output-control file
// for every file the solver is to write. The message names the file holding the name and how
// to write it in UTF-8; nothing is written and no solver runs. Spellings that name one file,
// and names the board can open no file by, run as before.
TEST(StartCalculation, ANameInACodePageThatNamesAnotherFileForTheSolverIsRefused)
{
    const QString nkText = QStringLiteral(u"NKData/gl\u00E4s.nk");
    enum NkFile { NoFile, Utf8Only, CodePageOnly, HardLink, TwoFiles };
    enum Refusal { Runs, NoFileForTheSolver, AnotherFileForTheSolver, ResultName, MatrixName };
    const struct {
        const char* what;
        QByteArray nkName;  // as the stack holds it
        NkFile files;
        QByteArray outReplace[4];  // changes to the output-control file's bytes: before, after
        Refusal refusal;
    } cases[] = {
        {"all in UTF-8", "NKData/gl\xC3\xA4s.nk", Utf8Only, {}, Runs},
        {"both spellings, one file", "NKData/gl\xE4s.nk", HardLink, {}, Runs},
        {"the UTF-8 spelling only", "NKData/gl\xE4s.nk", Utf8Only, {}, NoFileForTheSolver},
        {"the code-page spelling only", "NKData/gl\xE4s.nk", CodePageOnly, {}, Runs},
        {"two files", "NKData/gl\xE4s.nk", TwoFiles, {}, AnotherFileForTheSolver},
        {"result name in the code page", "NKData/glass.nk", NoFile,
         {"/Results/test'", "/Results/t\xE4st'"}, ResultName},
        // No result file is written, so its name is no file's.
        {"result name in the code page, no file output", "NKData/glass.nk", NoFile,
         {".t.                  // lfout", ".f.                  // lfout", "/Results/test'",
          "/Results/t\xE4st'"},
         Runs},
        {"matrix name in the code page", "NKData/glass.nk", NoFile,
         {"'0'                  // fname_rte", "'m\xE4t'                // fname_rte"}, MatrixName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunFixture f;
        support::MessageRecorder rec;
        f.p.m_flWEnd = 0.2;
        QByteArray outBytes = OutCtrBytes(f.p.m_pathResultFile, -4);
        for (int i = 0; i < 4 && !c.outReplace[i].isEmpty(); i += 2)
            outBytes.replace(c.outReplace[i], c.outReplace[i + 1]);
        WriteAll(f.p.m_pathOutCtrFile, outBytes);
        const QByteArray stack = QByteArray(Stack1DBytes()).replace(
            "0\n(1.500000,0.000000)\n", "1\n'" + c.nkName + "'    // Refraction Index File\n");
        WriteAll(f.p.m_pathGitterFile, stack);
        WriteAll(f.p.m_pathInputFile, "the user's input\n");
        const QString utf8 = f.install.path(nkText);
        const QByteArray utf8Native = QFile::encodeName(utf8);
        const QByteArray codePage = QFile::encodeName(f.install.dir()) + "/NKData/gl\xE4s.nk";
        const QByteArray nk = "0.5 1.5 0.0\n0.6 1.5 0.0\n";
        if (c.files == Utf8Only || c.files == HardLink || c.files == TwoFiles)
            WriteAll(utf8, nk);
        if (c.files == HardLink) {
            ASSERT_EQ(::link(utf8Native.constData(), codePage.constData()), 0);
        }
        if (c.files == CodePageOnly || c.files == TwoFiles) {
            std::FILE* file = std::fopen(codePage.constData(), "wb");
            ASSERT_NE(file, nullptr);
            std::fputs("0.5 1.7 0.0\n", file);
            std::fclose(file);
        }

        Start(f);
        // A file no QString names is not removed with the installation folder.
        ::unlink(codePage.constData());
        EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), stack);
        EXPECT_EQ(ReadAll(f.p.m_pathOutCtrFile), outBytes);
        if (c.refusal == Runs) {
            EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
            ASSERT_EQ(f.install.calls().size(), 1);
            EXPECT_EQ(f.install.calls()[0].stackHeader, "1D_Stack");
            continue;
        }
        const QString inStack = "in the stack file\n" + f.p.m_pathGitterFile +
                                "\nis held in a Windows code page, not in UTF-8: the board opens\n" +
                                utf8;
        const QString retype = "\n\nRetype the name in the stack editor (\"Edit\"): a typed name "
                               "is saved in UTF-8.";
        const QString inOut = "in the output-control file\n" + f.p.m_pathOutCtrFile +
                              "\nis held in a Windows code page, not in UTF-8: the solver "
                              "programs would write the ";
        const QString underAnother =
            " under another name than the one the board shows and opens.\n\n";
        const QString text =
            c.refusal == NoFileForTheSolver
                ? "The name\n" + nkText + "\n" + inStack +
                      "\nwhile the solver programs would find no file by that name." + retype
            : c.refusal == AnotherFileForTheSolver
                ? "The name\n" + nkText + "\n" + inStack +
                      "\nwhile the solver programs would open another file by that name." + retype
            : c.refusal == ResultName
                ? "The name\n" + f.install.path(QStringLiteral(u"Results/t\u00E4st")) + "\n" +
                      inOut + "result file" + underAnother +
                      "Choose the result file with \"...\" beside \"Save Result in:\", or press "
                      "OK in the output editor (\"Start Output Editor\"): both write the names "
                      "in UTF-8."
                : "The name\n" + QStringLiteral(u"m\u00E4t") + "\n" + inOut + "R-matrix TE file" +
                      underAnother +
                      "Press OK in the output editor (\"Start Output Editor\"): it writes the "
                      "names in UTF-8.";
        EXPECT_EQ(rec.texts(), QStringList({text + " Nothing was started."}));
        EXPECT_TRUE(f.install.calls().isEmpty());
        EXPECT_EQ(f.ui.starting, 0);
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
    }
}

namespace {

// The output-control file of the fixture with line 3 (the result name) as given.
QByteArray WithResultLine(const RunFixture& f, const QByteArray& line)
{
    QList<QByteArray> lines = OutCtrBytes(f.p.m_pathResultFile, -4).split('\n');
    lines[3] = line;
    return lines.join('\n');
}

const QString kOutCtrTail = "\n\nNothing was started. The output editor (\"Edit\") writes the file "
                            "anew with OK.";

}  // namespace

// A result line that names a folder, or a file in a folder that does not exist, would have the
// solver write nothing at all (and an unquoted one is cut at its first "/"): Start and "Extract
// Results" refuse it as "Save Result in:" does, naming the output-control file's line, and
// nothing is written or run.
TEST(StartCalculation, AResultLineThatNamesNoFileIsRefusedByStartAndByTheExtraction)
{
    const auto fault = [](const QString& name, const QString& out, const char* why) {
        return "No valid path in \"Save Result in:\":\n" + name + "\n" + why +
               "\n\nLine 4 of the output-control file\n" + out +
               "\nnames it as the result file. Choose the result file with \"...\" beside "
               "\"Save Result in:\". Nothing was started.";
    };
    for (const bool extraction : {false, true}) {
        RunFixture probe;
        const QString dir = probe.install.dir();
        const struct {
            QByteArray line;
            QString message;
        } cases[] = {
            {"'" + (dir + "/Results").toUtf8() + "'",
             fault(dir + "/Results", probe.p.m_pathOutCtrFile, "It is a folder, not a file.")},
            {"'" + (dir + "/Results/").toUtf8() + "'",
             fault(dir + "/Results/", probe.p.m_pathOutCtrFile, "It is a folder, not a file.")},
            {"'" + (dir + "/nodir/r").toUtf8() + "'",
             fault(dir + "/nodir/r", probe.p.m_pathOutCtrFile, "Its folder does not exist.")},
            {"Results/test", "Read Error\n" + probe.p.m_pathOutCtrFile +
                                 "\nLine 4 (name of the result file) does not hold a name in "
                                 "single quotes: Results/test" + kOutCtrTail},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line.toStdString() + (extraction ? " extraction" : " start"));
            RunFixture& f = probe;
            support::MessageRecorder rec;
            QFile::remove(dir + "/energy_error.txt");
            WriteAll(f.p.m_pathOutCtrFile, WithResultLine(f, c.line));
            WriteAll(f.p.m_pathInputFile, "the user's input\n");
            if (extraction) {
                f.p.m_pathGitterFile = dir + "/Results/run.tpr";
                WriteAll(f.p.m_pathGitterFile, "0\n'input'\n0\n");
                f.p.m_bProjectMode = TRUE;
            }
            Start(f);
            EXPECT_EQ(rec.texts(), QStringList({c.message}));
            EXPECT_TRUE(f.install.calls().isEmpty());
            EXPECT_EQ(f.ui.starting, 0);
            EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
            EXPECT_FALSE(QFile::exists(dir + "/energy_error.txt"));
            EXPECT_FALSE(QFileInfo::exists(dir + "/nodir"));
            EXPECT_EQ(QDir(dir + "/Results").entryList(QDir::Files),
                      extraction ? QStringList({"run.tpr"}) : QStringList());
        }
    }
}

// Counted from 0, the project name (line 16) is read only when the project flag (line 15) is
// true, and a missing flag reads as false: files of 16 and 15 lines without a project file
// run as they always did; a file that asks for a project file and names none is refused.
TEST(StartCalculation, AnOutputControlFileWithoutItsProjectLinesRunsWhenItAsksForNoProject)
{
    RunFixture probe;
    const QList<QByteArray> full = OutCtrBytes(probe.p.m_pathResultFile, -4).split('\n');
    QList<QByteArray> asking = full;
    asking[15] = ".t.                  // project file";
    const struct {
        const char* what;
        QByteArray bytes;
        bool runs;
    } cases[] = {
        {"16 lines, flag false", full.mid(0, 16).join('\n') + '\n', true},
        {"15 lines", full.mid(0, 15).join('\n') + '\n', true},
        {"16 lines, flag true", asking.mid(0, 16).join('\n') + '\n', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunFixture f;
        support::MessageRecorder rec;
        WriteAll(f.p.m_pathOutCtrFile, c.bytes);
        f.p.m_flWEnd = 0.2;
        Start(f);
        if (c.runs) {
            EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
            EXPECT_EQ(f.install.calls().size(), 1);
            continue;
        }
        EXPECT_EQ(rec.texts(),
                  QStringList({"Read Error\n" + f.p.m_pathOutCtrFile +
                               "\nThe file ends after line 16; an output-control file has 15 "
                               "lines, and 17 when it asks for a project file." + kOutCtrTail}));
        EXPECT_TRUE(f.install.calls().isEmpty());
    }
}

// The lines Start hands on (iout, and the project name when a project file is asked for) are
// checked for their types like the others.
TEST(StartCalculation, AnIoutOrAProjectNameThatDoesNotReadStopsTheStart)
{
    RunFixture probe;
    const QList<QByteArray> full =
        OutCtrBytes(probe.p.m_pathResultFile, -4, probe.install.dir() + "/Results/p.tpr")
            .split('\n');
    QList<QByteArray> badIout = full, badName = full;
    badIout[1] = "new                  // iout";
    badName[16] = "Results/p.tpr";
    const struct {
        QByteArray bytes;
        QString why;
    } cases[] = {
        {badIout.join('\n'), "Line 2 (iout) does not hold a whole number: new                  // iout"},
        {badName.join('\n'), "Line 17 (talven project file name) does not hold a name in single "
                             "quotes: Results/p.tpr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        RunFixture f;
        support::MessageRecorder rec;
        WriteAll(f.p.m_pathOutCtrFile, c.bytes);
        WriteAll(f.p.m_pathInputFile, "the user's input\n");
        Start(f);
        EXPECT_EQ(rec.texts(),
                  QStringList({"Read Error\n" + f.p.m_pathOutCtrFile + "\n" + c.why + kOutCtrTail}));
        EXPECT_TRUE(f.install.calls().isEmpty());
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
    }
}

// "Extract Results" with an output-control file that does not read says what Start says,
// and makes no result file.
TEST(StartCalculation, ExtractionFromADamagedOutputControlFileSaysWhatStartSays)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"garbage", "garbage all over\nand more\n"},
        {"cut", ".t. // lfout\n-4 // iout\n.f. // info\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunFixture f;
        support::MessageRecorder rec;
        f.p.m_pathGitterFile = f.install.dir() + "/Results/run.tpr";
        WriteAll(f.p.m_pathGitterFile, "0\n'input'\n0\n");
        f.p.m_bProjectMode = TRUE;
        WriteAll(f.p.m_pathOutCtrFile, c.bytes);
        Start(f);
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].startsWith("Read Error\n" + f.p.m_pathOutCtrFile + "\n"))
            << rec.texts()[0].toStdString();
        EXPECT_TRUE(rec.texts()[0].endsWith(kOutCtrTail));
        EXPECT_EQ(f.p.m_strStatus, QString());
        EXPECT_EQ(QDir(f.install.dir() + "/Results").entryList(QDir::Files),
                  QStringList({"run.tpr"}));
    }
}
