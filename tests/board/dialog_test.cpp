// The board's window: it applies the mode logic to its controls, routes its exits, and
// renders readably.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "support/AccessibleNames.h"
#include "support/BoardWindowTest.h"
#include "support/FileBytes.h"
#include "board/window/AboutDlg.h"
#include "board/window/Help.h"
#include "board/settings/RCWA_Settings.h"
#include "board/window/RCWADlg.h"
#include "support/ScriptedFilePicker.h"
#include "support/MessageRecorder.h"
#include "support/Controls.h"
#include "support/RecordingProgram.h"
#include "support/ModalAnswer.h"
#include "support/Render.h"

using support::BoardWindowTest;
using support::TempInstall;

namespace {

class BoardWindow : public BoardWindowTest {
protected:
    void SetUp() override { OpenBoard(); }
};

TEST_F(BoardWindow, MenusAndControlsStartInTheirDefaultState)
{
    for (int id : {32812, 32813, 32815, 32821, 32814, 32816, 32817, 32818, 32819, 32820, 32811,
                   32825, 32822, 32823, 32824})
        EXPECT_NE(board->MenuItem(id), nullptr) << id;
    EXPECT_FALSE(board->MenuItem(32824)->isEnabled());
    EXPECT_FALSE(board->MenuItem(32815)->isEnabled());
    EXPECT_TRUE(Button(1037)->isChecked());
    EXPECT_TRUE(Button(1051)->isChecked());
    EXPECT_TRUE(Button(1392)->isChecked());
    EXPECT_FALSE(Enabled(1016));
    EXPECT_FALSE(Visible(1220));
    EXPECT_EQ(board->Control(1016)->toolTip(), QStringLiteral("Start the regular Computation"));
}

TEST_F(BoardWindow, MethodAndLoopRadiosShowTheirRows)
{
    // Azimuth rows appear for the conical method only.
    EXPECT_FALSE(Visible(1071));
    Button(1052)->click();
    EXPECT_TRUE(Visible(1071));
    EXPECT_TRUE(Visible(1013));
    EXPECT_FALSE(Visible(1072));
    EXPECT_EQ(board->m_pathSolverExe, install.path(QStringLiteral("TALVEN_1DC.exe")));

    Button(1040)->click();  // azimuth loop
    EXPECT_EQ(board->m_iLoopMode, 4);
    EXPECT_TRUE(Visible(1007));
    EXPECT_FALSE(Visible(1013));
    EXPECT_FALSE(Enabled(1077));

    // Back to "1D Classic": the azimuth loop becomes a wavelength loop.
    Button(1051)->click();
    EXPECT_EQ(board->m_iLoopMode, 0);
    EXPECT_TRUE(Button(1037)->isChecked());
    EXPECT_TRUE(Visible(1000));
    EXPECT_FALSE(Visible(1001));
    EXPECT_FALSE(Visible(1071));

    Button(1038)->click();  // truncation
    EXPECT_TRUE(Visible(1034));
    EXPECT_FALSE(Visible(1003));
    EXPECT_FALSE(Visible(1382));
    EXPECT_EQ(Text(1068), QStringLiteral("Start"));
    EXPECT_EQ(Text(1065), QStringLiteral("End"));
}

TEST_F(BoardWindow, WildcardLoopWithoutWildcardFallsBack)
{
    EXPECT_FALSE(Visible(1041));
    board->m_iLoopMode = 3;
    board->UpdateData(FALSE);
    board->UpdateControls();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text,
              QStringLiteral("No wildcard set in stack file - run wavelength loop instead\nnot load"));
    EXPECT_EQ(board->m_iLoopMode, 0);
    EXPECT_TRUE(Button(1037)->isChecked());
}

// A radio or check box ticked by a program (or assistive technology) runs its handler as a
// click does: the members and the rows follow, so a run uses what the window shows.
TEST_F(BoardWindow, RadiosAndLaFollowProgrammaticChanges)
{
    Button(1053)->setChecked(true);  // 2D: every loop row and "La" are offered
    EXPECT_EQ(board->m_iRCWA_ProgNo, 3);
    EXPECT_TRUE(Visible(1246));
    const struct {
        int radio, mode, rowField, singleField;
    } loops[] = {{1038, 1, 1034, 1003}, {1039, 2, 1006, 1012}, {1040, 4, 1007, 1013},
                 {1037, 0, 1000, 1001}};
    for (const auto& l : loops) {
        SCOPED_TRACE(l.radio);
        Button(l.radio)->setChecked(true);
        EXPECT_EQ(board->m_iLoopMode, l.mode);
        EXPECT_TRUE(Visible(l.rowField));
        EXPECT_FALSE(Visible(l.singleField));
    }
    // The wildcard radio without a wildcard line: the handler refuses it as a click would.
    Button(1041)->setChecked(true);
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(board->m_iLoopMode, 0);
    EXPECT_TRUE(Button(1037)->isChecked());

    Button(1246)->setChecked(true);
    EXPECT_TRUE(board->m_bLa);
    EXPECT_TRUE(Visible(1247));
    Button(1246)->setChecked(false);
    EXPECT_FALSE(board->m_bLa);
    EXPECT_FALSE(Visible(1247));
}

TEST_F(BoardWindow, TwoDControlsSymAndSlider)
{
    Button(1053)->click();
    EXPECT_TRUE(Visible(1246));
    EXPECT_TRUE(Visible(1254));
    EXPECT_FALSE(Visible(1247));
    EXPECT_FALSE(Enabled(1318));  // azimuth 0
    EXPECT_TRUE(Visible(1389));

    Button(1246)->click();  // "La"
    EXPECT_TRUE(Visible(1247));

    Edit(1013)->setText(QStringLiteral("90"));
    board->OnAzimuthChanged();
    EXPECT_TRUE(Enabled(1318));
    Button(1318)->click();
    EXPECT_EQ(board->m_bSym, TRUE);
    EXPECT_EQ(board->m_pathSolverExe, install.path(QStringLiteral("TALVEN_2DSX.exe")));
    EXPECT_FALSE(Visible(1246));
    EXPECT_FALSE(Visible(1247));
    EXPECT_FALSE(Visible(1254));

    // Leaving 90 degrees unticks "Sym".
    Edit(1013)->setText(QStringLiteral("90.0001"));
    board->OnAzimuthChanged();
    EXPECT_FALSE(Enabled(1318));
    EXPECT_FALSE(Button(1318)->isChecked());
    EXPECT_EQ(board->m_pathSolverExe, install.path(QStringLiteral("TALVEN_2D.exe")));

    board->m_sliderSpeed->setValue(25);
    board->OnSpeedReleased();
    EXPECT_FLOAT_EQ(board->m_flSpeed2D, 2.5f);
    EXPECT_EQ(Text(1260), QStringLiteral("12.25"));
    board->m_sliderSpeed->setValue(0);
    board->OnSpeedReleased();
    EXPECT_EQ(Text(1260), QStringLiteral("1"));
}

TEST_F(BoardWindow, PolarisationsDynXYAndNm)
{
    Button(1072)->click();  // untick TE
    EXPECT_FALSE(Enabled(1073));
    Button(1072)->click();
    EXPECT_TRUE(Enabled(1073));

    Edit(1005)->setText(QStringLiteral("11"));
    Button(1382)->click();  // "dyn"
    EXPECT_EQ(Edit(1003)->text(), QStringLiteral("7"));
    EXPECT_EQ(Text(1068), QStringLiteral("Min"));
    Button(1382)->click();
    EXPECT_EQ(Edit(1003)->text(), QStringLiteral("-11"));
    EXPECT_EQ(Text(1068), QStringLiteral("Neg"));

    // "X&Y" in 2D makes the lowest field a count; leaving 2D turns it off again.
    Button(1053)->click();
    Button(1389)->click();
    EXPECT_EQ(Edit(1003)->text(), QStringLiteral("11"));
    EXPECT_EQ(Text(1068), QStringLiteral("X"));
    Button(1051)->click();
    EXPECT_FALSE(Button(1389)->isChecked());
    EXPECT_EQ(Edit(1003)->text(), QStringLiteral("-11"));
    EXPECT_EQ(Text(1068), QStringLiteral("Neg"));

    Button(1273)->click();  // "nm"
    EXPECT_EQ(Edit(1001)->text(), QStringLiteral("400"));
    EXPECT_EQ(Text(1204), QStringLiteral(" Wavelength in nm"));
    Button(1273)->click();
    EXPECT_EQ(Edit(1001)->text(), QStringLiteral("0.4"));
}

TEST_F(BoardWindow, FlexiLoopHidesTheRowsAndBringsThemBack)
{
    Button(1253)->click();
    EXPECT_EQ(Text(1292), QStringLiteral("Parameter to print"));
    EXPECT_TRUE(Visible(1078));
    EXPECT_FALSE(Visible(1204));
    EXPECT_FALSE(Visible(1000));
    Button(1253)->click();
    EXPECT_EQ(Text(1292), QStringLiteral("Loop"));
    EXPECT_FALSE(Visible(1078));
    EXPECT_TRUE(Visible(1204));
    EXPECT_TRUE(Visible(1000));
    EXPECT_TRUE(Visible(1012));
}

TEST_F(BoardWindow, CloseRunsExitAndEscRunsThePythonScript)
{
    // A stand-in ipython on the PATH records its arguments.
    const QString bin = install.path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const support::RecordingProgram ipython(bin + QStringLiteral("/ipython"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    // A script that is not there is reported, and ipython is not started on it.
    board->m_pathPython = install.path(QStringLiteral("missing.py"));
    Button(2)->click();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.messages()[0].text.startsWith(
        QStringLiteral("The Python script does not exist:\n") + board->m_pathPython));
    EXPECT_TRUE(ipython.log().isEmpty());
    recorder.clear();

    // The script's name reaches ipython as one argument, whatever it holds.
    board->m_pathPython = install.path(QStringLiteral("my script; rm -rf x.py"));
    support::WriteFile(board->m_pathPython, "print(1)\n");

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(board.get(), &esc);
    EXPECT_TRUE(board->isVisible());
    Button(2)->click();
    qputenv("PATH", oldPath);
    EXPECT_EQ(ipython.log(), (board->m_pathPython + '|' + board->m_pathPython + '|').toUtf8());

    // Closing with a refused value keeps the board open; a good one closes it.
    Edit(1012)->setText(QStringLiteral("100"));
    EXPECT_FALSE(board->close());
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(recorder.messages().size(), 1u);
    Edit(1012)->setText(QStringLiteral("10"));
    EXPECT_TRUE(board->close());
    EXPECT_EQ(board->result(), QDialog::Accepted);
}

TEST_F(BoardWindow, LaterFunctionsSaySoPlainly)
{
    Button(1151)->click();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.messages()[0].text.contains(QStringLiteral("not available yet")));
}

TEST_F(BoardWindow, NotepadLoopFileHelpAndAbout)
{
    // A stand-in editor records the file it was given.
    std::optional<support::RecordingEditor> editor(std::in_place,
                                                   install.path(QStringLiteral("editor.sh")));

    // "Load" asks for a loop file, starting in the stored "Input" folder (else Output).
    auto& picker = support::ScriptedFilePicker::Install();
    picker.answer(install.path(QStringLiteral("my loop.tlf")));
    Button(1253)->click();
    Button(1055)->click();
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, QStringLiteral("Select an talven loop file"));
    EXPECT_EQ(picker.requests()[0].directory, install.path(QStringLiteral("Output")));
    support::ScriptedFilePicker::Uninstall();
    EXPECT_EQ(Edit(1078)->text(), install.path(QStringLiteral("my loop.tlf")));

    // "Edit" opens it in the editor and waits.
    Button(1057)->click();
    EXPECT_EQ(editor->log(), install.path(QStringLiteral("my loop.tlf|")).toUtf8());
    editor.reset();

    QUrl opened;
    board::SetHelpOpener([&opened](const QUrl& url) { opened = url; });
    Button(57670)->click();
    board::SetHelpOpener(nullptr);
    EXPECT_EQ(opened.fragment(), QStringLiteral("control-board"));
    EXPECT_TRUE(QFile::exists(opened.toLocalFile())) << opened.toString().toStdString();

    CAboutDlg about(board.get());
    EXPECT_EQ(support::Control<QLabel>(about, "versionLabel")->text(),
              QStringLiteral("Version " TALVEN_VERSION));
    about.resize(about.sizeHint());
    support::SaveRender(about, QStringLiteral("about"));
}

TEST_F(BoardWindow, SaveResultNeedsAnExistingFolder)
{
    Edit(1058)->setText(install.path(QStringLiteral("nowhere/res")));
    board->OnSaveResultChanged();
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("No valid path")});
    recorder.clear();
    Edit(1058)->setText(install.path(QStringLiteral("res01.re")));
    board->OnSaveResultChanged();
    EXPECT_TRUE(recorder.empty());
    EXPECT_EQ(board->m_pathResultFile, install.path(QStringLiteral("res01")));
}

// The board never gets smaller than the size at which every control of every mode is whole.
TEST_F(BoardWindow, MinimumSizeKeepsEveryControlWhole)
{
    board->resize(10, 10);
    QApplication::processEvents();
    EXPECT_EQ(board->size(), board->minimumSize());
    for (int radio : {1053, 1040, 1038, 1389, 1246, 1253}) {
        SCOPED_TRACE(radio);
        Click(radio);
        QApplication::processEvents();
        for (QWidget* w : board->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(board.get()) || w->objectName().isEmpty() || w->inherits("QMenu"))
                continue;
            const QSize need = w->minimumSizeHint().boundedTo(w->maximumSize());
            EXPECT_GE(w->width(), need.width()) << w->objectName().toStdString();
            EXPECT_GE(w->height(), need.height()) << w->objectName().toStdString();
        }
    }
    support::SaveRender(*board, QStringLiteral("board-minimum-flexi"));
}

// A 1366 x 768 laptop screen with a window title bar and a desktop panel leaves about 1366 x 696
// pixels: the board in every mode, at its least and at its natural size, fits there.
TEST_F(BoardWindow, FitsALaptopScreen)
{
    const QSize room(1366, 768 - 32 - 40);
    EXPECT_LE(board->minimumSize().width(), room.width());
    EXPECT_LE(board->minimumSize().height(), room.height());
    for (int radio : {1051, 1053, 1253}) {
        SCOPED_TRACE(radio);
        Click(radio);
        QApplication::processEvents();
        const QSize natural = board->sizeHint().expandedTo(board->minimumSize());
        EXPECT_LE(natural.width(), room.width());
        EXPECT_LE(natural.height(), room.height());
    }
    board->resize(board->minimumSize());
    QApplication::processEvents();
    support::SaveRender(*board, QStringLiteral("board-least"));
}

// Every control has a name of its own for assistive technology, from its label or tooltip:
// no field answers with its group's title, no button with a bare "Select" or "Edit".
TEST_F(BoardWindow, EveryControlHasItsOwnAccessibleName)
{
    EXPECT_EQ(support::AccessibleNameFaults(board.get()).join('\n').toStdString(), "");
    const auto name = [this](const char* control) {
        QWidget* w = board->findChild<QWidget*>(QString::fromLatin1(control));
        QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        return a ? a->text(QAccessible::Name) : QStringLiteral("(none)");
    };
    // The result file is named by its label, the status line has a name, and each loop row's
    // frame is read with its own visible title, not as its enclosing "Loop".
    EXPECT_EQ(name("saveResultEdit"), "Save Result in:");
    EXPECT_EQ(name("statusLabel"), "Status");
    for (const char* frame : {"wavelengthGroup", "rayleighOrdersGroup", "polarAngleGroup", "stackParameterGroup", "azimuthGroup"}) {
        auto* box = board->findChild<QGroupBox*>(QString::fromLatin1(frame));
        ASSERT_NE(box, nullptr) << frame;
        EXPECT_EQ(name(frame), box->title()) << frame;
    }
}

TEST_F(BoardWindow, RendersInEachMode)
{
    board->resize(board->sizeHint());
    QApplication::processEvents();
    support::SaveRender(*board, QStringLiteral("board"));
    // And in 2D, with the azimuth row.
    Button(1053)->click();
    QApplication::processEvents();
    support::SaveRender(*board, QStringLiteral("board-2d"));
    Button(1253)->click();  // flexi loop
    QApplication::processEvents();
    support::SaveRender(*board, QStringLiteral("board-flexi"));
}

}  // namespace

namespace {

// Sends a key to the board as a user would: shortcuts work only in the active window.
void Press(CRCWADlg& board, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&board, key, modifiers);
}

void Activate(CRCWADlg& board)
{
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
}

}  // namespace

TEST_F(BoardWindow, AcceleratorsReachTheirButtonNotWhileItIsDisabled)
{
    Activate(*board);
    board->m_bParseWhenSelected = FALSE;  // no active file to parse after the cancelled picker
    auto& picker = support::ScriptedFilePicker::Install();  // answers nothing: cancelled
    const struct {
        Qt::Key key;
        int id;
        const char* caption;  // of the file picker the button opens
    } keys[] = {
        {Qt::Key_S, 1021, nullptr},
        {Qt::Key_R, 1211, "Result-File Selection"},
        {Qt::Key_A, 1032, "Select the result file(s) for diagram"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.id);
        board->EnableControl(k.id, true);
        const size_t before = picker.requests().size();
        Press(*board, k.key, Qt::ControlModifier);
        ASSERT_EQ(picker.requests().size(), before + 1);
        if (k.caption) {
            EXPECT_EQ(picker.requests().back().caption, QString::fromLatin1(k.caption));
        }
        board->EnableControl(k.id, false);
        Press(*board, k.key, Qt::ControlModifier);
        EXPECT_EQ(picker.requests().size(), before + 1);
    }
    support::ScriptedFilePicker::Uninstall();

    // A menu item's key opens its dialog, and nothing while the item is disabled.
    {
        support::ModalAnswer<CRCWA_Settings> settings([](CRCWA_Settings& dlg) { dlg.reject(); });
        Press(*board, Qt::Key_P, Qt::ControlModifier);
    }
    board->MenuItem(32811)->setEnabled(false);
    Press(*board, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();

    // Ctrl+D with no result file listed says why no graph opens, but not while the board is
    // locked (a run disables "Add" with the rest).
    board->EnableControl(1032, true);
    Activate(*board);
    board->Control(1032)->setFocus();   // in a text field Ctrl+D deletes a character
    ASSERT_FALSE(Enabled(32835));
    Press(*board, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(recorder.texts(), QStringList{"There is no result file selected"});
    board->EnableControl(1032, false);
    Press(*board, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(recorder.texts().size(), 1);
}

// The board's keys stand back while a text field has the focus: there they edit the text, and
// Enter ends the entry without pressing the default button ("Select").
TEST_F(BoardWindow, KeysInATextFieldEditTheText)
{
    Activate(*board);
    auto& picker = support::ScriptedFilePicker::Install();  // answers nothing: cancelled
    for (int id : {1021, 1032})
        board->EnableControl(id, true);
    QLineEdit* field = Edit(1000);
    field->setFocus();
    field->setText(QStringLiteral("0.633"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("0.633"));
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);  // cuts; the board's Ctrl+X is Exit
    EXPECT_EQ(field->text(), QString());
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    field->setText(QStringLiteral("0.633"));
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral(".633"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(picker.requests().empty());
    EXPECT_TRUE(board->isVisible());
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    support::ScriptedFilePicker::Uninstall();
}
