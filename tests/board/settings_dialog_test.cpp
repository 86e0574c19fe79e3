// General Settings and the colour-table editor offscreen: values shown, taken and refused,
// the pickers and programs, OK and Cancel, the board's "Settings" command, and pictures.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/AssistiveTool.h"
#include "support/BoardWindowTest.h"
#include "support/AccessibleNames.h"
#include "board/settings/ColorTable.h"
#include "board/settings/RCWA_ColTab.h"
#include "board/settings/RCWA_Settings.h"
#include "platform/Settings.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedFilePicker.h"
#include "support/TempFileTest.h"
#include "support/ModalAnswer.h"
#include "support/Controls.h"
#include "support/RecordingProgram.h"
#include "support/Render.h"

using support::BoardWindowTest;

using support::Control;

namespace {

// Fixture for General Settings: a temporary output.ctr and a board parameter set with known
// values, so each field can be checked against what the board held and read back after OK.
class SettingsDialog : public support::TempFileTest {
protected:
    SettingsDialog() : TempFileTest("output.ctr")
    {
        // The output control file has an lfout line and an iout line holding -1; the OK test
        // expects OK to turn the iout line into 4 once the loop has been ticked.
        write(".t.                  // lfout\n-1                   // iout\n");
        // The colour table, script and output file all lie in the test's folder, so the pickers'
        // preset names can be compared with path().
        board.m_pathOutCtrFile = path();
        board.m_pathColorTab = path("ColorTab.txt");
        board.m_pathPython = path("run.py");
        board.m_nThreads = 3;
        board.m_nDelayMs = 75;
        // Substrate height is set here, but superstrate height is left as the board has it, which
        // the tests read as 0.1.
        board.m_flSubstrateHeight = 0.25f;
        board.m_bShowOrders = true;
        // The editor starts as "SciTe"; later tests overwrite the field to see whether OK copies
        // it.
        board.m_strEditor = "SciTe";
    }
    // Finds a line edit by its object name; all field tests go through these names.
    QLineEdit* Edit(CRCWA_Settings& d, const char* name) { return Control<QLineEdit>(d, name); }

    // The dialog edits this object by reference, so the tests read results from it after OK,
    // Cancel or accept().
    CBoardParams board;
    // Catches message boxes instead of showing them; empty means the dialog raised none.
    support::MessageRecorder rec;
};

}  // namespace

TEST_F(SettingsDialog, ShowsTheBoardsValuesAndApplyUsesEveryProcessor)
{
    // The second argument is the folder the colour-table picker starts in (the picker test checks
    // this).
    CRCWA_Settings dlg(board, m_dir.path());
    dlg.adjustSize();
    // Saves a picture of the dialog under the name "settings".
    support::SaveRender(dlg, QStringLiteral("settings"));
    EXPECT_EQ(dlg.windowTitle(), "General Settings");
    EXPECT_EQ(Control<QLabel>(dlg, "coreCountLabel")->text(), QString::number(board::ProcessorCount()));
    EXPECT_EQ(Edit(dlg, "threadCountEdit")->text(), "3");
    EXPECT_EQ(Edit(dlg, "delayMsEdit")->text(), "75");
    EXPECT_EQ(Edit(dlg, "substrateHeightEdit")->text(), "0.25");
    EXPECT_EQ(Edit(dlg, "superstrateHeightEdit")->text(), "0.1");
    EXPECT_EQ(Edit(dlg, "colorTableFileEdit")->text(), path("ColorTab.txt"));
    EXPECT_EQ(Edit(dlg, "editorEdit")->text(), "SciTe");
    EXPECT_TRUE(Control<QCheckBox>(dlg, "showOrdersCheck")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dlg, "useNewFileAfterEditCheck")->isChecked());
    // The loop starts unticked, so both thread fields start greyed out.
    EXPECT_FALSE(Control<QCheckBox>(dlg, "parallelLoopCheck")->isChecked());
    EXPECT_FALSE(Edit(dlg, "threadCountEdit")->isEnabled());
    EXPECT_FALSE(Edit(dlg, "delayMsEdit")->isEnabled());

    // Ticking the loop fills the thread count with the processor count and enables both fields;
    // unticking sets it to 1 and greys it again.
    Control<QCheckBox>(dlg, "parallelLoopCheck")->click();
    EXPECT_EQ(Edit(dlg, "threadCountEdit")->text(), QString::number(board::ProcessorCount()));
    EXPECT_TRUE(Edit(dlg, "threadCountEdit")->isEnabled());
    EXPECT_TRUE(Edit(dlg, "delayMsEdit")->isEnabled());
    Control<QCheckBox>(dlg, "parallelLoopCheck")->click();
    EXPECT_EQ(Edit(dlg, "threadCountEdit")->text(), "1");
    EXPECT_FALSE(Edit(dlg, "threadCountEdit")->isEnabled());
    // Ticked without a click, as assistive technology does: the same.
    Control<QCheckBox>(dlg, "parallelLoopCheck")->setChecked(true);
    EXPECT_EQ(Edit(dlg, "threadCountEdit")->text(), QString::number(board::ProcessorCount()));
    EXPECT_TRUE(Edit(dlg, "delayMsEdit")->isEnabled());
    EXPECT_TRUE(rec.empty());
}

TEST_F(SettingsDialog, OkCopiesTheValuesAndSwitchesTheOutputFile)
{
    CRCWA_Settings dlg(board, m_dir.path());
    Control<QCheckBox>(dlg, "parallelLoopCheck")->click();
    Edit(dlg, "threadCountEdit")->setText("2");
    Edit(dlg, "delayMsEdit")->setText("10");
    // Exponent notation is taken: "1.5e-1" arrives as 0.15f.
    Edit(dlg, "superstrateHeightEdit")->setText("1.5e-1");
    Edit(dlg, "pythonScriptEdit")->setText("/s/other.py");
    // Silent starts off and parse-when-selected starts on, so each click flips its value, as the
    // checks below show.
    Control<QCheckBox>(dlg, "silentCheck")->click();
    Control<QCheckBox>(dlg, "parseWhenSelectedCheck")->click();
    Control<QPushButton>(dlg, "okButton")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(rec.empty());
    EXPECT_EQ(board.m_nThreads, 2);
    EXPECT_EQ(board.m_nDelayMs, 10);
    EXPECT_TRUE(board.m_bParallelLoop);
    EXPECT_TRUE(board.m_bSilent);
    EXPECT_FALSE(board.m_bParseWhenSelected);
    EXPECT_EQ(board.m_flSuperstratHeight, 0.15f);
    EXPECT_EQ(board.m_pathPython, "/s/other.py");
    // Only the iout line of the output file is rewritten; the lfout line and the comment text
    // stay.
    EXPECT_EQ(contents(), ".t.                  // lfout\n4                   // iout\n");
}

TEST_F(SettingsDialog, CancelAndAnUnappliedLoopLeaveBoardAndFileAlone)
{
    const std::string before = contents();
    {
        CRCWA_Settings dlg(board, m_dir.path());
        Edit(dlg, "delayMsEdit")->setText("999");
        Control<QCheckBox>(dlg, "parallelLoopCheck")->click();
        // The loop is ticked and then cancelled, so nothing may reach the board or the file.
        Control<QPushButton>(dlg, "cancelButton")->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(board.m_nDelayMs, 75);
    EXPECT_FALSE(board.m_bParallelLoop);
    {
        CRCWA_Settings dlg(board, m_dir.path());
        Edit(dlg, "delayMsEdit")->setText("999");
        // accept() without touching the loop copies the delay, but the output file stays byte for
        // byte as before; in these tests only a change to the loop setting rewrote it.
        dlg.accept();
    }
    EXPECT_EQ(board.m_nDelayMs, 999);
    EXPECT_EQ(contents(), before);
}

TEST_F(SettingsDialog, RefusedFieldsKeepTheirValuesAndAreNamed)
{
    // Each case names a field, a text it must refuse, and the end of the message that refusal
    // shows.
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"threadCountEdit", "-2", "# of Threads: Please enter a positive integer."},
        {"threadCountEdit", "2.5", "# of Threads: Please enter a positive integer."},
        {"threadCountEdit", "0", "# of Threads: Please enter a positive integer."},
        {"delayMsEdit", "fast", "Delay/ms: Please enter an integer of 0 or more."},
        {"delayMsEdit", "-1", "Delay/ms: Please enter an integer of 0 or more."},
        {"substrateHeightEdit", "0,3", "Substrate Height: Please enter a number of 0 or more."},
        {"superstrateHeightEdit", "1e99", "Superstrat Height: Please enter a number of 0 or more."},
        // A negative height would draw the medium inside out.
        {"substrateHeightEdit", "-0.2", "Substrate Height: Please enter a number of 0 or more."},
        {"superstrateHeightEdit", "-1", "Superstrat Height: Please enter a number of 0 or more."},
    };
    // Every case works on its own copy of the board, so one refused value cannot leak into the
    // next case.
    for (const Case& c : cases) {
        // The editor is changed along with the bad field to show that accept goes on after a
        // refusal and still copies the valid fields.
        CBoardParams b = board;
        b.m_bParallelLoop = true;   // the thread fields are enabled
        CRCWA_Settings dlg(b, m_dir.path());
        Edit(dlg, c.name)->setText(c.text);
        Edit(dlg, "editorEdit")->setText("kate");
        rec.clear();
        dlg.accept();
        // Exactly one message per refused field; the text ends with the field's label and the
        // rule.
        ASSERT_EQ(rec.messages().size(), 1u) << c.text;
        EXPECT_TRUE(rec.messages()[0].text.endsWith(c.message))
            << c.text << ": " << rec.messages()[0].text.toStdString();
        // The copy goes on with what was taken.
        EXPECT_EQ(b.m_strEditor, "kate");
        // The refused field keeps the value it had, and so does every other number: 3 threads, 75
        // ms, 0.25 and 0.1.
        EXPECT_EQ(b.m_nThreads, 3);
        EXPECT_EQ(b.m_nDelayMs, 75);
        EXPECT_EQ(b.m_flSubstrateHeight, 0.25f);
        EXPECT_EQ(b.m_flSuperstratHeight, 0.1f);
    }
    // Blanks around a number are taken, and a delay of 0.
    CRCWA_Settings dlg(board, m_dir.path());
    // Blanks around a number are trimmed, so " 1 " is taken as 1 thread; 0 is refused for threads
    // but a delay of 0 is taken.
    Edit(dlg, "threadCountEdit")->setText(" 1 ");
    Edit(dlg, "delayMsEdit")->setText("0");
    Edit(dlg, "substrateHeightEdit")->setText(" 2 ");
    rec.clear();
    dlg.accept();
    EXPECT_TRUE(rec.empty());
    EXPECT_EQ(board.m_nThreads, 1);
    EXPECT_EQ(board.m_nDelayMs, 0);
    // The check box carries a name for screen readers, and no control in the dialog lacks one.
    EXPECT_EQ(support::Control<QCheckBox>(dlg, "parallelLoopCheck")->accessibleName(), "Parallel Loop");
    EXPECT_EQ(support::AccessibleNameFaults(&dlg).join('\n').toStdString(), "");
    EXPECT_EQ(board.m_flSubstrateHeight, 2.0f);
}

TEST_F(SettingsDialog, PickersStartInTheirFolderAndDoNotStoreIt)
{
    // The profile holds a start folder for the Python picker but none for the colour table.
    platform::WriteProfileString("Directories", "FnamePy", "/scripts");
    // Replaces the file picker: it records each request and returns the queued answers in order.
    auto& picker = support::ScriptedFilePicker::Install();
    CRCWA_Settings dlg(board, m_dir.path());

    picker.answer(path("tables/new colours.txt"));
    Control<QPushButton>(dlg, "loadColorTableFileButton")->click();
    // An empty answer stands for Cancel, so the script field must keep its value.
    picker.answer(QString());   // cancelled: the value stays
    Control<QPushButton>(dlg, "loadPythonScriptButton")->click();

    ASSERT_EQ(picker.requests().size(), 2u);
    const platform::FilePickerRequest& colour = picker.requests()[0];
    EXPECT_EQ(colour.caption, "Color Table File Selection");
    // The colour picker starts in the folder given to the dialog; the Python picker starts in the
    // folder from the profile. Each offers the field's current file name.
    EXPECT_EQ(colour.directory, m_dir.path());
    EXPECT_EQ(colour.fileName, path("ColorTab.txt"));
    // These pickers open files, so no overwrite prompt is asked for.
    EXPECT_FALSE(colour.confirmOverwrite);
    const platform::FilePickerRequest& python = picker.requests()[1];
    EXPECT_EQ(python.caption, "Python Script File Selection");
    EXPECT_EQ(python.directory, "/scripts");
    EXPECT_EQ(python.fileName, path("run.py"));

    EXPECT_EQ(Edit(dlg, "colorTableFileEdit")->text(), path("tables/new colours.txt"));
    EXPECT_EQ(Edit(dlg, "pythonScriptEdit")->text(), path("run.py"));
    // Picking a file stores no folder in the profile: FnameColor stays empty and FnamePy keeps
    // "/scripts".
    EXPECT_EQ(platform::GetProfileString("Directories", "FnameColor"), QString());
    EXPECT_EQ(platform::GetProfileString("Directories", "FnamePy"), "/scripts");
    support::ScriptedFilePicker::Uninstall();
}

TEST_F(SettingsDialog, EditorsGetThePathAsOneArgument)
{
    // A name with a blank and a semicolon shows whether the path reaches the editor as one
    // argument and not through a shell.
    board.m_pathPython = path("my script; rm x.py");
    const support::RecordingProgram myEditor(path("myeditor"));
    board.m_strEditor = myEditor.path();
    const support::RecordingEditor notepad(path("notepad"));
    {
        CRCWA_Settings dlg(board, m_dir.path());
        Control<QPushButton>(dlg, "editPythonScriptEditorButton")->click();   // "Edit": the editor of the settings, waited for
        Control<QPushButton>(dlg, "editPythonScriptNotepadButton")->click();   // "Notepad" on the script, waited for
        // Both buttons wait for the editor to end; afterwards the dialog is enabled again.
        EXPECT_TRUE(dlg.isEnabled());
        EXPECT_TRUE(rec.empty());
        // Each log holds the full path once, unsplit.
        EXPECT_EQ(myEditor.log() + notepad.log(),
                  (path("my script; rm x.py|") + path("my script; rm x.py|")).toUtf8());

        // A relative name that begins with "-" goes as a path, never as an option.
        const QString before = QDir::currentPath();
        // The current folder is switched so that the relative "--x.py" resolves to the test
        // folder; the editor must get it as an absolute path.
        QDir::setCurrent(m_dir.path());
        Edit(dlg, "pythonScriptEdit")->setText(QStringLiteral("--x.py"));
        // Empties the log so that only this click is compared.
        support::WriteFile(myEditor.logPath(), {});
        Control<QPushButton>(dlg, "editPythonScriptEditorButton")->click();
        // The current folder is restored before the check, so a failure cannot leave it changed
        // for later tests.
        QDir::setCurrent(before);
        EXPECT_EQ(myEditor.log(), (path("--x.py") + QLatin1Char('|')).toUtf8());

        // An editor that cannot be found gives a single message naming it.
        Edit(dlg, "editorEdit")->setText("no-such-editor-anywhere");
        Control<QPushButton>(dlg, "editPythonScriptEditorButton")->click();
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_TRUE(rec.messages()[0].text.contains("no-such-editor-anywhere"));
    }
}

TEST_F(SettingsDialog, EditOpensTheTableNamedInTheField)
{
    // A second table whose only entry is Si shows which file the editor opened.
    write("Si   255\n", "other.txt");
    CRCWA_Settings dlg(board, m_dir.path());
    // The field is changed without OK; the table opened must be the one in the field, not the
    // board's stored path.
    Edit(dlg, "colorTableFileEdit")->setText(path("other.txt"));
    QString shownId;
    // Runs when the colour-table dialog becomes modal, reads the first entry's ID and closes it
    // with Cancel.
    support::ModalAnswer<CRCWA_ColTab> answer([&](CRCWA_ColTab& tab) {
        support::TouchEverythingByTool(dlg);  // beneath the table: nothing opens or changes
        shownId = Control<QLineEdit>(tab, "materialIdEdit")->text();
        tab.reject();
    });
    Control<QPushButton>(dlg, "editColorTableButton")->click();
    // Closing the table leaves the field unchanged and no modal window open.
    EXPECT_EQ(shownId, "Si");
    EXPECT_EQ(Edit(dlg, "colorTableFileEdit")->text(), path("other.txt"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

namespace {

// Fixture for the colour-table editor: a table of three entries in the form "ID colour number"
// with one broken line among them.
class ColTabDialog : public support::TempFileTest {
protected:
    ColTabDialog() : TempFileTest("ColorTab.txt")
    {
        write("Si 255\nbroken line\nAu 65280\nSiO2 16711680\n");
    }
    // The colour chooser is a static hook, so it is reset after each test to stop one test's stub
    // from answering in the next.
    void TearDown() override { CRCWA_ColTab::SetColorChooser({}); }
    static QString Id(CRCWA_ColTab& d) { return Control<QLineEdit>(d, "materialIdEdit")->text(); }
    static QString Current(CRCWA_ColTab& d) { return Control<QLabel>(d, "currentEntryLabel")->text(); }
    static QString Total(CRCWA_ColTab& d) { return Control<QLabel>(d, "totalEntriesLabel")->text(); }
    // Up clicks the button named previousEntryButton; in these tests it moves to the following
    // entry, for example from index 0 to 1.
    static void Up(CRCWA_ColTab& d) { Control<QToolButton>(d, QStringLiteral("previousEntryButton"))->click(); }
    static void Down(CRCWA_ColTab& d) { Control<QToolButton>(d, QStringLiteral("nextEntryButton"))->click(); }

    support::MessageRecorder rec;
};

}  // namespace

TEST_F(ColTabDialog, StepsThroughTheEntries)
{
    CRCWA_ColTab dlg(path());
    EXPECT_EQ(dlg.windowTitle(), "Color Table");
    EXPECT_EQ(support::AccessibleNameFaults(&dlg).join('\n').toStdString(), "");
    dlg.adjustSize();
    support::SaveRender(dlg, QStringLiteral("colortab"));
    EXPECT_EQ(Id(dlg), "Si");
    // Colour numbers hold red in the low byte: 255 is RGB(255,0,0), Au's 65280 (0xFF00) is green
    // and SiO2's 16711680 (0xFF0000) is blue.
    EXPECT_EQ(dlg.Color(), platform::RGB(255, 0, 0));
    EXPECT_EQ(Current(dlg), "0");
    // The broken line is not counted, so the total is 3 and the indices run 0 to 2.
    EXPECT_EQ(Total(dlg), "3");

    Down(dlg);   // before the first: nothing changes
    EXPECT_EQ(Id(dlg), "Si");
    EXPECT_EQ(Current(dlg), "0");
    Up(dlg);
    EXPECT_EQ(Id(dlg), "Au");
    EXPECT_EQ(dlg.Color(), platform::RGB(0, 255, 0));
    EXPECT_EQ(Current(dlg), "1");
    Up(dlg);
    Up(dlg);     // past the last: nothing changes
    EXPECT_EQ(Id(dlg), "SiO2");
    EXPECT_EQ(Current(dlg), "2");
    Down(dlg);
    EXPECT_EQ(Id(dlg), "Au");
    EXPECT_TRUE(rec.empty());

    // What a screen reader calls the arrows is what they do.
    auto named = [&](const char* name) {
        // Finds a tool button by the name a screen reader gives it; null if none has that name.
        for (auto* b : dlg.findChildren<QToolButton*>())
            if (b->accessibleName() == QLatin1String(name))
                return b;
        return static_cast<QToolButton*>(nullptr);
    };
    ASSERT_TRUE(named("Next entry") && named("Previous entry"));
    named("Next entry")->click();
    EXPECT_EQ(Id(dlg), "SiO2");
    named("Previous entry")->click();
    EXPECT_EQ(Id(dlg), "Au");
}

TEST_F(ColTabDialog, AddAndOkStoreCancelDoesNot)
{
    // Stands in for the colour dialog: it always chooses RGB(1,2,3) and reports the choice as
    // accepted.
    CRCWA_ColTab::SetColorChooser([](QWidget*, platform::COLORREF* c) {
        *c = platform::RGB(1, 2, 3);
        return true;
    });
    {
        CRCWA_ColTab dlg(path());
        Up(dlg);
        Control<QPushButton>(dlg, "colorCodeButton")->click();
        EXPECT_EQ(dlg.Color(), platform::RGB(1, 2, 3));
        // 197121 is 1 + 2·256 + 3·65536. The line of the existing Au entry is rewritten with three
        // blanks before the number, and the broken line stays in the file.
        Control<QPushButton>(dlg, "addEntryButton")->click();   // "Au" changes in place; the total still grows
        EXPECT_EQ(Current(dlg), "3");
        EXPECT_EQ(Total(dlg), "4");
        EXPECT_EQ(contents(), "Si   255\nbroken line\nAu   197121\nSiO2   16711680\n");

        // A one-character ID still raises the total to 5 but writes nothing to the file.
        Control<QLineEdit>(dlg, "materialIdEdit")->setText("X");   // one character: not stored
        Control<QPushButton>(dlg, "addEntryButton")->click();
        EXPECT_EQ(Total(dlg), "5");
        EXPECT_EQ(contents(), "Si   255\nbroken line\nAu   197121\nSiO2   16711680\n");

        Control<QLineEdit>(dlg, "materialIdEdit")->setText("GaAs");
        // Cancel does not store the ID typed before it.
        Control<QPushButton>(dlg, "cancelButton")->click();
        EXPECT_EQ(contents(), "Si   255\nbroken line\nAu   197121\nSiO2   16711680\n");
    }
    {
        // A new dialog shows the first entry, Si with 255, so OK under the new ID GaAs appends
        // "GaAs   255".
        CRCWA_ColTab dlg(path());
        Control<QLineEdit>(dlg, "materialIdEdit")->setText("GaAs");
        Control<QPushButton>(dlg, "okButton")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The colour shown with the first entry goes with the new ID.
        EXPECT_EQ(contents(),
                  "Si   255\nbroken line\nAu   197121\nSiO2   16711680\nGaAs   255\n");
    }
    {
        CRCWA_ColTab dlg(path());
        // An ID with a blank is refused with a message, and nothing is written.
        Control<QLineEdit>(dlg, "materialIdEdit")->setText("my metal");
        Control<QPushButton>(dlg, "okButton")->click();
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_TRUE(rec.messages()[0].text.contains("blanks"));
    }
    // Si, Au, SiO2 and GaAs: the broken line and the refused ID do not count.
    EXPECT_EQ(board::CountColorTableEntries(path()), 4);
}

TEST_F(ColTabDialog, AMissingTableStartsEmptyAndIsCreated)
{
    // A file that does not exist yet gives an empty ID and a total of 0; stepping does not move
    // past index 0.
    CRCWA_ColTab dlg(path("new.txt"));
    EXPECT_EQ(Id(dlg), "");
    EXPECT_EQ(Total(dlg), "0");
    Up(dlg);
    EXPECT_EQ(Current(dlg), "0");
    Control<QLineEdit>(dlg, "materialIdEdit")->setText("Cu");
    // Add creates the file, with the starting colour 0.
    Control<QPushButton>(dlg, "addEntryButton")->click();
    EXPECT_EQ(contents("new.txt"), "Cu   0\n");
    EXPECT_EQ(Total(dlg), "1");
    EXPECT_TRUE(rec.empty());
}

// The board's "Settings" button opens the dialog and takes its values at OK.
TEST_F(BoardWindowTest, SettingsCommandOpensGeneralSettings)
{
    OpenBoard();
    board->m_strEditor = QStringLiteral("SciTe");
    // The dialog must be a child of the board window; the editor set in it reaches the board only
    // through OK.
    support::ModalAnswer<CRCWA_Settings> answer([this](CRCWA_Settings& dlg) {
        EXPECT_EQ(dlg.parentWidget(), board.get());
        Control<QLineEdit>(dlg, "editorEdit")->setText(QStringLiteral("kate"));
        Control<QPushButton>(dlg, "okButton")->click();
    });
    Click("settingsButton");
    EXPECT_EQ(board->m_strEditor, QStringLiteral("kate"));
    EXPECT_TRUE(recorder.empty());
}
