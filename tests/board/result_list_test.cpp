#include <gtest/gtest.h>

#include "board/window/ResultFileList.h"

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
