// The board's file commands offscreen: the result list and result file, the energy-error
// file, the active stack or project file, the output-control file and its editor.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/BoardWindowTest.h"
#include "board/window/BoardViewHooks.h"
#include "board/output/DlgOutput.h"
#include "board/output/OutputControl.h"
#include "board/window/RCWADlg.h"
#include "model/TextFile.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedFilePicker.h"
#include "support/ModalAnswer.h"
#include "support/RecordingProgram.h"

using support::BoardWindowTest;
using support::TempInstall;

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Each test starts with the scripted picker installed before OpenBoard, so it is already in place
// while the board starts. TearDown undoes this in reverse: the board is destroyed first, then the
// picker is removed.
class BoardFileCommands : public BoardWindowTest {
protected:
    void SetUp() override
    {
        picker = &support::ScriptedFilePicker::Install();
        OpenBoard();
    }
    void TearDown() override
    {
        // The board goes before the picker and hooks. Both hooks are reset to empty functions
        // because the lambdas set in the tests capture test locals such as seen, handed and answer
        // by reference. A hook left installed would point at dead stack frames in the next test.
        board.reset();
        support::ScriptedFilePicker::Uninstall();
        board::SetResultGraphHook({});
        board::SetStackEditorHook({});
    }

    QString CtrLine(int line)
    {
        CTextFile f(board->m_pathCtrFile, CTextFile::modeRead);
        QString v;
        f.ReadValue(line, valString, &v);
        return v;
    }
    QString OutCtrLine3()
    {
        CTextFile f(board->m_pathOutCtrFile, CTextFile::modeRead);
        QString v;
        f.GetLine(3, v);
        return v;
    }

    // Points at the instance that Install returns. It is valid from SetUp until Uninstall in
    // TearDown.
    support::ScriptedFilePicker* picker = nullptr;
};

}  // namespace

TEST_F(BoardFileCommands, ResultListAddRemoveAndDiagram)
{
    // Ten files fit within the list's limit, so all of them are added. The last one picked becomes
    // the current result file, and its folder is remembered in the profile.
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << install.path(QString("R/a%1.re").arg(i));
    picker->answerMany(ten);
    Click("addResultFileButton");
    EXPECT_EQ(board->m_nResultFiles, 10);
    EXPECT_EQ(Text("selectedResultFileLabel"), "10 File(s)");
    EXPECT_TRUE(Enabled("removeResultFileButton") && Enabled("diagramButton") &&
                board->MenuItem("diagramAction")->isEnabled());
    EXPECT_EQ(board->m_pathResultFile, ten.last());
    EXPECT_EQ(platform::GetProfileString("Directories", "Results"), install.path("R"));

    // The second pick is a duplicate of ten[0] plus fourteen new files. The count goes from 10 to
    // 12 because the duplicate is skipped and only b0 and b1 are taken before the cap. That puts
    // b1 at index 11 and disables Add.
    QStringList more{ten[0]};
    for (int i = 0; i < 14; ++i)
        more << install.path(QString("S/b%1.te").arg(i));
    picker->answerMany(more);
    Click("addResultFileButton");
    EXPECT_EQ(board->m_nResultFiles, 12);   // the duplicate is skipped, the rest dropped
    EXPECT_EQ(board->ResultFiles()[11], install.path("S/b1.te"));
    EXPECT_FALSE(Enabled("addResultFileButton"));
    // Dropping the files beyond the cap raises no message.
    EXPECT_TRUE(recorder.empty());

    // Rows 0 and 5 are removed together, taking the count from 12 to 10. Row 0 was ten[0], and
    // freeing two slots re-enables Add.
    board->m_listResults->item(0)->setSelected(true);
    board->m_listResults->item(5)->setSelected(true);
    Click("removeResultFileButton");
    EXPECT_EQ(board->m_nResultFiles, 10);
    EXPECT_TRUE(Enabled("addResultFileButton"));
    EXPECT_FALSE(board->ResultFiles().contains(ten[0]));

    // The graph hook sees the board as both params and owner, plus the app's folders, and curve
    // data exists during the call. Removing file 0 from inside the call must still reach the
    // board: afterwards the count is 9, the label reads 9, and the old second file is first. The
    // curve data is released once the hook returns.
    QStringList seen;
    board::SetResultGraphHook([&](const board::BoardContext& c) {
        seen = c.resultFiles();
        EXPECT_EQ(c.params, board.get());
        EXPECT_EQ(c.owner, board.get());
        EXPECT_EQ(c.folders.results, theApp.m_pathResultsDir);
        EXPECT_EQ(c.folders.nkData, theApp.m_pathNKDataDir);
        EXPECT_NE(board->m_pCurveData, nullptr);
        c.removeResultFile(0);   // as the graph does with a file it cannot read
    });
    Click("diagramButton");
    EXPECT_EQ(seen.size(), 10);
    EXPECT_EQ(board->m_pCurveData, nullptr);
    EXPECT_EQ(board->m_nResultFiles, 9);
    EXPECT_EQ(Text("selectedResultFileLabel"), "9 File(s)");
    EXPECT_EQ(board->ResultFiles()[0], seen[1]);

    board->m_listResults->selectAll();
    Click("removeResultFileButton");
    EXPECT_EQ(Text("selectedResultFileLabel"), "0 File(s)");
    EXPECT_FALSE(Enabled("removeResultFileButton") || Enabled("diagramButton") ||
                 board->MenuItem("removeCurveAction")->isEnabled());
    // Calling the handler directly bypasses the disabled button. With an empty list it gives
    // exactly one message.
    board->OnDiagram();   // Ctrl+D still reaches it
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "There is no result file selected");
}

TEST_F(BoardFileCommands, ChoosingTheResultFileRewritesLineThree)
{
    // The board's start made its result file the one line 3 names.
    EXPECT_EQ(OutCtrLine3(), "'" + board->m_pathResultFile + "'   \\* name of the result file *\\");
    const QString before = OutCtrLine3();
    const QString listed = install.path("R/test01.ree");
    picker->answerMany({listed});
    Click("addResultFileButton");
    ASSERT_EQ(board->m_nResultFiles, 1);
    EXPECT_EQ(OutCtrLine3(), before);   // Add does not touch the output-control file
    board->m_listResults->setCurrentRow(0);
    board->OnResultListDblClk();
    EXPECT_EQ(OutCtrLine3(), "'" + install.path("R/test") + "'   \\* name of the result file *\\");
    EXPECT_EQ(Text("saveResultEdit"), install.path("R/test"));
    EXPECT_EQ(board->m_pathResultFile, listed);
    {
        // The field shows the listed file's base name: "Notepad" opens the file itself.
        support::RecordingEditor editor(install.path("editor.sh"));
        board->OnNotepadResultFile();
        // The editor runs separately, so the test waits until its log is non-empty. The log holds
        // each path it was given, followed by "|".
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.log().isEmpty(); }));
        EXPECT_EQ(editor.log(), (listed + "|").toUtf8());
    }

    const QString chosen = install.path("R/out.txt");
    QDir().mkpath(install.path("R"));  // "..." takes a name in a folder that exists
    picker->answer(chosen);
    board->OnSelectResultFile();   // "..." is live once a stack file is active
    EXPECT_EQ(OutCtrLine3(), "'" + chosen + "'   \\* name of the result file *\\");
    EXPECT_EQ(board->m_pathResultFile, chosen);
    EXPECT_TRUE(Enabled("startButton") && Enabled("saveResultEdit"));
    EXPECT_FALSE(Enabled("editResultFileNotepadButton"));   // the file does not exist yet
    EXPECT_EQ(ReadOutCtrString(board->m_pathOutCtrFile, ocResultFile), chosen);

    // Without a line 3 the result file stays as it was.
    TempInstall::Write(board->m_pathOutCtrFile, ".t.\n-1\n");
    board->SetResultFile(install.path("R/other01.re"));
    EXPECT_EQ(board->m_pathResultFile, chosen);
    EXPECT_EQ(TempInstall::Read(board->m_pathOutCtrFile), QByteArray(".t.\n-1\n"));
}

// "Save Result in:" always shows the file that Start writes: a name typed there counts when
// the field is left or Start is pressed, and one that cannot be used is refused with the field
// and the path named, the field showing the file in use again.
TEST_F(BoardFileCommands, SaveResultInShowsTheFileStartWrites)
{
    const auto line3 = [this] {
        return ReadOutCtrString(board->m_pathOutCtrFile, ocResultFile).value_or("(none)");
    };
    const QString inUse = line3();
    ASSERT_EQ(Text("saveResultEdit").toStdString(), inUse.toStdString());
    // The field's own file is picked again with "...", and its folder must exist for the pick to
    // be accepted. This makes Start and the field live for the cases below.
    QDir().mkpath(QFileInfo(inUse).path());
    picker->answer(inUse);
    board->OnSelectResultFile();  // "..." makes Start and the field live
    ASSERT_TRUE(Enabled("startButton"));
    // A snapshot of the input file. It is compared at the end to show that no case, including
    // those through Start, rewrote it.
    const QByteArray input = TempInstall::Read(board->m_pathInputFile);

    struct Case {
        const char* what;
        const char* typed;  // below the installation folder
        bool viaStart;      // Start pressed (its key, an assistive tool) without leaving
        const char* base;   // the result name afterwards; null: refused
        bool picked = false;  // chosen with "..." instead of typed: the same rule
        const char* refused = nullptr;  // the name the refusal gives, when not the one typed
    };
    const Case cases[] = {
        {"left, no such folder", "nowhere/res", false, nullptr},
        {"Start, no such folder", "nowhere/res", true, nullptr},
        {"left, a result file", "res01.re", false, "res01"},
        {"Start, a new name", "R2/out.txt", true, "R2/out"},
        {"left empty", "", false, nullptr},
        {"picked, no such folder", "nowhere/res", false, nullptr, true},
        {"left, a folder", "R2", false, nullptr},
        {"Start, a folder", "R2/", true, nullptr},
        {"picked, a folder", "R2", false, nullptr, true},
        {"left, a folder's name with an extension", "R2.old", false, nullptr, false, "R2"},
    };
    // R2 is created before the loop. The folder cases then meet an existing folder, and
    // "R2/out.txt" has a folder to go into.
    QDir().mkpath(install.path("R2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.clear();
        const QString before = line3();
        // An empty entry yields an empty QString rather than the installation folder, so the
        // "names no file" case really is empty.
        const QString typed = *c.typed ? install.path(QString::fromLatin1(c.typed)) : QString();
        const QString resultFileBefore = board->m_pathResultFile;
        if (c.picked) {
            picker->answer(typed);
            board->OnSelectResultFile();
            // Every picked case in the table is refused, so the result file must be the one from
            // before the pick.
            EXPECT_EQ(board->m_pathResultFile, resultFileBefore);
        } else {
            Edit("saveResultEdit")->setText(typed);
            if (c.viaStart)
                Click("startButton");
            else
                board->OnSaveResultChanged();
        }
        if (!c.base) {
            ASSERT_FALSE(recorder.empty());
            const QString named =
                c.refused ? install.path(QString::fromLatin1(c.refused)) : typed;
            // The reason is chosen in this order: empty, then a folder, then a missing folder. For
            // "R2.old" the named path is install/R2, which is a folder, so the folder text is
            // expected even though "R2.old" itself does not exist.
            const char* why = !*c.typed                     ? "\nIt names no file."
                              : QFileInfo(named).isDir()    ? "\nIt is a folder, not a file."
                                                            : "\nIts folder does not exist.";
            EXPECT_EQ(recorder.texts()[0], "No valid path in \"Save Result in:\":\n" + named +
                                               why + " The results still go to:\n" + before);
            // A single message shows that Start stopped at the refusal and did not go on to its
            // stack check.
            EXPECT_EQ(recorder.texts().size(), 1);  // Start went no further
            EXPECT_EQ(line3(), before);
        } else {
            // When a name is accepted through Start, the one expected message is Start's own
            // refusal of the missing stack.
            EXPECT_EQ(line3(), install.path(QString::fromLatin1(c.base)));
            // Start goes on with the new name: here to its own refusal of the missing stack.
            EXPECT_EQ(recorder.texts().size(), c.viaStart ? 1 : 0);
        }
        EXPECT_EQ(Text("saveResultEdit"), line3());
    }
    EXPECT_EQ(TempInstall::Read(board->m_pathInputFile), input);

    // Another output-control file: the field shows the result file it names.
    const QString other = install.path("Output/other.ctr");
    // The copy has "R2/out", left by the cases above, replaced with a path outside the
    // installation. Selecting the copy must then show that path in the field.
    TempInstall::Write(other, TempInstall::Read(board->m_pathOutCtrFile)
                                  .replace(install.path("R2/out").toUtf8(), "/elsewhere/run"));
    picker->answer(other);
    Click("selectOutputControlFileButton");
    EXPECT_EQ(Text("saveResultEdit"), "/elsewhere/run");
    {
        // "Notepad" beside the field opens the file the field shows, which the run writes.
        support::RecordingEditor editor(install.path("editor.sh"));
        // Notepad opens the shown path even though /elsewhere/run does not exist.
        board->OnNotepadResultFile();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.log().isEmpty(); }));
        EXPECT_EQ(editor.log(), "/elsewhere/run|");
    }

    // An output-control file without a line for the result file: said, and the field keeps
    // what it showed.
    TempInstall::Write(other, ".t.\n-1\n");
    recorder.clear();
    Edit("saveResultEdit")->setText(install.path("R2/x"));
    board->OnSaveResultChanged();
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts()[0].startsWith("\"Save Result in:\" cannot name the result file"));
    EXPECT_TRUE(recorder.texts()[0].endsWith(other));
    EXPECT_EQ(Text("saveResultEdit"), "/elsewhere/run");
}

TEST_F(BoardFileCommands, EnergyErrorShowAndFlush)
{
    const QString energy = install.path("energy_error.txt");
    // With no energy-error file yet, Show reports it once instead of opening an editor.
    board->OnShowEnergyError();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "No energy error file found");
    support::RecordingEditor editor(install.path("editor.sh"));
    TempInstall::Write(energy, "0.001\n");
    // The file is written after the board started, so the button is enabled by hand before it is
    // clicked.
    board->EnableControl("showEnergyErrorButton", true);
    Click("showEnergyErrorButton");
    EXPECT_EQ(editor.log(), (energy + "|").toUtf8());
    // Flush deletes the file and disables Show again.
    Click("flushEnergyErrorButton");
    EXPECT_FALSE(QFile::exists(energy));
    EXPECT_FALSE(Enabled("showEnergyErrorButton"));
}

TEST_F(BoardFileCommands, SelectingTheStackOrProjectFile)
{
    QDir().mkpath(install.path("Stack"));
    const QString stack = install.path("Stack/grating.tst");
    TempInstall::Write(stack, "'1D_Stack'\n0.500000\n0\n0\n(1.0,0.0)\n1.0\n0\n(1.0,0.0)\n1.0\n");
    // Parsing is off so that selecting the stack leaves its contents unchanged.
    board->m_bParseWhenSelected = false;
    picker->answer(stack);
    Click("selectStackFileWorkButton");
    EXPECT_EQ(board->m_pathGitterFile, stack);
    EXPECT_EQ(CtrLine(1), stack);
    EXPECT_EQ(Text("activeStackFileLabel"), stack);
    EXPECT_FALSE(board->m_bProjectMode);
    EXPECT_TRUE(Enabled("stackEditorButton") && Enabled("showAnglesButton") &&
                board->MenuItem("showAnglesAction")->isEnabled());
    EXPECT_EQ(platform::GetProfileString("Directories", "Stack"), install.path("Stack"));

    const QString project = install.path("Stack/run.tpr");
    // The project is saved with a start of 0.25, then the board and its controls are set to 0.2.
    // After the project is loaded, 0.25 in both the member and the edit can only come from the
    // project's input section.
    board->m_flWStart = 0.25;   // a wavelength loop keeps its range in the project
    ASSERT_TRUE(board->WriteProjectFile(project));
    board->m_flWStart = 0.2;
    board->UpdateData(FALSE);
    picker->answer(project);
    Click("selectStackFileWorkButton");
    EXPECT_TRUE(board->m_bProjectMode);
    EXPECT_NEAR(board->m_flWStart, 0.25, 1e-6);   // the project's input section, shown
    EXPECT_EQ(Text("wavelengthLoopStartEdit"), "0.25");
    EXPECT_EQ(CtrLine(1), project);
    EXPECT_FALSE(Enabled("showAnglesButton"));
    EXPECT_EQ(board->Control("startButton")->toolTip(), "Extract results from project file");

    Click("selectStackFileWorkButton");   // cancelled: nothing changes
    EXPECT_EQ(board->m_pathGitterFile, project);
    // The dialog's filter lists project files before stack files.
    ASSERT_FALSE(picker->requests().empty());
    EXPECT_EQ(picker->requests().back().filter.toStdString(),
              "Talven Project Files (*.tpr);;Stack Files (*.txt *.tst)");

    // This path holds an apostrophe and was never written. Choosing it records a message and
    // leaves the project active.
    picker->answer(install.path("Stack/it's.tst"));
    Click("selectStackFileWorkButton");
    EXPECT_EQ(board->m_pathGitterFile, project);
    EXPECT_FALSE(recorder.empty());
}

TEST_F(BoardFileCommands, SelectingTheOutputControlFile)
{
    const QString other = install.path("Output/other.ctr");
    // The output-control file is written out and copied. Selecting the copy must update both the
    // board and index 2 of the control file.
    install.WriteOutputControl();
    QFile::copy(board->m_pathOutCtrFile, other);
    picker->answer(other);
    Click("selectOutputControlFileButton");
    EXPECT_EQ(board->m_pathOutCtrFile, other);
    EXPECT_EQ(CtrLine(2), other);
    EXPECT_EQ(picker->requests().back().caption, "Select an output control file");
}

TEST_F(BoardFileCommands, NewAndEditThroughTheStackEditor)
{
    QString handed = "unset";
    QString answer;
    // handed records the name the board passes to the editor. On return, name is overwritten with
    // answer, as a Save As would do.
    board::SetStackEditorHook([&](const board::BoardContext&, QString& name) {
        handed = name;
        name = answer;
    });
    answer = install.path("Stack/new.tst");
    Click("newStackButton");
    // "New" passes an empty name, and the returned name becomes the active stack file.
    EXPECT_EQ(handed, "");
    EXPECT_EQ(board->m_pathGitterFile, answer);
    EXPECT_EQ(CtrLine(1), answer);
    EXPECT_TRUE(Enabled("stackEditorButton"));

    answer.clear();   // "New" cancelled: no active file
    Click("newStackButton");
    EXPECT_EQ(board->m_pathGitterFile, "");
    EXPECT_EQ(CtrLine(1), "");

    const QString kept = install.path("Stack/kept.tst");
    board->m_pathGitterFile = kept;
    TempInstall::Write(install.path("talven.ctr"),
                       ("'" + board->m_pathInputFile + "'\n'" + kept + "'\n'" +
                        board->m_pathOutCtrFile + "'\n").toUtf8());
    board->SetControlText("activeStackFileLabel", kept);
    // With m_bUseNewFile false, the name the editor returns is ignored and kept stays active. With
    // it true, the next call below switches everything to the returned name.
    board->m_bUseNewFile = false;
    answer = install.path("Stack/saved-as.tst");
    board->OnEditStack();
    EXPECT_EQ(handed, kept);
    // The board, its label and "talven.ctr" keep naming the same file.
    EXPECT_EQ(board->m_pathGitterFile, kept);
    EXPECT_EQ(CtrLine(1), kept);
    EXPECT_EQ(Text("activeStackFileLabel"), kept);

    board->m_bUseNewFile = true;
    board->OnEditStack();
    EXPECT_EQ(board->m_pathGitterFile, answer);
    EXPECT_EQ(CtrLine(1), answer);
    EXPECT_EQ(Text("activeStackFileLabel"), answer);
}

TEST_F(BoardFileCommands, OutputEditorSaveAsKeepsTalvenCtrInStep)
{
    const QString other = install.path("Output/saved.ctr");
    const QString original = board->m_pathOutCtrFile;
    const QByteArray before = TempInstall::Read(original);
    picker->answer(other);
    // When the output editor opens, it saves a copy under the picked name and is accepted. The
    // board then uses the copy: index 2 names it, and the original file is byte-for-byte
    // unchanged.
    support::ModalAnswer<CDlgOutput> answer([](CDlgOutput& dlg) {
        dlg.OnSaveAs();
        dlg.accept();
    });
    Click("startOutputEditorButton");
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(board->m_pathOutCtrFile, other);
    EXPECT_EQ(CtrLine(2), other);
    EXPECT_EQ(TempInstall::Read(original), before);
    EXPECT_EQ(ReadOutCtrInt(other, ocIOut), 6);   // the 0 read means 6
    // The saved file names no matrix files, so the near-field button stays disabled.
    EXPECT_FALSE(Enabled("nearFieldButton"));   // no matrix files named
}

TEST_F(BoardFileCommands, SelectionParsesTheStackForMovedNKFiles)
{
    QDir().mkpath(install.path("Stack"));
    QDir().mkpath(install.path("NKData"));
    TempInstall::Write(install.path("NKData/gold.nk"), "x");
    const QString stack = install.path("Stack/g.tst");
    // The stack names gold.nk in a folder outside the installation, while a file of that name
    // exists in NKData.
    const QByteArray text = "'1D_Stack'\n0.500000\n0\n"
                            "1                    // ''   *File Location*\n"
                            "'/elsewhere/gold.nk' // Refraction Index File\n"
                            "1.000000\n0\n(1.500000,0.000000)\n1.000000\n";
    TempInstall::Write(stack, text);

    board->m_bParseWhenSelected = false;
    picker->answer(stack);
    Click("selectStackFileWorkButton");
    // With parsing off, selecting the stack leaves the file byte-for-byte the same.
    EXPECT_EQ(TempInstall::Read(stack), text);

    board->m_bParseWhenSelected = true;
    picker->answer(stack);
    Click("selectStackFileWorkButton");
    // With parsing on, only the refraction-index line is rewritten: it becomes the quoted NKData
    // path without its trailing comment. Every other line stays as it was, and no message is
    // raised.
    QByteArray want = text;
    want.replace("'/elsewhere/gold.nk' // Refraction Index File",
                 "'" + install.path("NKData/gold.nk").toUtf8() + "'");
    EXPECT_EQ(TempInstall::Read(stack), want);
    EXPECT_TRUE(recorder.empty());
}

TEST_F(BoardFileCommands, AStackThatCannotBeReadIsReportedOnce)
{
    // Its kind, its wildcard line and the parse each read the chosen file; the editor and the
    // board after it read it again.
    QDir().mkpath(install.path("Stack"));
    const QString pipe = install.path("Stack/pipe.tst");
    // A FIFO stands in for a stack file. Reading it is expected to fail with "Read Error".
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString large = install.path("Stack/large.tst");
    QByteArray lines;
    // The reserve covers the 11-byte header plus two bytes for each "7\n". The file has one header
    // line followed by CTextFile::kMaxLines lines, one more than that count.
    lines.reserve(2 * CTextFile::kMaxLines + 16);
    lines.append("'1D_Stack'\n");
    for (int i = 0; i < CTextFile::kMaxLines; ++i)
        lines.append("7\n");
    TempInstall::Write(large, lines);
    board->m_bParseWhenSelected = true;
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {pipe, "Read Error " + pipe},
        {large, "File contains more than 655360 lines:\n" + large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        recorder.clear();
        picker->answer(c.path);
        Click("selectStackFileWorkButton");
        // Selection reads the file several times, yet exactly one message is expected.
        EXPECT_EQ(recorder.texts(), QStringList({c.message}));

        recorder.clear();
        // The hook reads the file once more, as the editor would. The click still yields only one
        // message across the editor's read and the board's reads after it.
        board::SetStackEditorHook([](const board::BoardContext&, QString& name) {
            CTextFile editorRead(name, CTextFile::modeRead);
        });
        Click("stackEditorButton");
        EXPECT_EQ(recorder.texts(), QStringList({c.message}));
        // The next command reports it again.
        recorder.clear();
        // A second command reports the same failure again, so the message is limited to once per
        // command, not once overall.
        Click("stackEditorButton");
        EXPECT_EQ(recorder.texts(), QStringList({c.message}));
    }
}
