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
#include <set>
#include <vector>

#include "support/AccessibleNames.h"
#include "support/BoardWindowTest.h"
#include "support/FileBytes.h"
#include "board/window/AboutDlg.h"
#include "board/window/Help.h"
#include "board/settings/RCWA_Settings.h"
#include "board/window/RCWADlg.h"
#include "support/ScriptedFilePicker.h"
#include "support/LoopModes.h"
#include "support/MessageRecorder.h"
#include "support/Methods.h"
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
    for (const char* name : {"loadStackFileAction", "loadOutputFileAction", "resultFileAction",
                             "newStackFileAction", "exitAction", "editStackFileAction",
                             "editOutCtrAction", "getStackAction", "setStackAction",
                             "setInputAction", "settingsAction", "showAnglesAction",
                             "addCurveAction", "removeCurveAction", "diagramAction"})
        EXPECT_NE(board->MenuItem(name), nullptr) << name;
    EXPECT_FALSE(board->MenuItem("diagramAction")->isEnabled());
    EXPECT_FALSE(board->MenuItem("resultFileAction")->isEnabled());
    EXPECT_TRUE(Button("lambdaLoopRadio")->isChecked());
    EXPECT_TRUE(Button("solverClassic1DRadio")->isChecked());
    EXPECT_TRUE(Button("orderXCheck")->isChecked());
    EXPECT_FALSE(Enabled("startButton"));
    EXPECT_FALSE(Visible("deleteResultFileButton"));
    EXPECT_EQ(board->Control("startButton")->toolTip(),
              QStringLiteral("Start the regular Computation"));
}

// The mode logic names controls and menu items by object name: every name it gives in any
// state is one the board has, so a misspelt name cannot wait for its rare state to show.
TEST_F(BoardWindow, ModeLogicNamesOnlyControlsAndMenuItemsOfTheBoard)
{
    std::set<QString> controls, menuItems;
    board::BoardModeInput in;
    for (model::Method method : support::kAllMethods)
        for (board::LoopMode mode : support::kAllLoopModes)
            for (const char* file : {"not load", "/s/grating.tst", "/p/run.tpr"})
                for (int bits = 0; bits < 128; ++bits) {
                    in.method = method;
                    in.loopMode = mode;
                    in.activeFile = QLatin1String(file);
                    in.wildcardLine = bits & 1 ? 4 : -1;
                    in.wildcardType = bits & 1 ? 2 : -1;
                    in.flexiLoop = (bits >> 1) & 1;
                    in.la = (bits >> 2) & 1;
                    in.sym = (bits >> 3) & 1;
                    in.xy = (bits >> 4) & 1;
                    in.dyn = (bits >> 5) & 1;
                    in.phi = (bits >> 6) & 1 ? 90.0 : 0.0;
                    const board::BoardView v = board::ComputeBoardView(in);
                    for (const auto* states : {&v.visible, &v.enabled})
                        for (const auto& [name, on] : *states)
                            controls.insert(name);
                    for (const auto& [name, text] : v.captions)
                        controls.insert(name);
                    for (const auto& [name, on] : v.menuEnabled)
                        menuItems.insert(name);
                }
    EXPECT_GT(controls.size(), 50u);
    for (const QString& name : controls)
        EXPECT_NE(board->findChild<QWidget*>(name), nullptr) << name.toStdString();
    EXPECT_EQ(menuItems.size(), 3u);
    for (const QString& name : menuItems)
        EXPECT_NE(board->MenuItem(name), nullptr) << name.toStdString();
}

TEST_F(BoardWindow, MethodAndLoopRadiosShowTheirRows)
{
    // Azimuth rows appear for the conical method only.
    EXPECT_FALSE(Visible("azimuthGroup"));
    Button("solverConical1DRadio")->click();
    EXPECT_TRUE(Visible("azimuthGroup"));
    EXPECT_TRUE(Visible("azimuthIncidenceEdit"));
    EXPECT_FALSE(Visible("teComputationCheck"));
    EXPECT_EQ(board->m_pathSolverExe, install.path(QStringLiteral("TALVEN_1DC.exe")));

    Button("phiLoopRadio")->click();  // azimuth loop
    EXPECT_EQ(board->LoopMode(), board::LoopMode::Azimuth);
    EXPECT_TRUE(Visible("azimuthLoopStartEdit"));
    EXPECT_FALSE(Visible("azimuthIncidenceEdit"));
    EXPECT_FALSE(Enabled("solverCMethod1DRadio"));

    // Back to "1D Classic": the azimuth loop becomes a wavelength loop.
    Button("solverClassic1DRadio")->click();
    EXPECT_EQ(board->LoopMode(), board::LoopMode::Wavelength);
    EXPECT_TRUE(Button("lambdaLoopRadio")->isChecked());
    EXPECT_TRUE(Visible("wavelengthLoopStartEdit"));
    EXPECT_FALSE(Visible("wavelengthEdit"));
    EXPECT_FALSE(Visible("azimuthGroup"));

    Button("truncationLoopRadio")->click();  // truncation
    EXPECT_TRUE(Visible("truncationLoopStartEdit"));
    EXPECT_FALSE(Visible("lowestRayleighOrderEdit"));
    EXPECT_FALSE(Visible("dynamicOrdersCheck"));
    EXPECT_EQ(Text("rayleighOrdersNegLabel"), QStringLiteral("Start"));
    EXPECT_EQ(Text("rayleighOrdersPosLabel"), QStringLiteral("End"));
}

TEST_F(BoardWindow, WildcardLoopWithoutWildcardFallsBack)
{
    EXPECT_FALSE(Visible("wildcardLoopRadio"));
    board->SetLoopMode(board::LoopMode::Wildcard);
    board->UpdateData(FALSE);
    board->UpdateControls();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text,
              QStringLiteral("No wildcard set in stack file - run wavelength loop instead\nnot load"));
    EXPECT_EQ(board->LoopMode(), board::LoopMode::Wavelength);
    EXPECT_TRUE(Button("lambdaLoopRadio")->isChecked());
}

// A radio or check box ticked by a program (or assistive technology) runs its handler as a
// click does: the members and the rows follow, so a run uses what the window shows.
TEST_F(BoardWindow, RadiosAndLaFollowProgrammaticChanges)
{
    Button("solver2DRadio")->setChecked(true);  // 2D: every loop row and "La" are offered
    EXPECT_EQ(board->Method(), model::Method::TwoD);
    EXPECT_TRUE(Visible("lalanneCheck"));
    using board::LoopMode;
    const struct {
        const char* radio;
        LoopMode mode;
        const char *rowField, *singleField;
    } loops[] = {
        {"truncationLoopRadio", LoopMode::Truncation, "truncationLoopStartEdit",
         "lowestRayleighOrderEdit"},
        {"thetaLoopRadio", LoopMode::PolarAngle, "polarAngleLoopStartEdit",
         "polarAngleIncidenceEdit"},
        {"phiLoopRadio", LoopMode::Azimuth, "azimuthLoopStartEdit", "azimuthIncidenceEdit"},
        {"lambdaLoopRadio", LoopMode::Wavelength, "wavelengthLoopStartEdit", "wavelengthEdit"}};
    for (const auto& l : loops) {
        SCOPED_TRACE(l.radio);
        Button(l.radio)->setChecked(true);
        EXPECT_EQ(board->LoopMode(), l.mode);
        EXPECT_TRUE(Visible(l.rowField));
        EXPECT_FALSE(Visible(l.singleField));
    }
    // The wildcard radio without a wildcard line: the handler refuses it as a click would.
    Button("wildcardLoopRadio")->setChecked(true);
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(board->LoopMode(), LoopMode::Wavelength);
    EXPECT_TRUE(Button("lambdaLoopRadio")->isChecked());

    Button("lalanneCheck")->setChecked(true);
    EXPECT_TRUE(board->m_bLa);
    EXPECT_TRUE(Visible("lalanneFactorEpsWeightingEdit"));
    Button("lalanneCheck")->setChecked(false);
    EXPECT_FALSE(board->m_bLa);
    EXPECT_FALSE(Visible("lalanneFactorEpsWeightingEdit"));
}

TEST_F(BoardWindow, TwoDControlsSymAndSlider)
{
    Button("solver2DRadio")->click();
    EXPECT_TRUE(Visible("lalanneCheck"));
    EXPECT_TRUE(Visible("accuracySpeedSlider"));
    EXPECT_FALSE(Visible("lalanneFactorEpsWeightingEdit"));
    EXPECT_FALSE(Enabled("symmetryCheck"));  // azimuth 0
    EXPECT_TRUE(Visible("ordersXYCheck"));

    Button("lalanneCheck")->click();  // "La"
    EXPECT_TRUE(Visible("lalanneFactorEpsWeightingEdit"));

    Edit("azimuthIncidenceEdit")->setText(QStringLiteral("90"));
    board->OnAzimuthChanged();
    EXPECT_TRUE(Enabled("symmetryCheck"));
    Button("symmetryCheck")->click();
    EXPECT_EQ(board->m_bSym, TRUE);
    EXPECT_EQ(board->m_pathSolverExe, install.path(QStringLiteral("TALVEN_2DSX.exe")));
    EXPECT_FALSE(Visible("lalanneCheck"));
    EXPECT_FALSE(Visible("lalanneFactorEpsWeightingEdit"));
    EXPECT_FALSE(Visible("accuracySpeedSlider"));

    // Leaving 90 degrees unticks "Sym".
    Edit("azimuthIncidenceEdit")->setText(QStringLiteral("90.0001"));
    board->OnAzimuthChanged();
    EXPECT_FALSE(Enabled("symmetryCheck"));
    EXPECT_FALSE(Button("symmetryCheck")->isChecked());
    EXPECT_EQ(board->m_pathSolverExe, install.path(QStringLiteral("TALVEN_2D.exe")));

    board->m_sliderSpeed->setValue(25);
    board->OnSpeedReleased();
    EXPECT_FLOAT_EQ(board->m_flSpeed2D, 2.5f);
    EXPECT_EQ(Text("accuracySpeedValueLabel"), QStringLiteral("12.25"));
    board->m_sliderSpeed->setValue(0);
    board->OnSpeedReleased();
    EXPECT_EQ(Text("accuracySpeedValueLabel"), QStringLiteral("1"));
}

// The speed follows the slider however it moves: keys, a value set by an assistive tool, and
// a mouse drag, which counts once, when the handle is let go.
TEST_F(BoardWindow, SpeedSliderTakesEveryWayOfMovingIt)
{
    Button("solver2DRadio")->click();
    QSlider* slider = board->m_sliderSpeed;
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_FLOAT_EQ(board->m_flSpeed2D, 0.1f);
    EXPECT_EQ(Text("accuracySpeedValueLabel"), QStringLiteral("1.21"));
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_FLOAT_EQ(board->m_flSpeed2D, 2.5f);
    EXPECT_EQ(Text("accuracySpeedValueLabel"), QStringLiteral("12.25"));

    slider->setValue(10);  // a screen reader sets the value
    EXPECT_FLOAT_EQ(board->m_flSpeed2D, 1.0f);
    EXPECT_EQ(Text("accuracySpeedValueLabel"), QStringLiteral("4"));

    slider->setSliderDown(true);  // dragging
    slider->setSliderPosition(20);
    EXPECT_FLOAT_EQ(board->m_flSpeed2D, 1.0f);
    slider->setSliderDown(false);  // let go
    EXPECT_FLOAT_EQ(board->m_flSpeed2D, 2.0f);
    EXPECT_EQ(Text("accuracySpeedValueLabel"), QStringLiteral("9"));
}

TEST_F(BoardWindow, PolarisationsDynXYAndNm)
{
    Button("teComputationCheck")->click();  // untick TE
    EXPECT_FALSE(Enabled("tmComputationCheck"));
    Button("teComputationCheck")->click();
    EXPECT_TRUE(Enabled("tmComputationCheck"));

    Edit("highestRayleighOrderEdit")->setText(QStringLiteral("11"));
    Button("dynamicOrdersCheck")->click();  // "dyn"
    EXPECT_EQ(Edit("lowestRayleighOrderEdit")->text(), QStringLiteral("7"));
    EXPECT_EQ(Text("rayleighOrdersNegLabel"), QStringLiteral("Min"));
    Button("dynamicOrdersCheck")->click();
    EXPECT_EQ(Edit("lowestRayleighOrderEdit")->text(), QStringLiteral("-11"));
    EXPECT_EQ(Text("rayleighOrdersNegLabel"), QStringLiteral("Neg"));

    // "X&Y" in 2D makes the lowest field a count; leaving 2D turns it off again.
    Button("solver2DRadio")->click();
    Button("ordersXYCheck")->click();
    EXPECT_EQ(Edit("lowestRayleighOrderEdit")->text(), QStringLiteral("11"));
    EXPECT_EQ(Text("rayleighOrdersNegLabel"), QStringLiteral("X"));
    Button("solverClassic1DRadio")->click();
    EXPECT_FALSE(Button("ordersXYCheck")->isChecked());
    EXPECT_EQ(Edit("lowestRayleighOrderEdit")->text(), QStringLiteral("-11"));
    EXPECT_EQ(Text("rayleighOrdersNegLabel"), QStringLiteral("Neg"));

    Button("wavelengthInNmCheck")->click();  // "nm"
    EXPECT_EQ(Edit("wavelengthEdit")->text(), QStringLiteral("400"));
    EXPECT_EQ(Text("wavelengthGroup"), QStringLiteral(" Wavelength in nm"));
    Button("wavelengthInNmCheck")->click();
    EXPECT_EQ(Edit("wavelengthEdit")->text(), QStringLiteral("0.4"));
}

TEST_F(BoardWindow, FlexiLoopHidesTheRowsAndBringsThemBack)
{
    Button("flexiLoopCheck")->click();
    EXPECT_EQ(Text("loopGroup"), QStringLiteral("Parameter to print"));
    EXPECT_TRUE(Visible("loopFileEdit"));
    EXPECT_FALSE(Visible("wavelengthGroup"));
    EXPECT_FALSE(Visible("wavelengthLoopStartEdit"));
    Button("flexiLoopCheck")->click();
    EXPECT_EQ(Text("loopGroup"), QStringLiteral("Loop"));
    EXPECT_FALSE(Visible("loopFileEdit"));
    EXPECT_TRUE(Visible("wavelengthGroup"));
    EXPECT_TRUE(Visible("wavelengthLoopStartEdit"));
    EXPECT_TRUE(Visible("polarAngleIncidenceEdit"));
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
    Button("pythonButton")->click();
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
    Button("pythonButton")->click();
    EXPECT_EQ(ipython.log(), (board->m_pathPython + '|' + board->m_pathPython + '|').toUtf8());
    // A relative name that begins with "-" goes as a path, never as an option.
    support::WriteFile(install.path(QStringLiteral("--x.py")), "print(1)\n");
    board->m_pathPython = QStringLiteral("--x.py");
    support::WriteFile(ipython.logPath(), {});
    Button("pythonButton")->click();
    qputenv("PATH", oldPath);
    EXPECT_EQ(ipython.log(), (install.path(QStringLiteral("--x.py")) + '|').toUtf8());

    // Closing with a refused value keeps the board open; a good one closes it.
    Edit("polarAngleIncidenceEdit")->setText(QStringLiteral("100"));
    EXPECT_FALSE(board->close());
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(recorder.messages().size(), 1u);
    Edit("polarAngleIncidenceEdit")->setText(QStringLiteral("10"));
    EXPECT_TRUE(board->close());
    EXPECT_EQ(board->result(), QDialog::Accepted);
}

TEST_F(BoardWindow, LaterFunctionsSaySoPlainly)
{
    Button("newStackButton")->click();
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
    Button("flexiLoopCheck")->click();
    Button("loadLoopFileButton")->click();
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, QStringLiteral("Select an talven loop file"));
    EXPECT_EQ(picker.requests()[0].directory, install.path(QStringLiteral("Output")));
    support::ScriptedFilePicker::Uninstall();
    EXPECT_EQ(Edit("loopFileEdit")->text(), install.path(QStringLiteral("my loop.tlf")));

    // "Edit" opens it in the editor and waits.
    Button("editLoopFileNotepadButton")->click();
    EXPECT_EQ(editor->log(), install.path(QStringLiteral("my loop.tlf|")).toUtf8());
    editor.reset();

    QUrl opened;
    board::SetHelpOpener([&opened](const QUrl& url) { opened = url; });
    Button("helpButton")->click();
    board::SetHelpOpener(nullptr);
    EXPECT_EQ(opened.fragment(), QStringLiteral("control-board"));
    EXPECT_TRUE(QFile::exists(opened.toLocalFile())) << opened.toString().toStdString();

    CAboutDlg about(board.get());
    EXPECT_EQ(support::Control<QLabel>(about, "versionLabel")->text(),
              QStringLiteral("Version " TALVEN_VERSION));
    about.resize(about.sizeHint());
    support::SaveRender(about, QStringLiteral("about"));
}

// An order range that cannot be right is refused at Start, both fields named by the captions
// they show, before anything is written; where the two fields bound no range (a truncation
// loop, "X&Y" in 2D) Start goes on.
TEST_F(BoardWindow, StartRefusesALowestOrderAboveTheHighest)
{
    struct Case {
        const char* what;
        std::vector<const char*> clicks;
        const char* lowest;
        const char* shown[2];  // the captions named; null when Start goes on
    };
    const Case cases[] = {
        {"orders", {}, "20", {"Neg", "Pos"}},
        {"dynamic orders", {"dynamicOrdersCheck"}, "20", {"Min", "Max"}},
        // With "dyn" the fields are the least and the most orders also where "X&Y" is ticked:
        // the input file holds minus the highest order, no count of x orders.
        {"dynamic orders with x and y orders in 2D",
         {"solver2DRadio", "ordersXYCheck", "dynamicOrdersCheck"}, "20", {"Min", "Max"}},
        {"a range", {}, "-10", {}},
        {"one order", {}, "10", {}},
        {"x and y orders in 2D", {"solver2DRadio", "ordersXYCheck"}, "20", {}},
        {"truncation loop", {"truncationLoopRadio"}, "20", {}},
        // The rows of the loop file give the orders: the fields are not looked at.
        {"flexi loop", {"flexiLoopCheck"}, "20", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board.reset();
        OpenBoard();
        for (const char* name : c.clicks)
            Click(name);
        Edit("lowestRayleighOrderEdit")->setText(QString::fromLatin1(c.lowest));
        Edit("highestRayleighOrderEdit")->setText(QStringLiteral("10"));
        const QByteArray input = TempInstall::Read(board->m_pathInputFile);
        recorder.clear();
        board->OnStart();
        ASSERT_EQ(recorder.texts().size(), 1);
        if (c.shown[0]) {
            EXPECT_EQ(recorder.texts()[0].toStdString(),
                      QStringLiteral("Lowest Rayleigh order: \"%1\" (20) lies above the highest "
                                     "Rayleigh order \"%2\" (10).\nThe lowest order may not lie "
                                     "above the highest; nothing was started.")
                          .arg(QLatin1String(c.shown[0]), QLatin1String(c.shown[1]))
                          .toStdString());
            EXPECT_EQ(TempInstall::Read(board->m_pathInputFile), input);
        } else {
            // On to the next check: there is no stack to run.
            EXPECT_TRUE(recorder.texts()[0].startsWith("No stack file is loaded"))
                << recorder.texts()[0].toStdString();
        }
    }
}

// With "X&Y" in 2D the lowest field is the number of orders in x that the solver gets: one
// outside the range of the highest field (the number in y) is refused at Start, the field
// named, before anything is written; where the field holds no count Start goes on.
TEST_F(BoardWindow, StartRefusesAnOrderCountInXOutsideTheFieldsRange)
{
    struct Case {
        const char* what;
        std::vector<const char*> clicks;
        const char* lowest;
        bool refused;
    };
    const std::vector<const char*> xy = {"solver2DRadio", "ordersXYCheck"};
    const Case cases[] = {
        {"negative", xy, "-2", true},
        {"above the range", xy, "1001", true},
        {"none", xy, "0", false},
        {"the most", xy, "1000", false},
        {"flexi loop", {"solver2DRadio", "ordersXYCheck", "flexiLoopCheck"}, "-2", false},
        {"truncation loop", {"solver2DRadio", "ordersXYCheck", "truncationLoopRadio"}, "-2", false},
        {"without X&Y", {"solver2DRadio"}, "-2", false},
        // With "dyn" the input file holds minus the highest order: the field is no count.
        {"dynamic orders", {"solver2DRadio", "ordersXYCheck", "dynamicOrdersCheck"}, "-2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board.reset();
        OpenBoard();
        for (const char* name : c.clicks)
            Click(name);
        Edit("lowestRayleighOrderEdit")->setText(QString::fromLatin1(c.lowest));
        Edit("highestRayleighOrderEdit")->setText(QStringLiteral("10"));
        const QByteArray input = TempInstall::Read(board->m_pathInputFile);
        recorder.clear();
        board->OnStart();
        ASSERT_EQ(recorder.texts().size(), 1);
        if (c.refused) {
            EXPECT_EQ(recorder.texts()[0].toStdString(),
                      QStringLiteral("Lowest Rayleigh order: \"X\" (%1) is the number of orders "
                                     "in x while \"X&Y\" is ticked: an integer between 0 and "
                                     "1000.\nNothing was started.")
                          .arg(QLatin1String(c.lowest))
                          .toStdString());
            EXPECT_EQ(TempInstall::Read(board->m_pathInputFile), input);
            EXPECT_EQ(board->focusWidget(), Edit("lowestRayleighOrderEdit"));
        } else {
            EXPECT_TRUE(recorder.texts()[0].startsWith("No stack file is loaded"))
                << recorder.texts()[0].toStdString();
        }
    }
}

// The board never gets smaller than the size at which every control of every mode is whole.
TEST_F(BoardWindow, MinimumSizeKeepsEveryControlWhole)
{
    board->resize(10, 10);
    QApplication::processEvents();
    EXPECT_EQ(board->size(), board->minimumSize());
    for (const char* radio : {"solver2DRadio", "phiLoopRadio", "truncationLoopRadio",
                              "ordersXYCheck", "lalanneCheck", "flexiLoopCheck"}) {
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
    for (const char* radio : {"solverClassic1DRadio", "solver2DRadio", "flexiLoopCheck"}) {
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
    for (const char* frame : {"wavelengthGroup", "rayleighOrdersGroup", "polarAngleGroup",
                              "stackParameterGroup", "azimuthGroup"}) {
        auto* box = board->findChild<QGroupBox*>(QString::fromLatin1(frame));
        ASSERT_NE(box, nullptr) << frame;
        EXPECT_EQ(name(frame), box->title()) << frame;
    }
    // A frame whose title changes is heard by its new title.
    Button("wavelengthInNmCheck")->click();
    Button("flexiLoopCheck")->click();
    EXPECT_EQ(name("loopGroup"), "Parameter to print");
    EXPECT_EQ(name("wavelengthGroup"), " Wavelength in nm");
}

TEST_F(BoardWindow, RendersInEachMode)
{
    board->resize(board->sizeHint());
    QApplication::processEvents();
    support::SaveRender(*board, QStringLiteral("board"));
    // And in 2D, with the azimuth row.
    Button("solver2DRadio")->click();
    QApplication::processEvents();
    support::SaveRender(*board, QStringLiteral("board-2d"));
    Button("flexiLoopCheck")->click();  // flexi loop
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
        const char* button;
        const char* caption;  // of the file picker the button opens
    } keys[] = {
        {Qt::Key_S, "selectStackFileWorkButton", nullptr},
        {Qt::Key_R, "selectResultFileButton", "Result-File Selection"},
        {Qt::Key_A, "addResultFileButton", "Select the result file(s) for diagram"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.button);
        board->EnableControl(k.button, true);
        const size_t before = picker.requests().size();
        Press(*board, k.key, Qt::ControlModifier);
        ASSERT_EQ(picker.requests().size(), before + 1);
        if (k.caption) {
            EXPECT_EQ(picker.requests().back().caption, QString::fromLatin1(k.caption));
        }
        board->EnableControl(k.button, false);
        Press(*board, k.key, Qt::ControlModifier);
        EXPECT_EQ(picker.requests().size(), before + 1);
    }
    support::ScriptedFilePicker::Uninstall();

    // A menu item's key opens its dialog, and nothing while the item is disabled.
    {
        support::ModalAnswer<CRCWA_Settings> settings([](CRCWA_Settings& dlg) { dlg.reject(); });
        Press(*board, Qt::Key_P, Qt::ControlModifier);
    }
    board->MenuItem("settingsAction")->setEnabled(false);
    Press(*board, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();

    // Ctrl+D with no result file listed says why no graph opens, but not while the board is
    // locked (a run disables "Add" with the rest).
    board->EnableControl("addResultFileButton", true);
    Activate(*board);
    // In a text field Ctrl+D deletes a character.
    board->Control("addResultFileButton")->setFocus();
    ASSERT_FALSE(Enabled("diagramButton"));
    Press(*board, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(recorder.texts(), QStringList{"There is no result file selected"});
    board->EnableControl("addResultFileButton", false);
    Press(*board, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(recorder.texts().size(), 1);
}

// The board's keys stand back while a text field has the focus: there they edit the text, and
// Enter ends the entry without pressing the default button ("Select").
TEST_F(BoardWindow, KeysInATextFieldEditTheText)
{
    Activate(*board);
    auto& picker = support::ScriptedFilePicker::Install();  // answers nothing: cancelled
    for (const char* name : {"selectStackFileWorkButton", "addResultFileButton"})
        board->EnableControl(name, true);
    QLineEdit* field = Edit("wavelengthLoopStartEdit");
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
