// The control board beneath a child dialog answers no button pressed past modality (as
// assistive technology presses it), and closing it ends the programs it waits for.
#include <QApplication>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "board/settings/RCWA_Settings.h"
#include "platform/ProgramRunner.h"
#include "support/AssistiveTool.h"
#include "support/BoardWindowTest.h"
#include "support/ModalAnswer.h"
#include "support/RecordingProgram.h"

namespace {

class BoardNestedLoops : public support::BoardWindowTest {};

}  // namespace

TEST_F(BoardNestedLoops, HandlersStaySilentUnderAChildDialog)
{
    OpenBoard();
    int ends = 0;
    QObject scope;
    QObject::connect(board.get(), &QDialog::finished, &scope, [&] { ++ends; });
    {
        support::ModalAnswer<CRCWA_Settings> settings([&](CRCWA_Settings& dlg) {
            Click("exitButton");     // Exit
            Click("startButton");  // Start
            Click("cancelButton");     // Cancel
            support::TouchEverythingByTool(*board);
            dlg.reject();
        });
        Click("settingsButton");
    }
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The speed slider moved past a box or a dialog above the board (by an assistive tool) keeps
// the speed the handler beneath works with: nothing is taken from the board then, so no field
// is refused with a second box over the first.
TEST_F(BoardNestedLoops, TheSpeedSliderMovedPastABoxKeepsItsSpeed)
{
    OpenBoard();
    Click("solver2DRadio");
    QSlider* slider = board->m_sliderSpeed;
    support::SetValueByTool(slider, 10);
    ASSERT_FLOAT_EQ(board->m_flSpeed2D, 1.0f);
    Edit("azimuthIncidenceEdit")->setText(QStringLiteral("x"));  // a take would refuse it
    const auto moveSlider = [&] { support::SetValueByTool(slider, 20); };
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"message box",
         [&] {
             recorder.whileUp(moveSlider);
             board->OnEditStack();  // no stack file: says so
         }},
        {"settings",
         [&] {
             support::ModalAnswer<CRCWA_Settings> settings([&](CRCWA_Settings& dlg) {
                 moveSlider();
                 dlg.reject();
             });
             Click("settingsButton");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        c.run();
        EXPECT_FLOAT_EQ(board->m_flSpeed2D, 1.0f);
        EXPECT_EQ(slider->value(), 10);
        EXPECT_EQ(Text("accuracySpeedValueLabel"), QStringLiteral("4"));
        EXPECT_LE(recorder.messages().size(), 1u) << recorder.texts().join('|').toStdString();
    }
}

// The text editor is the user's: closing the board while it waits for it ends nothing and says
// what the board waits for.
TEST_F(BoardNestedLoops, ClosingWhileTheTextEditorRunsSaysWhatItWaitsFor)
{
    OpenBoard();
    const QString energy = install.path(QStringLiteral("energy_error.txt"));
    support::TempInstall::Write(energy, "");
    int ends = 0;
    QObject scope;
    QObject::connect(board.get(), &QDialog::finished, &scope, [&] { ++ends; });
    bool openAfterClose = false;
    const support::HeldEditor editor(install.path(QStringLiteral("editor.sh")), [&] {
        board->close();
        openAfterClose = board->isVisible();
    });
    board->OnShowEnergyError();  // "Show" opens the file in the editor and waits
    EXPECT_TRUE(openAfterClose);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(ends, 0);
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts()[0].startsWith("TALVEN waits for the text editor to end:\n" +
                                               editor.path() + " " + energy + "\n"))
        << recorder.texts()[0].toStdString();
}

TEST_F(BoardNestedLoops, ClosingEndsTheProgramsItWaitsFor)
{
    OpenBoard();
    QTemporaryDir dir;
    bool openAtClose = false;
    QTimer running;  // acts once the program runs
    QObject::connect(&running, &QTimer::timeout, [&] {
        if (!QFile::exists(dir.filePath("started")))
            return;
        running.stop();
        board->close();
        openAtClose = board->isVisible();  // it ends once the wait has come back
    });
    running.start(5);
    // Should closing not stop it, the test ends the program itself rather than hang.
    support::Later safety(20000, [] { platform::StopWaitedPrograms(); });

    platform::ProgramStart start;
    start.program = QStringLiteral("/bin/sh");
    start.workingFolder = dir.path();
    start.silent = true;
    start.arguments = {QStringLiteral("-c"), QStringLiteral("touch started; exec sleep 1000")};
    const platform::ProgramResult result = platform::RunProgramAndWait(start);
    EXPECT_FALSE(safety.ran());
    EXPECT_EQ(result.outcome, platform::ProgramOutcome::Stopped);
    EXPECT_TRUE(openAtClose);
    for (int i = 0; i < 500 && board->isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(board->result(), QDialog::Accepted);
}
