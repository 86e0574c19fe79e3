// The output editor offscreen: its rules applied to the controls, the project name check,
// "Get Propagative Orders", the pickers and "Save as", and a picture of it.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "board/output/DlgOutput.h"
#include "platform/Settings.h"
#include "support/AccessibleNames.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedFilePicker.h"
#include "support/Controls.h"
#include "support/Render.h"

using support::Control;

namespace {

// Each fixture has its own temporary directory holding an output control file and a 1D stack whose
// period line the propagative-orders button reads. The board values point at both.
struct Fixture {
    // Declared before the two paths because members initialize in declaration order, and the path
    // initializers call dir.filePath.
    QTemporaryDir dir;
    QString outCtr = dir.filePath("output.ctr");
    QString stack = dir.filePath("grating.tst");
    OutputBoardValues board;

    Fixture()
    {
        // The order block starts with −2, the x minimum that a later test expects to stay
        // untouched when the stack cannot be read.
        WriteFile(outCtr,
                  ".t.                  // lfout: file output\n"
                  "4                    // iout\n"
                  ".f.                  // l_info\n"
                  "'/r/test'            // name of the result file\n"
                  "6                    // i_eff\n"
                  ".t.                  // lpercent\n"
                  "-2\n2\n0\n0\n'0'\n'0'\n'0'\n'0'\n2\n.f.\n'0'\n");
        WriteFile(stack, "'1D_Stack'\n0.500000             // period\n");
        board.stackFile = stack;
        board.resultsDir = dir.path();
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A fatal failure here returns only from this helper, and the calling test goes on with
        // whatever was written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        // A missing file reads as empty, so before-and-after comparisons still work when nothing
        // was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

TEST(DlgOutput, AppliesTheRulesToTheControls)
{
    Fixture fx;
    fx.board.method = model::Method::Classic1D;
    CDlgOutput dlg(fx.board, fx.outCtr);
    dlg.adjustSize();
    support::SaveRender(dlg, QStringLiteral("output"));
    EXPECT_EQ(dlg.windowTitle(), "TALVEN Output Editor");
    // Every control must carry an accessible name. The faults are joined so that a failure lists
    // them all.
    EXPECT_EQ(support::AccessibleNameFaults(&dlg).join('\n').toStdString(), "");
    EXPECT_TRUE(Control<QRadioButton>(dlg, "allInOneRadio")->isChecked());    // All in One
    EXPECT_TRUE(Control<QRadioButton>(dlg, "complexValueRadio")->isChecked());    // Complex Value
    // With only Reflection ticked it is disabled, so the last ticked box cannot be cleared.
    // Ticking Transmission below enables it again.
    EXPECT_FALSE(Control<QCheckBox>(dlg, "reflectionCheck")->isEnabled());      // the only ticked box stays
    EXPECT_FALSE(Control<QWidget>(dlg, "yMinimumOrderEdit")->isEnabled());        // y orders only in 2D
    EXPECT_EQ(Control<QCheckBox>(dlg, "rMatrixTeFileCheck")->text(), "Filename R-Matrix TE");

    Control<QRadioButton>(dlg, "singleFilesRadio")->click();                      // Single Files
    EXPECT_TRUE(Control<QRadioButton>(dlg, "efficiencyRadio")->isChecked());    // complex value falls back
    EXPECT_FALSE(Control<QRadioButton>(dlg, "complexValueRadio")->isEnabled());

    Control<QCheckBox>(dlg, "transmissionCheck")->click();                         // tick Transmission
    EXPECT_TRUE(Control<QCheckBox>(dlg, "reflectionCheck")->isEnabled());
    Control<QRadioButton>(dlg, "noOutputFileRadio")->click();                      // No Output File
    EXPECT_FALSE(Control<QRadioButton>(dlg, "appendRadio")->isEnabled());

    Control<QCheckBox>(dlg, "rMatrixTeFileCheck")->click();
    EXPECT_TRUE(Control<QLineEdit>(dlg, "rMatrixTeFileEdit")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(dlg, "rMatrixTmFileEdit")->isEnabled());

    // Cancel must leave output.ctr unchanged byte for byte.
    const QByteArray before = Fixture::ReadFile(fx.outCtr);
    dlg.reject();
    EXPECT_EQ(Fixture::ReadFile(fx.outCtr), before);            // Cancel writes nothing
}

TEST(DlgOutput, RulesFollowAChangeOfStateThatIsNoClick)
{
    // A key or assistive technology changes a state without a click: the rules run as well.
    Fixture fx;
    fx.board.method = model::Method::Classic1D;
    CDlgOutput dlg(fx.board, fx.outCtr);
    // setChecked and toggle emit no clicked signal, so these checks show that the rules follow
    // state changes.
    Control<QRadioButton>(dlg, "singleFilesRadio")->setChecked(true);
    EXPECT_TRUE(Control<QRadioButton>(dlg, "efficiencyRadio")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dlg, "complexValueRadio")->isEnabled());
    Control<QCheckBox>(dlg, "transmissionCheck")->toggle();
    EXPECT_TRUE(Control<QCheckBox>(dlg, "reflectionCheck")->isEnabled());
    Control<QCheckBox>(dlg, "rMatrixTeFileCheck")->setChecked(true);
    EXPECT_TRUE(Control<QLineEdit>(dlg, "rMatrixTeFileEdit")->isEnabled());
    Control<QCheckBox>(dlg, "rMatrixTeFileCheck")->setChecked(false);
    EXPECT_FALSE(Control<QLineEdit>(dlg, "rMatrixTeFileEdit")->isEnabled());
}

TEST(DlgOutput, ProjectModeAndTwoDimensions)
{
    Fixture fx;
    fx.board.method = model::Method::TwoD;
    // In project mode the project checkbox is relabelled "Stack File". In 2D the y orders and the
    // diffraction-angles choice are enabled, and the propagative-orders button is disabled.
    fx.board.projectMode = TRUE;
    CDlgOutput dlg(fx.board, fx.outCtr);
    EXPECT_EQ(Control<QCheckBox>(dlg, "projectFileCheck")->text(), "Stack File");
    EXPECT_TRUE(Control<QRadioButton>(dlg, "allInOneRadio")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dlg, "diffractionAnglesRadio")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dlg, "getPropagatingOrdersButton")->isEnabled());
    EXPECT_TRUE(Control<QWidget>(dlg, "yMinimumOrderEdit")->isEnabled());
}

TEST(DlgOutput, ProjectNameIsCheckedAndItsExtensionForced)
{
    Fixture fx;
    {
        support::MessageRecorder rec;
        CDlgOutput dlg(fx.board, fx.outCtr);
        const QByteArray before = Fixture::ReadFile(fx.outCtr);
        Control<QCheckBox>(dlg, "projectFileCheck")->click();
        EXPECT_TRUE(Control<QLineEdit>(dlg, "projectFileEdit")->isEnabled());
        // An empty name with the box ticked is refused with one message, the result stays Rejected
        // and the file is unchanged.
        dlg.accept();                                            // ticked, empty name: refused
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(Fixture::ReadFile(fx.outCtr), before);

        Control<QLineEdit>(dlg, "projectFileEdit")->setText("/home/a.b/p");
        // The only dot in "/home/a.b/p" belongs to a folder, so .tpr is appended. IDOK accepts the
        // note and the name is saved as p.tpr.
        rec.answer(platform::IDOK);
        dlg.accept();
        ASSERT_EQ(rec.messages().size(), 2u);
        EXPECT_EQ(rec.messages()[1].text, "Talven Project File extension is forced to .tpr");
        EXPECT_EQ(rec.messages()[1].caption, "Note");
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(ReadOutCtrString(fx.outCtr, ocProjectName), QString("/home/a.b/p.tpr"));
        EXPECT_EQ(ReadOutCtrLogical(fx.outCtr, ocProject), true);
    }
    {
        support::MessageRecorder rec;
        CDlgOutput dlg(fx.board, fx.outCtr);
        Control<QLineEdit>(dlg, "projectFileEdit")->setText("/home/q.dat");
        // IDCANCEL on the same note keeps the name as typed, q.dat, and it is still saved.
        rec.answer(platform::IDCANCEL);                         // keep the name as typed
        dlg.accept();
        EXPECT_EQ(ReadOutCtrString(fx.outCtr, ocProjectName), QString("/home/q.dat"));
    }
    {
        support::MessageRecorder rec;
        CDlgOutput dlg(fx.board, fx.outCtr);
        // A non-integer order is refused with a message that names the field.
        Control<QLineEdit>(dlg, "xMaximumOrderEdit")->setText("x1");
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.messages()[0].text, "x maximum order: Please enter an integer.");
    }
}

TEST(DlgOutput, PropagativeOrdersUseMicrometres)
{
    Fixture fx;
    fx.board.theta = 30.0;
    // 632.8 nm becomes 0.6328 µm. Over period 0.5 at 30°, sin θ = 0.5 + 1.2656·m: m = 0 gives 0.5
    // and m = −1 gives −0.766, while m = 1 and m = −2 exceed 1. Hence −1..0.
    fx.board.wavelength = 632.8;   // the board shows nm
    fx.board.nm = TRUE;
    support::MessageRecorder rec;
    CDlgOutput dlg(fx.board, fx.outCtr);
    // A normal button that names what it does, wide enough for its caption.
    dlg.show();
    const QPushButton* get = Control<QPushButton>(dlg, "getPropagatingOrdersButton");
    EXPECT_EQ(get->text(), "Get Propagative Orders");
    // Checked after show() so that the layout has sized the button. It must not be narrower than
    // its caption needs.
    EXPECT_GE(get->width(), get->sizeHint().width());
    Control<QPushButton>(dlg, "getPropagatingOrdersButton")->click();
    EXPECT_TRUE(rec.empty());
    EXPECT_EQ(Control<QLineEdit>(dlg, "xMinimumOrderEdit")->text(), "-1");
    EXPECT_EQ(Control<QLineEdit>(dlg, "xMaximumOrderEdit")->text(), "0");

    Fixture none;
    // A stack that cannot be read gives one message mentioning the period, and the order fields
    // keep the file's values.
    none.board.stackFile = "not load";
    CDlgOutput dlg2(none.board, none.outCtr);
    Control<QPushButton>(dlg2, "getPropagatingOrdersButton")->click();
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(rec.messages()[0].text.contains("period"));
    EXPECT_EQ(Control<QLineEdit>(dlg2, "xMinimumOrderEdit")->text(), "-2");         // untouched
}

TEST(DlgOutput, PickersAndSaveAs)
{
    Fixture fx;
    // The picker stands in for the file dialogs: it returns queued answers and records each
    // caption and start directory. It is uninstalled at the end.
    auto& picker = support::ScriptedFilePicker::Install();
    CDlgOutput dlg(fx.board, fx.outCtr);
    QString announced;
    dlg.onOutCtrPathChanged = [&](const QString& p) { announced = p; };

    Control<QCheckBox>(dlg, "rMatrixTmFileCheck")->click();
    picker.answer(fx.dir.filePath("m/rtm.dat"));
    Control<QPushButton>(dlg, "chooseRMatrixTmFileButton")->click();
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, "RTM File Selection");
    EXPECT_EQ(picker.requests()[0].directory, fx.dir.path());
    EXPECT_EQ(Control<QLineEdit>(dlg, "rMatrixTmFileEdit")->text(), fx.dir.filePath("m/rtm.dat"));
    // The folder of the picked file is stored under Directories/FnameRTM for the next pick.
    EXPECT_EQ(platform::GetProfileString("Directories", "FnameRTM"), fx.dir.filePath("m"));

    const QByteArray before = Fixture::ReadFile(fx.outCtr);
    // Save as changes the target: the callback announces it and OutCtrPath returns it. accept then
    // writes there and leaves the first file as it was.
    const QString other = fx.dir.filePath("other.ctr");
    picker.answer(other);
    Control<QPushButton>(dlg, "saveAsButton")->click();
    EXPECT_EQ(announced, other);
    EXPECT_EQ(dlg.OutCtrPath(), other);
    dlg.accept();
    EXPECT_EQ(Fixture::ReadFile(fx.outCtr), before);
    EXPECT_EQ(ReadOutCtrString(other, ocMatrixRTM), fx.dir.filePath("m/rtm.dat"));
    support::ScriptedFilePicker::Uninstall();
}

TEST(DlgOutput, AFailedWriteKeepsTheEditorOpen)
{
    Fixture fx;
    support::MessageRecorder rec;
    // The folder does not exist, so reading in the constructor already raises a message, which is
    // cleared. The failed write on accept adds exactly one message, keeps the result Rejected and
    // creates nothing.
    CDlgOutput dlg(fx.board, fx.dir.filePath("no/such/folder/output.ctr"));
    rec.clear();   // the missing file's message when it was read
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(rec.messages().size(), 1u);
    EXPECT_FALSE(QFile::exists(fx.dir.filePath("no/such/folder/output.ctr")));
}
