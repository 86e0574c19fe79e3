// The near-field dialog: which matrix file it picks, what it reads of it, and junk files.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <climits>

#include "support/TempInstall.h"
#include "board/window/BoardViewHooks.h"
#include "board/window/RCWADlg.h"
#include "support/AccessibleNames.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedFilePicker.h"
#include "views/DgmCtrl.h"
#include "views/DlgShowFeld.h"
#include "views/MatrixFile.h"
#include "support/ModalAnswer.h"
#include "support/Controls.h"
#include "support/Render.h"

using support::TempInstall;

namespace {

// A matrix file for orders a..b: the header lines, then the n x n matrix with value
// (row, column) at row-major position; values are (100 * row + column, -row).
QByteArray MatrixText(int a, int b)
{
    QByteArray text = QByteArray::number(a) + "\n" + QByteArray::number(b) + "\n";
    text += "0.5\n0.6\n1.0\n(1.0,0.0)\n(1.5,0.0)\n";
    const int n = b - a + 1;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            text += "(" + QByteArray::number(100 * r + c) + ".0," + QByteArray::number(-r) +
                    ".0)\n";
    return text;
}

// Collects the file line each value came from, so the tests can check which positions the reader
// picked.
std::vector<int> Lines(const MatrixColumn& m)
{
    std::vector<int> lines;
    for (const auto& v : m.values)
        lines.push_back(v.line);
    return lines;
}

// An output-control file whose lines 10 to 13 hold the given values (raw lines).
void WriteOutCtr(const QString& path, const QByteArray (&matrix)[4])
{
    QByteArray text;
    for (int line = 0; line < 17; ++line)
        text += (line >= 10 && line <= 13) ? matrix[line - 10] + "\n" : QByteArray("0\n");
    TempInstall::Write(path, text);
}

}  // namespace

TEST(MatrixFile, ReadsTheColumnOfOrderZero)
{
    TempInstall install;
    const QString file = install.path(QStringLiteral("rte.mat"));
    TempInstall::Write(file, MatrixText(-2, 2));
    const MatrixColumn m = ReadMatrixColumn(file);
    EXPECT_TRUE(m.opened);
    // size is b - a + 1 = 2 - (-2) + 1 = 5.
    EXPECT_EQ(m.size, 5);
    EXPECT_EQ(Lines(m), (std::vector<int>{9, 14, 19, 24, 29}));
    // Row k, column 2 holds (100k + 2, -k), for example (202, -2) for k = 2.
    for (size_t k = 0; k < m.values.size(); ++k)
        EXPECT_EQ(m.values[k].value, std::complex<float>(100.0f * k + 2, -float(k)));

    // Line ends CR LF read the same.
    QByteArray crlf = MatrixText(-2, 2);
    // With CR LF line ends, the CR does not shift the line count, so the same lines are expected.
    crlf.replace("\n", "\r\n");
    TempInstall::Write(file, crlf);
    EXPECT_EQ(Lines(ReadMatrixColumn(file)), (std::vector<int>{9, 14, 19, 24, 29}));
}

TEST(MatrixFile, JunkNeverCrashesAndNeverOutgrowsTheFile)
{
    TempInstall install;
    const QString file = install.path(QStringLiteral("junk.mat"));
    struct Case {
        const char* name;
        QByteArray text;
        std::vector<int> lines;
    };
    QByteArray badValue = MatrixText(-1, 1);  // lines 8, 11, 14; line 11 spoiled
    badValue.replace("(101.0,-1.0)", "garbage");
    // Cut before "(300", the text keeps rows 0 to 2. For the other cases: a = 3, b = 2 gives n =
    // 0; 5..-5 gives n = -9; the widest orders overflow b - a + 1 in int; 200000001 rows are
    // claimed against a few lines; with a = INT_MIN, order zero's column 0 - a lies far beyond n =
    // 649. Each of these gives no values.
    const Case cases[] = {
        {"no rows", "-2\n2\n0.5\n0.6\n1.0\n(1,0)\n(1,0)\n", {}},
        {"truncated", MatrixText(-2, 2).left(MatrixText(-2, 2).indexOf("(300")), {9, 14, 19}},
        {"n of zero", "3\n2\n0.5\n", {}},
        {"negative n", "5\n-5\n0.5\n", {}},
        {"widest orders", "-2147483648\n2147483647\n(1,0)\n", {}},
        {"huge n claimed", "-100000000\n100000000\n0\n0\n0\n(0,0)\n(0,0)\n(1,1)\n", {}},
        {"b far below the start", "-2147483648\n-2147483000\n(1,0)\n(1,0)\n(1,0)\n", {}},
        {"orders not numbers", "abc\ndef\n(1,0)\n", {}},
        {"a spoiled value", badValue, {8, 14}},
    };
    support::MessageRecorder messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstall::Write(file, c.text);
        EXPECT_EQ(Lines(ReadMatrixColumn(file)), c.lines);
    }
    // Bad content is expected to give no value and no message.
    EXPECT_TRUE(messages.empty());

    // A file that is not there: the text file's own message, nothing read.
    const MatrixColumn gone = ReadMatrixColumn(install.path(QStringLiteral("gone.mat")));
    EXPECT_FALSE(gone.opened);
    EXPECT_TRUE(gone.values.empty());
    // Only the file that is not there adds a message.
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST(NearField, PicksTheFirstNamedMatrixFile)
{
    TempInstall install;
    const QString ctr = install.path(QStringLiteral("output.ctr"));
    struct Case {
        const char* name;
        QByteArray lines[4];
        QString expected;
    };
    const Case cases[] = {
        {"transmission TE", {"'0'", "'0'", "'tte.mat'", "'ttm.mat'"}, "tte.mat"},
        {"first line", {"'rte.mat'", "'rtm.mat'", "'0'", "'0'"}, "rte.mat"},
        {"all none", {"'0'", "'0'", "'0'", "'0'"}, ""},
        {"unreadable lines passed over", {"17", "''", "'0'", "'ttm.mat'"}, "ttm.mat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOutCtr(ctr, c.lines);
        EXPECT_EQ(FirstNamedMatrixFile(ctr), c.expected);
    }
    // A control file that is not there gives an empty name.
    EXPECT_EQ(FirstNamedMatrixFile(install.path(QStringLiteral("none.ctr"))), QString());
}

TEST(NearField, OpensOnTheNamedFileAndReadsIt)
{
    TempInstall install;
    support::MessageRecorder messages;
    CRCWADlg board;
    board.m_pathOutCtrFile = install.path(QStringLiteral("output.ctr"));
    WriteOutCtr(board.m_pathOutCtrFile, {"'0'", "'0'", "'tte.mat'", "'0'"});
    TempInstall::Write(install.path(QStringLiteral("tte.mat")), MatrixText(-2, 2));
    // Drops messages from the setup, so the checks below see only the dialog's.
    messages.clear();

    CDlgShowFeld dlg(board::MakeBoardContext(board));
    EXPECT_EQ(dlg.m_context.params, &board);
    // The box holds the bare name as written in the control file.
    EXPECT_EQ(support::Control<QLineEdit>(dlg, "nearFieldFileEdit")->text(), "tte.mat");
    EXPECT_EQ(Lines(dlg.InitialRead()), (std::vector<int>{9, 14, 19, 24, 29}));
    // The dialog opens with intensity, the zx plane and Ex checked, and a height of 1.
    for (const char* checked : {"intensityRadio", "zxPlaneRadio", "exRadio"})
        EXPECT_TRUE(support::Control<QRadioButton>(dlg, QString::fromLatin1(checked))->isChecked());
    EXPECT_EQ(support::Control<QLineEdit>(dlg, "heightEdit")->text(), "1");
    // AccessibleNameFaults lists each control whose accessible name is missing, and none is
    // expected.
    EXPECT_EQ(support::AccessibleNameFaults(&dlg).join('\n').toStdString(), "");
    // The chart stays empty.
    EXPECT_EQ(dlg.Chart()->Flags() & DGF_VALID, 0u);
    EXPECT_TRUE(messages.empty());

    // With all four names "0" the box stays empty and nothing is read.
    WriteOutCtr(board.m_pathOutCtrFile, {"'0'", "'0'", "'0'", "'0'"});
    CDlgShowFeld none(board::MakeBoardContext(board));
    EXPECT_TRUE(support::Control<QLineEdit>(none, "nearFieldFileEdit")->text().isEmpty());
    EXPECT_FALSE(none.InitialRead().opened);
    EXPECT_TRUE(messages.empty());

    dlg.resize(dlg.sizeHint());
    support::SaveRender(dlg, QStringLiteral("nearfield"));
}

TEST(NearField, PickersChoicesAndRefresh)
{
    TempInstall install;
    support::MessageRecorder messages;
    CRCWADlg board;
    // none.ctr is never written, so the dialog opens with no matrix name.
    board.m_pathOutCtrFile = install.path(QStringLiteral("none.ctr"));
    messages.clear();
    CDlgShowFeld dlg(board::MakeBoardContext(board));
    auto* name = support::Control<QLineEdit>(dlg, "nearFieldFileEdit");

    // The scripted picker stands in for the file dialog. It returns queued answers and records
    // each request's caption.
    auto& picker = support::ScriptedFilePicker::Install();
    const QString chosen = install.path(QStringLiteral("picked.mat"));
    TempInstall::Write(chosen, MatrixText(0, 0));
    picker.answer(chosen);
    dlg.OnBrowseNearField();
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, "NearField File Selection");
    EXPECT_EQ(name->text(), chosen);
    EXPECT_EQ(dlg.m_strMatrixFile, chosen);
    EXPECT_EQ(Lines(dlg.ReadMatrixFile()), (std::vector<int>{7}));

    // Cancel keeps the name; the project picker fills its own box, not the matrix name.
    dlg.OnBrowseNearField();
    EXPECT_EQ(name->text(), chosen);
    picker.answer(install.path(QStringLiteral("run.tpr")));
    dlg.OnBrowseProject();
    EXPECT_EQ(picker.requests().back().caption, "Talven Project File Selection");
    EXPECT_EQ(support::Control<QLineEdit>(dlg, "projectFileEdit")->text(),
              install.path(QStringLiteral("run.tpr")));
    EXPECT_EQ(dlg.m_strMatrixFile, chosen);
    // Removes the scripted picker, so later tests get the ordinary file dialog.
    support::ScriptedFilePicker::Uninstall();

    // A choice takes the controls' values and nothing else.
    support::Control<QRadioButton>(dlg, "phaseRadio")->click();
    support::Control<QRadioButton>(dlg, "ezRadio")->click();
    support::Control<QRadioButton>(dlg, "zyPlaneRadio")->click();
    // Phase maps to quantity 3, Ez to component 2 and the zy plane to plane 1.
    EXPECT_EQ(dlg.m_nQuantity, 3);
    EXPECT_EQ(dlg.m_nComponent, 2);
    EXPECT_EQ(dlg.m_nPlane, 1);
    // A choice made without a click (a key, assistive technology) is taken the same way.
    support::Control<QRadioButton>(dlg, "realRadio")->setChecked(true);
    support::Control<QRadioButton>(dlg, "zxPlaneRadio")->setChecked(true);
    // Real maps to quantity 1 and the zx plane to plane 0, and the component keeps the 2 set
    // above.
    EXPECT_EQ(dlg.m_nQuantity, 1);
    EXPECT_EQ(dlg.m_nPlane, 0);
    EXPECT_EQ(dlg.m_nComponent, 2);

    // Refresh reads the name typed into the box; a missing file gives the reader's message.
    name->setText(install.path(QStringLiteral("typed.mat")));
    // Refresh copies the box text into m_strMatrixFile before reading, so the file that is not
    // there gives one message.
    dlg.OnRefresh();
    EXPECT_EQ(dlg.m_strMatrixFile, install.path(QStringLiteral("typed.mat")));
    EXPECT_EQ(messages.messages().size(), 1u);

    // A height that is no number is refused with a message.
    messages.clear();
    support::Control<QLineEdit>(dlg, "heightEdit")->setText(QStringLiteral("high"));
    // UpdateData(true) refuses the text and leaves m_flHeight at its earlier 1.0.
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(messages.texts(), QStringList{"Height: Please enter a number."});
    EXPECT_FLOAT_EQ(dlg.m_flHeight, 1.0f);
}

TEST(NearField, TheBoardsButtonOpensItThroughTheHook)
{
    TempInstall install;
    support::MessageRecorder messages;
    CRCWADlg board;
    board.m_pathOutCtrFile = install.path(QStringLiteral("output.ctr"));
    WriteOutCtr(board.m_pathOutCtrFile, {"'rte.mat'", "'0'", "'0'", "'0'"});
    TempInstall::Write(install.path(QStringLiteral("rte.mat")), MatrixText(-1, 1));
    messages.clear();

    // The hook is how the board's button reaches the dialog; here it opens the near-field dialog
    // for the board's context.
    board::SetNearFieldHook([](const board::BoardContext& c) { OpenNearField(c); });
    QString shown;
    // When a CDlgShowFeld is shown modally, this records its name box and rejects it, so
    // OnNearField returns.
    support::ModalAnswer<CDlgShowFeld> answer([&](CDlgShowFeld& dlg) {
        shown = support::Control<QLineEdit>(dlg, "nearFieldFileEdit")->text();
        dlg.reject();
    });
    board.OnNearField();
    // Clears the hook so that later tests do not open the dialog.
    board::SetNearFieldHook(nullptr);
    EXPECT_EQ(shown, "rte.mat");
    EXPECT_TRUE(messages.empty());
}
