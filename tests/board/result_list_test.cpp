#include <QFileDialog>
#include <QListWidget>
#include <gtest/gtest.h>

#include "board/window/ResultFileList.h"
#include "support/BoardWindowTest.h"
#include "support/ModalAnswer.h"
#include "support/TypedInPicker.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {
using ResultListOnTheBoard = support::BoardWindowTest;
}  // namespace

TEST(ResultFileList, BaseNameStripsOrderAndExtensionWithinTheFileNameOnly)
{
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"C:\\R\\test01.re", "C:\\R\\test"},
        {"C:\\R\\test01.ree", "C:\\R\\test"},
        {"/res/run/test01.tm", "/res/run/test"},
        {"/res/run/test01.tmm", "/res/run/test"},
        {"/res/run/test01.rem", "/res/run/test"},
        {"/res/run/test01.rta", "/res/run/test01.rta"},   // ellipsometry: nothing goes
        {"/res/run/test01.tco", "/res/run/test01.tco"},
        {"/res/run/out.txt", "/res/run/out.txt"},
        {"/res/run/test", "/res/run/test"},
        // Too short to hold an order number: only the extension goes, never the folder.
        {"/res/a.re", "/res/a"},
        {"/res/ab.tee", "/res/ab"},
        {"/res/.re", "/res/.re"},
        {"/r.re/x.te", "/r.re/x"},
        {"C:\\R\\x.re", "C:\\R\\x"},
        {"t1.re", "t1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board::ResultFileList::BaseName(c.path), QString(c.base)) << c.path;
}

TEST(ResultFileList, AddStopsAtTwelveAndSkipsExactDuplicates)
{
    board::ResultFileList list;
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QString("/r/f%1.re").arg(i);
    EXPECT_EQ(list.Add(ten).added, 10);

    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen << QString("/r/g%1.re").arg(i);
    const auto r = list.Add(fifteen);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.taken, (QStringList{"/r/g0.re", "/r/g1.re"}));
    EXPECT_EQ(list.Count(), 12);
    EXPECT_TRUE(list.IsFull());
    EXPECT_EQ(list.Add({"/r/h.re"}).added, 0);

    board::ResultFileList b;
    const auto d = b.Add({"/r/A.re", "/r/A.re", "/r/a.re"});
    EXPECT_EQ(d.added, 2);           // other letter case is another file
    EXPECT_EQ(d.taken.size(), 3);    // the duplicate still becomes the result file
    EXPECT_EQ(b.CountText(), "2 File(s)");
}

TEST(ResultFileList, RemoveTakesEverySelectedRow)
{
    board::ResultFileList list;
    list.Add({"a", "b", "c", "d"});
    list.Remove({3, 1, 1, 7, -1});
    EXPECT_EQ(list.Files(), (QStringList{"a", "c"}));
    list.Remove({0, 1});
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.CountText(), "0 File(s)");
}

// "Add" with the picker as the user has it: the name of a result file in the folder shown,
// typed key by key, and "Open" or Enter adds it. A run's result file has no extension, so the
// first "Files of type" hides it; the proposed result file is selected when the picker opens.
TEST_F(ResultListOnTheBoard, AddTakesAResultFileTypedByItsName)
{
    OpenBoard();
    const QString typed = install.path(QStringLiteral("Results/siA"));
    ASSERT_TRUE(QDir().mkpath(install.path(QStringLiteral("Results"))));
    support::TempInstall::Write(typed, "// result\n0.5\t0.1\n");
    support::TempInstall::Write(install.path(QStringLiteral("Results/test01.re")), "0.5\t0.2\n");
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "Open");
        board->m_listResults->clear();
        board->m_pathResultFile = install.path(QStringLiteral("Results/test01.re"));
        bool live = false;
        bool stayed = false;
        {
            support::ModalAnswer<QFileDialog> picker([&](QFileDialog& dialog) {
                const support::TypedInPicker typing(dialog, QStringLiteral("siA"));
                live = typing.openLive();
                stayed = !typing.Take(enter);
            });
            Click("addResultFileButton");
        }
        EXPECT_TRUE(enter || live) << "\"Open\" grey";
        EXPECT_FALSE(stayed);
        EXPECT_EQ(board->ResultFiles().join('|'), typed);
        EXPECT_EQ(Text("selectedResultFileLabel"), "1 File(s)");
        EXPECT_EQ(board->m_pathResultFile, typed);
    }
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
}
