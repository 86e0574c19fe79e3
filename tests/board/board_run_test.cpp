// Calculation runs through the control board's window, with the stand-in solver.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <functional>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/BoardWindowTest.h"
#include "support/CaughtSignals.h"
#include "support/FileBytes.h"
#include "support/StandinInstall.h"
#include "board/output/DlgOutput.h"
#include "board/output/OutputControl.h"
#include "board/files/LalanneChange.h"
#include "board/runs/AppendDuringRun.h"
#include "board/window/BoardEnding.h"
#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "platform/ProgramRunner.h"
#include "platform/Settings.h"
#include "model/TextFile.h"
#include "support/AssistiveTool.h"
#include "support/DiskFaults.h"
#include "support/OtherBoardRun.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedFilePicker.h"
#include "support/ModalAnswer.h"
#include "support/RecordingProgram.h"
#include "support/Render.h"

using support::BoardWindowTest;
using support::TempInstall;

using support::ReadAll;
using support::InstallStandinSolvers;
using support::StandinCall;

namespace {

class BoardRun : public BoardWindowTest {
protected:
    void SetUp() override
    {
        InstallStandinSolvers(install.home());
        log = install.path("standin.log");
        qputenv("TALVEN_STANDIN_LOG", log.toLocal8Bit());
        result = install.path("Results/test");
        QByteArray out = ".t.                  // lfout\n-4                   // iout\n"
                         ".f.                  // l_info\n'" + result.toUtf8() +
                         "'\n0\n.t.\n-1\n1\n0\n0\n'0'\n'0'\n'0'\n'0'\n2\n.f.\n'0'\n";
        TempInstall::Write(install.path("Output/output.ctr"), out);
        stack = install.path("Stack/grating.tst");
        TempInstall::Write(stack, "'1D_Stack'\n0.500000             // Grating Periode x in um\n"
                                  "0                    // Number of layers\n");
        board = std::make_unique<CRCWADlg>();
        board->show();
        recorder.clear();
    }
    void TearDown() override
    {
        board.reset();
        support::ClearStandinVariables();
    }

    // Makes the stack file the active file, as choosing it does.
    void UseStack(const QString& file)
    {
        board->m_pathGitterFile = file;
        CTextFile ctr(board->m_pathCtrFile);
        ctr.ReplaceValue(1, valString, &file);
        ctr.Save();
        board->m_bProjectMode = file.endsWith("tpr");
        board->UpdateData(FALSE);
        board->CheckStackType();
        board->UpdateControls();
        board->UpdateData(FALSE);
        board->EnableControl("startButton", true);
        recorder.clear();
    }

    QList<StandinCall> Calls() const { return support::StandinInstall::ReadCalls(log); }

    void ClickStart() { Click("startButton"); }

    QString log, result, stack;
};

}  // namespace

TEST_F(BoardRun, WavelengthLoopThroughStart)
{
    UseStack(stack);
    board->m_flWavelength = 0.55;
    board->UpdateData(FALSE);
    ASSERT_TRUE(board->WriteInputFile());
    const QByteArray input = ReadAll(board->m_pathInputFile);

    ClickStart();

    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 11);
    for (int i = 0; i <= 10; ++i) {
        const QString v = QString::asprintf("%f", 0.2 + 0.02 * i);
        EXPECT_EQ(calls[i].arguments, QStringList({v, "0", "0"}));
        EXPECT_EQ(calls[i].inputValues.value(4), v);
        EXPECT_EQ(calls[i].name, "TALVEN_1D");
        EXPECT_EQ(calls[i].workDir, install.home());
    }
    EXPECT_EQ(ReadAll(board->m_pathInputFile), input);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_TRUE(Visible("startButton"));
    EXPECT_FALSE(Visible("runProgress"));
    EXPECT_FALSE(Visible("progressLabel"));
    EXPECT_FALSE(Enabled("cancelButton"));
    EXPECT_TRUE(Enabled("deleteResultFileButton"));
    EXPECT_TRUE(Enabled("showEnergyErrorButton"));
    EXPECT_TRUE(qobject_cast<QLabel*>(board->Control("statusLabel"))
                    ->text()
                    .startsWith("The computation time of the last run was "));
    EXPECT_FALSE(QFile::exists(install.path("$input.ctr")));
}

// A board killed during a run (SIGKILL, which no handler sees) leaves the backup of the input
// file, the input file with a step's value, and the slicing program's input. A board started
// again in the same installation runs the values it shows, not the leftovers, and ends
// without the backup.
TEST_F(BoardRun, ABoardStartedAfterAKillMidRunRunsAndLeavesNothingBehind)
{
    TempInstall::Write(install.path("$input.ctr"), "5 // iomin: left by the killed run\n");
    TempInstall::Write(install.path("Stack/sliced.se$"), "0.1 // max. Delta Z\n");
    TempInstall::Write(install.path("scratch"), "left\n");
    board = std::make_unique<CRCWADlg>();
    board->show();
    recorder.clear();
    TempInstall::Write(board->m_pathInputFile, "9\n9\n9.0\n9.0\n0.9\n.f.\n.f.\n1.0\n");
    UseStack(stack);
    board->m_flWavelength = 0.55;
    board->UpdateData(FALSE);
    ClickStart();
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 11);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(calls[i].inputValues.value(0), QString::number(board->m_iRoMinus));
        EXPECT_EQ(calls[i].inputValues.value(4), QString::asprintf("%f", 0.2 + 0.02 * i));
    }
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(install.path("$input.ctr")));
    EXPECT_EQ(CTextFile(board->m_pathInputFile, CTextFile::modeRead).GetLineCount(), 8);
}

// A serial run turns "New File" (-4) into "Append" (4) after its first step. While it is in
// place the settings hold a note of it, so that a board killed then is mended by the next one:
// a note of a board that is gone is undone when the file still holds the run's value, and a
// note of a board that runs (a second board, still in its run) is left alone.
TEST_F(BoardRun, AppendLeftByAKilledRunIsUndoneByTheNextBoard)
{
    const QString outCtr = install.path("Output/output.ctr");
    const auto iout = [&] { return ReadOutCtrInt(outCtr, 1).value_or(0); };
    const auto note = [&] { return board::AppendNoteOf(outCtr); };
    UseStack(stack);
    qputenv("TALVEN_STANDIN_DELAY_MS", "300");
    int ioutDuring = 0;
    QString noteDuring;
    // The second step has begun: the first has ended and turned the file to "Append".
    support::WhenTrue afterFirst([&] { return Calls().size() == 2; }, [&] {
        ioutDuring = iout();
        noteDuring = note();
        qobject_cast<QAbstractButton*>(board->Control("cancelButton"))->click();
    });
    ClickStart();
    EXPECT_EQ(ioutDuring, 4);
    EXPECT_TRUE(noteDuring.endsWith("\t-4\t" + outCtr)) << noteDuring.toStdString();
    EXPECT_EQ(iout(), -4);
    EXPECT_EQ(note(), QString());

    // What a kill leaves: the file on "Append" and the note, of a board that is gone or runs.
    QProcess sleeper;
    sleeper.start("/bin/sleep", {"30"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const pid_t gone = [] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }();
    const pid_t secondBoard = ::fork();  // this very program, running
    if (secondBoard == 0) {
        ::pause();
        ::_exit(0);
    }
    const pid_t unreaped = ::fork();  // killed, and its parent has not yet waited for it
    if (unreaped == 0) {
        ::pause();
        ::_exit(0);
    }
    ::kill(unreaped, SIGKILL);
    for (siginfo_t info; ::waitid(P_PID, id_t(unreaped), &info, WEXITED | WNOWAIT) != 0;) {
    }
    const struct {
        qint64 pid;
        int left;       // the file's value when the next board starts
        int expected;   // after it started
        bool noteStays;
        const char* what;
    } cases[] = {
        {gone, 4, -4, false, "a board that is gone"},
        {unreaped, 4, -4, false, "a killed board not yet reaped"},
        {sleeper.processId(), 4, -4, false, "its number taken by another program"},
        {gone, 5, 5, false, "a value the user chose since"},
        {secondBoard, 4, 4, true, "a second board, still in its run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ReplaceOutCtrIOut(outCtr, c.left));
        const QString left = QString::number(c.pid) + "\t-4\t" + outCtr;
        // As an older board kept it: one note for all files, which becomes the file's own.
        platform::WriteProfileString("Run", "AppendDuringRun", left);
        board = std::make_unique<CRCWADlg>();
        EXPECT_EQ(iout(), c.expected);
        EXPECT_EQ(note(), c.noteStays ? left : QString());
    }
    EXPECT_FALSE(platform::HasProfileValue("Run", "AppendDuringRun"));
    board::ForgetAppendDuringRun(outCtr);
    ::kill(secondBoard, SIGKILL);
    ::waitpid(secondBoard, nullptr, 0);
    ::waitpid(unreaped, nullptr, 0);
    sleeper.kill();
    sleeper.waitForFinished();
}

// The note of a run is on disk before the run turns the file to "Append": a board killed then
// (no handler runs, nothing writes the settings out) still leaves it. There is one note per
// output-control file: the run of a board of another installation, with its own file, does
// not replace it, and the next board here undoes the killed run's value in its own file only.
TEST_F(BoardRun, AKilledRunsNoteIsOnDiskAndBelongsToItsFile)
{
    const QString outCtr = install.path("Output/output.ctr");
    QTemporaryDir other;
    const QString otherOut = other.filePath("output.ctr");
    support::WriteFile(otherOut, ReadAll(outCtr));
    platform::SyncProfile();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t killed = ::fork();
    if (killed == 0) {
        board::NoteAppendDuringRun(outCtr, -4);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(ReplaceOutCtrIOut(outCtr, 4));  // what its run wrote after the note
    {
        QSettings onDisk(install.settingsFile(), QSettings::IniFormat);
        onDisk.beginGroup("AppendDuringRun");
        QStringList notes;
        for (const QString& key : onDisk.childKeys())
            notes << onDisk.value(key).toString();
        EXPECT_EQ(notes, QStringList{QString::number(killed) + "\t-4\t" + outCtr});
    }

    // Another installation's board runs with its own file meanwhile.
    board::NoteAppendDuringRun(otherOut, -4);
    ASSERT_TRUE(ReplaceOutCtrIOut(otherOut, 4));
    board = std::make_unique<CRCWADlg>();
    EXPECT_EQ(ReadOutCtrInt(outCtr, 1), -4);
    EXPECT_EQ(board::AppendNoteOf(outCtr), QString());
    EXPECT_EQ(ReadOutCtrInt(otherOut, 1), 4);
    EXPECT_FALSE(board::AppendNoteOf(otherOut).isEmpty());
    board::ForgetAppendDuringRun(otherOut);
}

// A stack that a killed run left in its Lalanne form is given back as soon as a board starts,
// before anything reads it: the older layout keeps its first line. A stack a run of another
// board still holds is left as that run has it; the note of a stack deleted since goes.
TEST_F(BoardRun, AStackLeftInItsLalanneFormIsGivenBackWhenABoardStarts)
{
    const QByteArray newer = "'2D_Stack_n'\n2.0 // x\n1.0 // y\n90.0 // zeta\n0 // layers\n";
    const QByteArray older = "'2D_Stack'      // old\n2.0 // x\n1.0 // y\n0 // layers\n";
    const QString held = install.path("Stack/running.tst");
    TempInstall::Write(held, newer);
    support::OtherBoardsLalanneRun otherBoard(held);
    ASSERT_TRUE(otherBoard.ok());
    const QByteArray during = ReadAll(held);
    for (const QByteArray& plain : {older, newer}) {
        SCOPED_TRACE(plain.left(12).toStdString());
        const QString killed = install.path("Stack/killed.tst");
        TempInstall::Write(killed, plain);
        const int died = support::RunInChild([&] {
            board::LalanneChange change;
            if (!change.Apply(killed, 0.5f))
                return 1;
            raise(SIGKILL);
            return 2;
        });
        ASSERT_EQ(died, 128 + SIGKILL);
        ASSERT_TRUE(ReadAll(killed).startsWith("'2D_Stack_l'\n0.500000"));
        const QString gone = install.path("Stack/gone.tst");
        TempInstall::Write(gone, plain);
        ASSERT_EQ(support::RunInChild([&] {
                      board::LalanneChange change;
                      if (change.Apply(gone, 0.5f))
                          raise(SIGKILL);
                      return 1;
                  }),
                  128 + SIGKILL);
        ASSERT_TRUE(QFile::remove(gone));
        platform::SyncProfile();
        board = std::make_unique<CRCWADlg>();
        EXPECT_EQ(ReadAll(killed), plain);
        EXPECT_EQ(ReadAll(held), during);
    }
    otherBoard.End();
    EXPECT_EQ(ReadAll(held), newer);
    platform::SyncProfile();
    EXPECT_TRUE(platform::FileNotes("LalanneDuringRun").isEmpty());
}

// "Append" chosen in the output editor is the user's choice: a note of a killed run, left in
// place while that board still seemed to run, no longer turns it back at the next Start.
TEST_F(BoardRun, AppendChosenInTheOutputEditorStays)
{
    const QString outCtr = install.path("Output/output.ctr");
    UseStack(stack);
    const pid_t stillThere = ::fork();  // this very program: a board the start leaves alone
    if (stillThere == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_TRUE(ReplaceOutCtrIOut(outCtr, 4));
    platform::WriteProfileString("Run", "AppendDuringRun",
                                 QString::number(stillThere) + "\t-4\t" + outCtr);
    board = std::make_unique<CRCWADlg>();
    board->show();
    UseStack(stack);
    ASSERT_FALSE(board::AppendNoteOf(outCtr).isEmpty());
    {
        support::ModalAnswer<CDlgOutput> editor([](CDlgOutput& dlg) {
            dlg.findChild<QRadioButton*>("appendRadio")->click();
            dlg.accept();
        });
        board->OnEditOutCtr();
    }
    ::kill(stillThere, SIGKILL);
    ::waitpid(stillThere, nullptr, 0);
    ClickStart();
    EXPECT_FALSE(Calls().isEmpty());
    EXPECT_EQ(ReadOutCtrInt(outCtr, 1), 4);
    EXPECT_EQ(board::AppendNoteOf(outCtr), QString());
}

TEST_F(BoardRun, OnlyCancelIsLiveAndCancelEndsAfterTheFirstStep)
{
    UseStack(stack);
    qputenv("TALVEN_STANDIN_DELAY_MS", "400");
    const bool exitBefore = Enabled("exitButton");
    bool startEnabled = true, exitEnabled = true, methodEnabled = true, cancelEnabled = false;
    bool stillOpen = false;
    support::Later duringRun(150, [&] {
        startEnabled = Enabled("startButton");
        exitEnabled = Enabled("exitButton");
        methodEnabled = Enabled("solver2DRadio");
        cancelEnabled = Enabled("cancelButton");
        board->close();  // the window stays while the run goes on
        stillOpen = board->isVisible();
        qobject_cast<QAbstractButton*>(board->Control("cancelButton"))->click();
    });
    ClickStart();
    EXPECT_EQ(Calls().size(), 1);
    EXPECT_FALSE(startEnabled);
    EXPECT_FALSE(exitEnabled);
    EXPECT_FALSE(methodEnabled);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Enabled("exitButton"), exitBefore);
    EXPECT_TRUE(Enabled("solver2DRadio"));
    EXPECT_FALSE(board->m_bStopLoop);
}

// The progress bar takes the Start button's place when a run starts: no other button, and
// nothing of the columns above, moves. Rendered before and during the run.
TEST_F(BoardRun, ButtonsKeepTheirPlacesDuringARun)
{
    UseStack(stack);
    board->resize(board->sizeHint());
    QApplication::processEvents();
    const char* const fixed[] = {"batchButton", "cancelButton", "helpButton", "pythonButton",
                                 "showAnglesButton", "exitButton", "selectStackFileWorkButton",
                                 "solverClassic1DRadio", "resultFilesDiagramList"};
    const auto places = [&] {
        QStringList out;
        for (const char* name : fixed) {
            const QWidget* w = board->Control(name);
            const QRect r(w->mapTo(board.get(), QPoint(0, 0)), w->size());
            out << QString("%1 %2,%3 %4x%5")
                       .arg(name)
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
        }
        return out;
    };
    const auto left = [&](const char* name) {
        return board->Control(name)->mapTo(board.get(), QPoint(0, 0)).x();
    };
    const QStringList before = places();
    const int startX = left("startButton");
    support::SaveRender(*board, QStringLiteral("board-before-run"));

    qputenv("TALVEN_STANDIN_DELAY_MS", "300");
    board->m_flWEnd = 0.22;  // two steps
    board->UpdateData(FALSE);
    QStringList during;
    int barX = -1;
    bool barShown = false;
    support::Later duringRun(150, [&] {
        QApplication::processEvents();
        during = places();
        barShown = Visible("runProgress") && !Visible("startButton");
        barX = left("runProgress");
        support::SaveRender(*board, QStringLiteral("board-during-run"));
    });
    ClickStart();
    EXPECT_TRUE(duringRun.ran());
    EXPECT_TRUE(barShown);
    EXPECT_EQ(barX, startX);
    EXPECT_EQ(during.join(" | "), before.join(" | "));
    QApplication::processEvents();
    EXPECT_EQ(places().join(" | "), before.join(" | "));

    // Nor does a change of the loop quantity move the right column.
    for (const char* radio : {"truncationLoopRadio", "thetaLoopRadio", "lambdaLoopRadio",
                              "solver2DRadio", "phiLoopRadio", "truncationLoopRadio",
                              "lambdaLoopRadio", "solverClassic1DRadio"}) {
        Click(radio);
        QApplication::processEvents();
        EXPECT_EQ(places().join(" | ").toStdString(), before.join(" | ").toStdString()) << radio;
        if (QLatin1String(radio) == QLatin1String("phiLoopRadio"))
            support::SaveRender(*board, QStringLiteral("board-2d-azimuth-loop"));
    }
}

TEST_F(BoardRun, StaleCancelDoesNotSkipTheNextRun)
{
    UseStack(stack);
    board->m_bStopLoop = TRUE;
    board->m_flWEnd = 0.24;
    board->UpdateData(FALSE);
    ClickStart();
    EXPECT_EQ(Calls().size(), 3);
}

TEST_F(BoardRun, SolverExitCodeThreeEndsTheLoop)
{
    UseStack(stack);
    qputenv("TALVEN_STANDIN_EXIT", "3");
    ClickStart();
    EXPECT_EQ(Calls().size(), 1);
    EXPECT_EQ(recorder.texts(),
              QStringList({install.path("TALVEN_1D") + ":\n\nCrash - Error Code 3 (3 hex)\n"}));
    EXPECT_TRUE(Visible("startButton"));
    EXPECT_FALSE(Visible("progressLabel"));
}

TEST_F(BoardRun, MissingSolverReported)
{
    UseStack(stack);
    for (const char* name : {"TALVEN_1D", "TALVEN_1d"})  // names ignore case
        QFile::remove(install.path(name));
    ClickStart();
    EXPECT_EQ(recorder.texts(),
              QStringList({"Cannot run: \"TALVEN_1D\" or \"TALVEN_1D.exe\"\n\nNot found in " +
                           install.home() + " (names are looked for in any case)."}));
    EXPECT_TRUE(Visible("startButton"));
}

TEST_F(BoardRun, LalanneRunRestoresTheStackFile)
{
    const QByteArray bytes = "'2D_Stack_n'\r\n0.500000 // Grating Periode x in um\r\n"
                             "0.500000 // Grating Periode y in um\r\n90.000000 // Zeta\r\n"
                             "0 // Number of layers\r\n";
    TempInstall::Write(stack, bytes);
    UseStack(stack);
    ASSERT_EQ(board->Method(), model::Method::TwoD);
    board->m_bLa = TRUE;
    board->m_flWEnd = 0.22;
    board->UpdateData(FALSE);
    board->UpdateControls();
    ClickStart();
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].name, "TALVEN_2D");
    EXPECT_EQ(calls[0].stackHeader, "2D_Stack_l");
    EXPECT_EQ(ReadAll(stack), bytes);
}

TEST_F(BoardRun, SetInputAndGetStackFromAProject)
{
    UseStack(stack);
    board->m_flWStart = 0.3;
    board->UpdateData(FALSE);
    const QString tpr = install.path("Results/run.tpr");
    ASSERT_TRUE(board->WriteProjectFile(tpr));

    // Choosing the project loads its input section.
    board->m_flWStart = 0.25;
    board->UpdateData(FALSE);
    support::ScriptedFilePicker::Install().answer(tpr);
    board->OnSelectStack();
    support::ScriptedFilePicker::Uninstall();
    ASSERT_TRUE(board->m_bProjectMode);
    EXPECT_NEAR(board->m_flWStart, 0.3, 1e-6);
    recorder.clear();

    UseStack(tpr);
    board->m_bNm = TRUE;
    board->m_flWStart = 1;
    board->UpdateData(FALSE);
    qobject_cast<QAbstractButton*>(board->Control("setInputButton"))->click();  // Set Input
    EXPECT_NEAR(board->m_flWStart, 300.0, 1e-3);

    // Get Stack proposes the project itself; that answer is refused, another file is written.
    auto& picker = support::ScriptedFilePicker::Install();
    picker.answer(tpr);
    qobject_cast<QAbstractButton*>(board->Control("getStackButton"))->click();
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(ReadAll(tpr).contains("'Results'"));
    const QString copy = install.path("Stack/copy.tst");
    picker.answer(copy);
    qobject_cast<QAbstractButton*>(board->Control("getStackButton"))->click();
    EXPECT_EQ(ReadAll(copy), "'1D_Stack'\n0.500000             // Grating Periode x in um\n"
                             "0                    // Number of layers\n");
    EXPECT_TRUE(Enabled("setStackButton"));
    support::ScriptedFilePicker::Uninstall();
}

TEST_F(BoardRun, SetStackLeavesProjectMode)
{
    UseStack(stack);
    const QString tpr = install.path("Results/run.tpr");
    ASSERT_TRUE(board->WriteProjectFile(tpr));
    UseStack(tpr);
    ASSERT_TRUE(board->m_bProjectMode);
    // Line 15 false: a message, and the board stays with the project.
    board->OnSetStack();
    EXPECT_EQ(recorder.texts(), QStringList({"No stack file for extraction specified"}));
    EXPECT_TRUE(board->m_bProjectMode);

    QByteArray out = ReadAll(board->m_pathOutCtrFile);
    out.replace(".f.\n'0'\n", ".t.\n'" + stack.toUtf8() + "'\n");
    TempInstall::Write(board->m_pathOutCtrFile, out);
    board->OnSetStack();
    EXPECT_FALSE(board->m_bProjectMode);
    EXPECT_EQ(board->m_pathGitterFile, stack);
    EXPECT_TRUE(ReadAll(board->m_pathCtrFile).contains("\n'" + stack.toUtf8() + "'\n"));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(board->Control("startButton"))->text(), "Start");
}

// "The results have been extracted ..." speaks of the project file: choosing another file,
// or "Set Stack", takes it away. The run time of the last run stays true and stays.
TEST_F(BoardRun, TheExtractionStatusGoesWithTheProjectFile)
{
    UseStack(stack);
    const QString tpr = install.path("Results/run.tpr");
    ASSERT_TRUE(board->WriteProjectFile(tpr));
    QByteArray out = ReadAll(board->m_pathOutCtrFile);
    out.replace(".f.\n'0'\n", ".t.\n'" + stack.toUtf8() + "'\n");
    TempInstall::Write(board->m_pathOutCtrFile, out);
    const QString extracted = "The results have been extracted from the project file !";
    const QString runTime = "The computation time of the last run was 3 sec";
    const auto label = [this] {
        return qobject_cast<QLabel*>(board->Control("statusLabel"))->text();
    };
    const auto choose = [this](const QString& file) {
        support::ScriptedFilePicker::Install().answer(file);
        board->OnSelectStack();
        support::ScriptedFilePicker::Uninstall();
    };
    const struct {
        const char* what;
        QString status;
        std::function<void()> leave;
        QString after;
    } cases[] = {
        {"another stack chosen", extracted, [&] { choose(stack); }, QString()},
        {"Set Stack", extracted, [&] { board->OnSetStack(); }, QString()},
        {"run time, another stack chosen", runTime, [&] { choose(stack); }, runTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose(tpr);
        ASSERT_TRUE(board->m_bProjectMode);
        board->m_strStatus = c.status;
        board->UpdateData(FALSE);
        ASSERT_EQ(label(), c.status);
        c.leave();
        EXPECT_FALSE(board->m_bProjectMode);
        EXPECT_EQ(board->m_strStatus, c.after);
        EXPECT_EQ(label(), c.after);
    }
}

namespace {

// The folders the desktop's file dialogs list, seen from the moment a dialog is shown (its
// listing runs beside the program and arrives through the event loop, never before the show).
class FolderListings : public QObject {
public:
    FolderListings() { qApp->installEventFilter(this); }
    ~FolderListings() override { qApp->removeEventFilter(this); }

    // Returns once the dialog has listed the folder. Not listed yet, the folder is looked into
    // and left again, as a user may do, so that its listing comes whatever the dialog asked.
    void WaitFor(QFileDialog& dialog, const QString& folder)
    {
        if (m_listed.contains(folder))
            return;
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QEventLoop loop;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, [&](const QString& p) {
            if (p == folder)
                loop.quit();
        });
        const QString shown = dialog.directory().absolutePath();
        dialog.setDirectory(folder);
        dialog.setDirectory(shown);
        if (!m_listed.contains(folder))
            loop.exec();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                if (auto* model = dialog->findChild<QFileSystemModel*>())
                    QObject::connect(model, &QFileSystemModel::directoryLoaded, this,
                                     [this](const QString& p) { m_listed << p; });
        return false;
    }

private:
    QStringList m_listed;
};

}  // namespace

// The project file a run wrote is chosen with the stack panel's "Select" by typing its full
// path, with the desktop's own file dialogs throughout: the "..." picker showed the results
// folder before the run wrote the project there, and the next picker lists that folder again
// with the stack files' filter, which hides the project; "Open" takes it all the same.
TEST_F(BoardRun, AProjectFileWrittenByARunIsSelectedByItsTypedPath)
{
    UseStack(stack);
    const QString results = install.path("Results");
    const QString tpr = install.path("Results/run1.tpr");
    const QString resultFile = install.path("Results/run1.txt");
    {
        support::ModalAnswer<CDlgOutput> editor([&](CDlgOutput& dlg) {
            dlg.findChild<QAbstractButton*>("projectFileCheck")->click();
            dlg.findChild<QLineEdit*>("projectFileEdit")->setText(tpr);
            dlg.findChild<QAbstractButton*>("okButton")->click();
        });
        Click("startOutputEditorButton");
    }
    ASSERT_EQ(ReadOutCtrString(board->m_pathOutCtrFile, ocProjectName).value_or(""), tpr);
    {
        support::ModalAnswer<QFileDialog> picker([&](QFileDialog& dialog) {
            dialog.selectFile(resultFile);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        board->OnSelectResultFile();   // "..." is live once a stack file is active
    }
    ASSERT_EQ(ReadOutCtrString(board->m_pathOutCtrFile, ocResultFile).value_or(""), resultFile);
    ClickStart();
    ASSERT_TRUE(QFile::exists(tpr));
    ASSERT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();

    FolderListings listings;
    bool openLive = false;
    {
        support::ModalAnswer<QFileDialog> picker([&](QFileDialog& dialog) {
            listings.WaitFor(dialog, results);
            dialog.selectNameFilter("Talven Project Files (*.tpr)");
            // Typed where the user types it: the file the picker proposed is no longer chosen.
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            dialog.activateWindow();
            name->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }));
            name->setText(tpr);
            QPushButton* open =
                dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
            openLive = open->isEnabled();
            if (openLive)
                open->click();
            else
                dialog.reject();
        });
        Click("selectStackFileWorkButton");
    }
    EXPECT_TRUE(openLive);
    EXPECT_EQ(board->m_pathGitterFile, tpr);
    EXPECT_TRUE(board->m_bProjectMode);
    ASSERT_EQ(Text("startButton"), "Extract Results");
    ClickStart();
    EXPECT_EQ(qobject_cast<QLabel*>(board->Control("statusLabel"))->text(),
              "The results have been extracted from the project file !");
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
}

TEST_F(BoardRun, EveryLoopQuantityAndTheFlexiLoopThroughStart)
{
    using board::LoopMode;
    using model::Method;
    struct Case {
        const char* name;
        LoopMode mode;
        Method method;
        bool flexi;
        QStringList firstArgs;
        int calls;
    };
    const QList<Case> cases = {
        {"truncation", LoopMode::Truncation, Method::Classic1D, false, {"1", "1", "0"}, 3},
        {"angle", LoopMode::PolarAngle, Method::Classic1D, false, {"0.000000", "2", "0"}, 3},
        {"wildcard", LoopMode::Wildcard, Method::Classic1D, false, {"0.000000", "3", "0"}, 3},
        {"azimuth", LoopMode::Azimuth, Method::Conical1D, false, {"0.000000", "4", "0"}, 3},
        {"flexi", LoopMode::Wavelength, Method::Classic1D, true, {"0.300000", "0", "0"}, 2},
    };
    TempInstall::Write(stack, "'1D_Stack'\n0.500000             // Grating Periode x in um\n"
                              "0.100000             // depth$\n");
    const QString loopFile = install.path("Input/loop.tlf");
    TempInstall::Write(loopFile, "'Talven Loop File'\n2\n'Wavelength Order AOI Wildcard Azimuth'\n"
                                 "0.3 5.0 10.0 0.0 0.0\n0.35 6.0 20.0 0.0 0.0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(log);
        UseStack(stack);
        board->SetMethod(c.method);
        board->SetLoopMode(c.mode);
        board->m_bFlexiLoop = c.flexi;
        board->m_pathLoopFile = loopFile;
        board->m_iRoStart = 1, board->m_iRoEnd = 3, board->m_iRoStep = 1;
        board->m_flAStart = 0, board->m_flAEnd = 2, board->m_flAStep = 1;
        board->m_flAzStart = 0, board->m_flAzEnd = 2, board->m_flAzStep = 1;
        board->m_flGStart = 0, board->m_flGEnd = 0.2, board->m_flGStep = 0.1;
        board->UpdateData(FALSE);
        board->UpdateControls();
        board->UpdateData(FALSE);
        ClickStart();
        const auto calls = Calls();
        ASSERT_EQ(calls.size(), c.calls);
        EXPECT_EQ(calls[0].arguments, c.firstArgs);
        EXPECT_EQ(calls[0].name, c.method == Method::Conical1D ? "TALVEN_1DC" : "TALVEN_1D");
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    }
}

TEST_F(BoardRun, CrashingSolverReported)
{
    UseStack(stack);
    qputenv("TALVEN_STANDIN_CRASH", "1");
    ClickStart();
    EXPECT_EQ(Calls().size(), 1);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.texts()[0].startsWith(install.path("TALVEN_1D") + ":\n\nCrash - Error Code 139"));
    EXPECT_TRUE(Visible("startButton"));
}

// A parallel run through Start: the window keeps answering, Cancel (which could not stop it)
// is disabled too, and the parts end up as one result file.
TEST_F(BoardRun, ParallelRunThroughStartDisablesCancel)
{
    UseStack(stack);
    board->m_bParallelLoop = true;
    board->m_nThreads = 2;
    board->m_nDelayMs = 1;
    board->m_flWEnd = 0.26;  // four steps
    board->UpdateData(FALSE);
    ASSERT_TRUE(board->WriteInputFile());
    const QByteArray input = ReadAll(board->m_pathInputFile);
    qputenv("TALVEN_STANDIN_DELAY_MS", "300");
    bool fired = false, startEnabled = true, cancelEnabled = false, stillOpen = false;
    support::Later duringRun(150, [&] {
        fired = true;
        startEnabled = Enabled("startButton");
        cancelEnabled = Enabled("cancelButton");
        board->close();
        stillOpen = board->isVisible();
        qobject_cast<QAbstractButton*>(board->Control("cancelButton"))->click();
    });
    ClickStart();

    EXPECT_TRUE(fired);
    EXPECT_FALSE(startEnabled);
    EXPECT_FALSE(cancelEnabled);  // nothing stops a parallel run: no live button says otherwise
    EXPECT_TRUE(stillOpen);
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 4);
    QStringList indexes;
    for (const auto& c : calls)
        indexes << c.arguments.value(2);
    indexes.sort();
    EXPECT_EQ(indexes, QStringList({"-1", "-2", "-3", "-4"}));
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(ReadAll(result).count('\n'), 5);  // head and four rows
    EXPECT_FALSE(QFile::exists(result + "1.txt"));
    EXPECT_EQ(ReadAll(board->m_pathInputFile), input);
    EXPECT_TRUE(Visible("startButton"));
    EXPECT_TRUE(Enabled("deleteResultFileButton"));
    EXPECT_TRUE(Enabled("editResultFileNotepadButton"));
    EXPECT_FALSE(board->m_bStopLoop);
}

// Start pressed from the keyboard: when the run ends (serial, parallel, cancelled), the focus
// is on "Start" again, so the next Enter starts again instead of opening the help.
TEST_F(BoardRun, TheFocusGoesBackToStartWhenTheRunEnds)
{
    UseStack(stack);
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
    QWidget* start = board->Control("startButton");
    const struct {
        const char* what;
        bool parallel;
        bool cancel;
    } runs[] = {{"serial", false, false}, {"parallel", true, false}, {"cancelled", false, true}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        board->m_bParallelLoop = run.parallel;
        board->m_nThreads = 2;
        board->m_nDelayMs = 1;
        board->m_flWEnd = 0.26;
        board->UpdateData(FALSE);
        qputenv("TALVEN_STANDIN_DELAY_MS", run.cancel ? "300" : "0");
        std::unique_ptr<support::Later> cancel;
        if (run.cancel)
            cancel = std::make_unique<support::Later>(
                150, [&] { Click("cancelButton"); });
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Space);
        EXPECT_GE(Calls().size(), 1);
        EXPECT_TRUE(Visible("startButton"));
        EXPECT_EQ(board->focusWidget(), start)
            << (board->focusWidget() ? board->focusWidget()->objectName().toStdString() : "none");
        QFile::remove(log);
    }
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
}

// A termination signal (a logout, a service manager) while the board waits for its solvers
// ends the board as closing it does: the solvers are stopped and no more start, the input file
// is put back and its copy removed, the board's exit runs, and no box waits for an answer.
TEST_F(BoardRun, ATerminationSignalStopsTheRunAndEndsTheBoardAsClosingDoes)
{
    const struct {
        const char* name;
        bool parallel;
        int signal;
    } cases[] = {{"serial", false, SIGTERM}, {"parallel", true, SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board = std::make_unique<CRCWADlg>();
        board->show();
        theApp.m_pMainWnd = board.get();
        UseStack(stack);
        board->m_bParallelLoop = c.parallel;
        board->m_nThreads = 2;
        board->m_nDelayMs = 1;
        ASSERT_TRUE(board->WriteInputFile());
        const QByteArray input = ReadAll(board->m_pathInputFile);
        TempInstall::Write(install.path("scratch"), "x");
        // Each solver keeps a file named by its process number there while it runs.
        const QString running = install.path(QStringLiteral("running-") + c.name);
        QDir().mkpath(running);
        qputenv("TALVEN_STANDIN_RUNNING_DIR", running.toLocal8Bit());
        qputenv("TALVEN_STANDIN_DELAY_MS", "30000");
        const int solvers = c.parallel ? 2 : 1;

        const support::CaughtSignals caught([](int) { board::EndBoardOnSignal(); });
        QTimer whenRunning;
        QObject::connect(&whenRunning, &QTimer::timeout, [&] {
            if (QDir(running).entryList(QDir::Files).size() < solvers)
                return;
            whenRunning.stop();
            ::kill(::getpid(), c.signal);
        });
        whenRunning.start(5);
        // Should the signal not stop them, the test ends the solvers itself rather than hang.
        support::Later safety(20000, [] { platform::StopWaitedPrograms(); });
        ClickStart();
        for (int i = 0; i < 500 && board->isVisible(); ++i)
            QTest::qWait(10);
        theApp.m_pMainWnd = nullptr;

        EXPECT_FALSE(safety.ran());
        EXPECT_FALSE(board->isVisible());
        EXPECT_EQ(board->result(), QDialog::Accepted);  // the exit ran to its end
        EXPECT_FALSE(QFile::exists(install.path("scratch")));
        EXPECT_FALSE(QFile::exists(install.path("$input.ctr")));
        EXPECT_EQ(ReadAll(board->m_pathInputFile), input);
        const QStringList started = QDir(running).entryList(QDir::Files);
        EXPECT_EQ(started.size(), solvers) << "no solver starts after the signal";
        for (const QString& pid : started)
            EXPECT_NE(::kill(pid.toInt(), 0), 0) << "solver " << pid.toStdString() << " runs on";
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    }
}

TEST_F(BoardRun, AnInputFileThatCannotBeWrittenStopsTheStartAndLosesNothing)
{
    UseStack(stack);
    board->m_flWavelength = 0.55;
    board->UpdateData(FALSE);
    ASSERT_TRUE(board->WriteInputFile());
    const QByteArray input = ReadAll(board->m_pathInputFile);
    // The backup of a run that was cut off: the input the user had before it.
    const QString backup = install.path("$input.ctr");
    const QByteArray saved = input + "0.400000\n";
    TempInstall::Write(backup, saved);

    const int code = support::RunWithFileSizeLimit(100, [&] {
        recorder.clear();
        ClickStart();
        if (!Calls().isEmpty())
            return 10;  // a solver ran
        const QStringList texts = recorder.texts();
        if (texts.isEmpty() || !texts.front().startsWith("Write Error"))
            return 11;
        return Visible("startButton") ? 0 : 12;  // Start is back
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(board->m_pathInputFile), input);
    EXPECT_EQ(ReadAll(backup), saved);
}

// An output-control file that is gone or does not read stops Start with one message: the
// input file stays, the status line does not turn to " 0% done", no solver runs, and "Start"
// is there for the next try.
TEST_F(BoardRun, AnOutputControlFileThatDoesNotReadStopsStartWithOneMessage)
{
    UseStack(stack);
    const QString out = install.path("Output/output.ctr");
    for (const bool folderGone : {false, true}) {
        SCOPED_TRACE(folderGone ? "Output removed" : "garbage");
        if (folderGone)
            ASSERT_TRUE(QDir(install.path("Output")).removeRecursively());
        else
            TempInstall::Write(out, "garbage\n");
        TempInstall::Write(board->m_pathInputFile, "the user's input\n");
        const QString status = Text("statusLabel");
        recorder.clear();
        ClickStart();
        ASSERT_EQ(recorder.texts().size(), 1) << recorder.texts().join('|').toStdString();
        EXPECT_TRUE(recorder.texts()[0].startsWith(folderGone ? "File not found: " + out
                                                              : "Read Error\n" + out + "\n"))
            << recorder.texts()[0].toStdString();
        EXPECT_TRUE(Calls().isEmpty());
        EXPECT_EQ(ReadAll(board->m_pathInputFile), "the user's input\n");
        EXPECT_EQ(Text("statusLabel"), status);
        EXPECT_FALSE(Visible("progressLabel"));
        EXPECT_TRUE(Visible("startButton") && Enabled("startButton"));
    }
}

// An output-control file saved on Windows (byte-order mark, CR LF, Ctrl-Z): Start refuses the
// mark; the output editor's OK writes the file without it, and the next Start runs.
TEST_F(BoardRun, TheOutputEditorsOkMakesAFileFromWindowsOneStartTakes)
{
    UseStack(stack);
    board->m_flWEnd = board->m_flWStart;  // one step
    board->UpdateData(FALSE);
    const QString out = install.path("Output/output.ctr");
    QByteArray windows = ReadAll(out);
    windows.replace("\n", "\r\n");
    TempInstall::Write(out, "\xEF\xBB\xBF" + windows + "\x1A");
    ClickStart();
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts()[0].startsWith("The output-control file\n" + out +
                                               "\nbegins with a byte-order mark"));
    EXPECT_TRUE(Calls().isEmpty());

    {
        support::ModalAnswer<CDlgOutput> editor([](CDlgOutput& dlg) { dlg.accept(); });
        board->OnEditOutCtr();
    }
    const QByteArray written = ReadAll(out);
    EXPECT_TRUE(written.startsWith(".t. ")) << written.left(8).toHex().toStdString();
    EXPECT_TRUE(written.endsWith("// talven project file name\n\x1A"));
    EXPECT_FALSE(written.contains('\r'));
    recorder.clear();
    ClickStart();
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(Calls().size(), 1);
}

// While a run goes on, the board's keys do nothing, Esc included, except the one that cancels.
TEST_F(BoardRun, TheRunLockIgnoresShortcutsAndEsc)
{
    UseStack(stack);
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
    const QString bin = install.path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const support::RecordingProgram ipython(bin + QStringLiteral("/ipython"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    board->m_pathPython = install.path(QStringLiteral("script.py"));
    support::WriteFile(board->m_pathPython, "print(1)\n");
    auto& picker = support::ScriptedFilePicker::Install();

    qputenv("TALVEN_STANDIN_DELAY_MS", "400");
    support::Later duringRun(150, [&] {
        QTest::keyClick(board.get(), Qt::Key_S, Qt::ControlModifier);  // select the stack
        QTest::keyClick(board.get(), Qt::Key_Escape);                  // the Python script
        QTest::keyClick(board.get(), Qt::Key_Pause, Qt::ControlModifier);  // Cancel
    });
    ClickStart();
    EXPECT_TRUE(duringRun.ran());
    EXPECT_TRUE(picker.requests().empty());
    EXPECT_TRUE(ipython.log().isEmpty());
    EXPECT_EQ(Calls().size(), 1);  // cancelled after the first step
    support::ScriptedFilePicker::Uninstall();

    // Afterwards the keys work again.
    QTest::keyClick(board.get(), Qt::Key_Escape);
    qputenv("PATH", oldPath);
    EXPECT_EQ(ipython.log(), (board->m_pathPython + QLatin1Char('|')).toUtf8());
}

// During a run the menu's items are off, not only the bar: an item triggered directly (as
// assistive tools do) does nothing, and so does its handler when something calls it.
TEST_F(BoardRun, DuringARunNoMenuItemOrHandlerActs)
{
    UseStack(stack);
    const QByteArray outCtr = ReadAll(board->m_pathOutCtrFile);
    QStringList opened;  // modal windows that opened during the run, closed again at once
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened << dialog->metaObject()->className();
            dialog->reject();
        }
    });
    closer.start(5);
    auto& picker = support::ScriptedFilePicker::Install();
    qputenv("TALVEN_STANDIN_DELAY_MS", "400");
    QStringList enabledItems;
    support::Later duringRun(150, [&] {
        for (const char* name : {"loadStackFileAction", "loadOutputFileAction",
                                 "newStackFileAction", "exitAction", "editStackFileAction",
                                 "editOutCtrAction", "settingsAction", "addCurveAction",
                                 "aboutAction"})
            if (QAction* item = board->MenuItem(name); item && item->isEnabled())
                enabledItems << QString::fromLatin1(name);
        for (const char* name : {"editOutCtrAction", "settingsAction", "exitAction"})
            board->MenuItem(name)->trigger();
        board->OnEditOutCtr();
        board->OnSettings();
        board->OnExit();
        board->OnSelectStack();
        support::TouchEverythingByTool(*board);
        Click("cancelButton");
    });
    ClickStart();
    closer.stop();
    EXPECT_TRUE(picker.requests().empty());
    support::ScriptedFilePicker::Uninstall();

    EXPECT_TRUE(duringRun.ran());
    EXPECT_EQ(enabledItems, QStringList());
    EXPECT_EQ(opened, QStringList());
    EXPECT_TRUE(board->isVisible());  // "Exit" did not end the program
    EXPECT_EQ(ReadAll(board->m_pathOutCtrFile), outCtr);
    EXPECT_EQ(Calls().size(), 1);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();

    // Afterwards the items are as they were: live, except those the board keeps off.
    EXPECT_TRUE(board->MenuItem("editOutCtrAction")->isEnabled());
    EXPECT_TRUE(board->MenuItem("settingsAction")->isEnabled());
    EXPECT_FALSE(board->MenuItem("getStackAction")->isEnabled());  // "Get Stack" without a project
}

// A speed set during a run (the slider is off, but an assistive tool can still set it) is
// refused, and the slider shows again the speed the run goes on with.
TEST_F(BoardRun, SpeedSetDuringARunIsRefusedAndShownBack)
{
    UseStack(stack);
    board->m_sliderSpeed->setValue(5);
    ASSERT_FLOAT_EQ(board->m_flSpeed2D, 0.5f);
    qputenv("TALVEN_STANDIN_DELAY_MS", "400");
    int during = -1;
    support::Later duringRun(150, [&] {
        board->m_sliderSpeed->setValue(20);
        during = board->m_sliderSpeed->value();
        Click("cancelButton");
    });
    ClickStart();
    EXPECT_TRUE(duringRun.ran());
    EXPECT_EQ(during, 5);
    EXPECT_FLOAT_EQ(board->m_flSpeed2D, 0.5f);
}
