// The board's edits of other files: the wildcard value in the stack file, the stack kind,
// the n&k path check and the output-control lines it reads.
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/BoardWindowTest.h"
#include "board/window/RCWADlg.h"
#include "support/MessageRecorder.h"
#include "support/Methods.h"

using support::BoardWindowTest;
using support::TempInstall;

namespace {

// Fixture for the board's edits of other files: each test starts with the board opened and a stack
// file path "s.tst" inside the temporary installation, which Activate fills and selects.
class BoardFiles : public BoardWindowTest {
protected:
    void SetUp() override
    {
        OpenBoard(false);
        stack = install.path(QStringLiteral("s.tst"));
    }
    // Makes a stack file active as "Select" does.
    void Activate(const QByteArray& text)
    {
        // The text is written before the path is set and UpdateControls runs, so the controls are
        // rebuilt from the new content; the wildcard line index and kind that the tests check come
        // from this read.
        TempInstall::Write(stack, text);
        board->m_pathGitterFile = stack;
        board->UpdateControls();
    }

    QString stack;
};

TEST_F(BoardFiles, WildcardValueGoesIntoTheWildcardLine)
{
    // Integer lines get the value rounded half away from zero (2.5 gives 3, -2.5 gives -3, 0.49
    // gives 0), and decimal lines get six decimals; with "/d" the value is first multiplied by the
    // period x, so 0.25 * 2.0 gives 0.500000.
    struct Case {
        const char* line;    // the wildcard line of the stack file
        float value;
        bool hd;
        std::string written;  // the rest of the line keeps its blanks
    } cases[] = {
        {"5                    // n$", 2.5f, false, "3                    // n$"},
        {"5                    // n$", -2.5f, false, "-3" + std::string(20, ' ') + "// n$"},
        {"5$", 0.49f, false, "0$"},
        {"0.200000             // h$", 0.75f, false, "0.750000             // h$"},
        // "/d" scales by the period in x.
        {"0.200000             // h$", 0.25f, true, "0.500000             // h$"},
        {"3 // n$", 1.5f, true, "3 // n$"},  // 1.5 * 2.0 = 3
    };
    for (const Case& c : cases) {
        // The wildcard sits on line index 2, counted from zero, after the head and the period x of
        // 2.0 that "/d" multiplies by.
        Activate("'1D_Stack'\n2.000000             // Grating Periode x in um\n" + QByteArray(c.line) + "\n");
        // Without the recorded wildcard line the written line below would not be checked, so the
        // test stops here.
        ASSERT_EQ(board->m_iStackWildcardLine, 2) << c.line;
        board->m_flGpFix = c.value;
        board->m_bH_D = c.hd;
        // Writing the input file also puts m_flGpFix into the stack file's wildcard line, as the
        // check below reads back.
        EXPECT_TRUE(board->WriteInputFile());
        // Only the third line is compared, so the head and period line are free to stay as they
        // were.
        EXPECT_EQ(TempInstall::Read(stack).split('\n').at(2), QByteArray::fromStdString(c.written)) << c.line;
    }
    // No case may raise a message box; the joined texts show which one did.
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(BoardFiles, WildcardLineThatMovedOrVanishedIsLeftAlone)
{
    // "7$" on line index 2 records that line as the wildcard line.
    Activate("'1D_Stack'\n2.000000\n7$\n");
    board->m_flGpFix = 4.0f;
    // The file changed behind the board's back: the mark is now on another line.
    const QByteArray moved = "'1D_Stack'\n2.000000$\n7\n";
    TempInstall::Write(stack, moved);
    EXPECT_TRUE(board->WriteInputFile());
    EXPECT_EQ(TempInstall::Read(stack), moved);
    // A text wildcard has no record, so nothing is written either.
    Activate("'1D_Stack'\n2.000000\n'abc'$\n");
    // A quoted text before "$" is not taken as a wildcard, so the line index is -1.
    EXPECT_EQ(board->m_iStackWildcardLine, -1);
    EXPECT_TRUE(board->WriteInputFile());
    EXPECT_EQ(TempInstall::Read(stack), QByteArray("'1D_Stack'\n2.000000\n'abc'$\n"));
}

TEST_F(BoardFiles, UnwritableInputFileIsAFailure)
{
    // The folder "missing/dir" does not exist, so the input file cannot be created there.
    board->m_pathInputFile = install.path(QStringLiteral("missing/dir/input.txt"));
    EXPECT_FALSE(board->WriteInputFile());
    // A failed write returns false and also raises at least one message.
    EXPECT_FALSE(recorder.empty());
}

// The stack head picks the method: "'1D_Stack'" turns a 2D method into Classic1D but leaves
// Conical1D as it was, "'1C_Stack'" gives CMethod1D and "'2D_Stack_n'" gives TwoD; an unknown
// quoted head or a bare number keeps the method and shows the message.
TEST_F(BoardFiles, StackKindSetsTheMethod)
{
    using model::Method;
    struct Case {
        const char* head;
        Method before;
        Method after;
        bool message;
    } cases[] = {
        {"'1D_Stack'", Method::TwoD, Method::Classic1D, false},
        {"'1D_Stack'", Method::Conical1D, Method::Conical1D, false},
        {"'1C_Stack'", Method::Classic1D, Method::CMethod1D, false},
        {"'2D_Stack_n'", Method::Classic1D, Method::TwoD, false},
        {"'XY'", Method::CMethod1D, Method::CMethod1D, true},
        {"17", Method::Conical1D, Method::Conical1D, true},
    };
    for (const Case& c : cases) {
        TempInstall::Write(stack, QByteArray(c.head) + "\n1.0\n");
        board->m_pathGitterFile = stack;
        board->m_bProjectMode = FALSE;
        board->SetMethod(c.before);
        // Clearing before each check lets the message test see only this case's texts.
        recorder.clear();
        board->CheckStackType();
        EXPECT_EQ(board->Method(), c.after) << c.head;
        EXPECT_EQ(recorder.texts().contains(QStringLiteral("This is not a valid Talven stack file")), c.message)
            << c.head;
    }
    // A path that names no file still resets the method, here from TwoD to Classic1D.
    board->m_pathGitterFile = QStringLiteral("not load");
    board->SetMethod(Method::TwoD);
    board->CheckStackType();
    EXPECT_EQ(board->Method(), Method::Classic1D);
}

TEST_F(BoardFiles, ProjectFileSwitchesToProjectMode)
{
    // Selecting a ".tpr" file puts the board into project mode, which clears the flexi loop and
    // relabels the start button.
    TempInstall::Write(install.path(QStringLiteral("p.tpr")), "1\n");
    board->m_bFlexiLoop = TRUE;
    board->m_pathGitterFile = install.path(QStringLiteral("p.tpr"));
    board->UpdateControls();
    EXPECT_EQ(board->m_bProjectMode, TRUE);
    EXPECT_EQ(board->m_bFlexiLoop, FALSE);
    EXPECT_EQ(qobject_cast<QPushButton*>(board->Control("startButton"))->text(),
              QStringLiteral("Extract Results"));
    EXPECT_TRUE(board->Control("getStackButton")->isEnabled());
    EXPECT_FALSE(board->Control("stackEditorButton")->isEnabled());
    EXPECT_TRUE(board->MenuItem("getStackAction")->isEnabled());
}

// CheckNKPath returns false and leaves the result as it was for a path that exists as given;
// otherwise it looks for the file name in the folder and, when found, returns true with the folder
// path and name in single quotes.
TEST_F(BoardFiles, NKPathLooksInTheFolder)
{
    const QString folder = install.path(QStringLiteral("NKData/"));
    QDir().mkpath(folder);
    TempInstall::Write(folder + QStringLiteral("gold.nk"), "x");
    TempInstall::Write(install.path(QStringLiteral("here.nk")), "x");
    QString result = QStringLiteral("unchanged");

    EXPECT_FALSE(board->CheckNKPath(install.path(QStringLiteral("here.nk")), folder, result));
    EXPECT_EQ(result, QStringLiteral("unchanged"));
    // From a backslash path only the name "gold.nk" is kept and looked up in the folder.
    EXPECT_TRUE(board->CheckNKPath(QStringLiteral("C:\\data\\gold.nk"), folder, result));
    EXPECT_EQ(result, QLatin1Char('\'') + folder + QStringLiteral("gold.nk'"));
    EXPECT_TRUE(board->CheckNKPath(QStringLiteral("gold.nk"), folder, result));
    EXPECT_TRUE(recorder.empty());
    // A name found neither as given nor in the folder returns false and shows one message naming
    // the folder path that was tried.
    EXPECT_FALSE(board->CheckNKPath(QStringLiteral("/nowhere/silver.nk"), folder, result));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("n&k File does not exist: ") + folder +
                                            QStringLiteral("silver.nk")});
}

// The board reads the output-control file when it is built, so the file is written first; the
// near-field button is enabled exactly when that file asks for matrix files.
TEST(BoardNearField, FollowsTheMatrixFilesOfTheOutputControlFile)
{
    for (bool matrix : {false, true}) {
        TempInstall install;
        QDir().mkpath(install.path(QStringLiteral("Input")));
        install.WriteOutputControl(matrix);
        support::MessageRecorder recorder;
        CRCWADlg board;
        EXPECT_EQ(board.Control("nearFieldButton")->isEnabled(), matrix);
    }
}

}  // namespace
