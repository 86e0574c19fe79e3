// The board's one file pick: where it starts, what it remembers, what it refuses.
#include <QDir>
#include <gtest/gtest.h>

#include "board/settings/PickerFolders.h"
#include "support/FileBytes.h"
#include "support/ScriptedFilePicker.h"
#include "support/TempInstall.h"

using support::TempInstall;

namespace {

TEST(FilePick, StartsInTheRememberedFolderAndRemembersOnlyWhatIsTaken)
{
    TempInstall install;
    auto& picker = support::ScriptedFilePicker::Install();
    board::FilePick pick(nullptr, QStringLiteral("Pick"), QString(), QString(),
                         QStringLiteral("Stack"), QStringLiteral("/fallback"));
    pick.Remember().Accept([](const QString& path) { return !path.contains(QLatin1Char('\'')); });

    // Nothing stored: the fallback; a refused path counts as cancelled and is not remembered.
    picker.answer(QStringLiteral("/a/it's.tst"));
    EXPECT_EQ(board::PickFile(pick), QString());
    EXPECT_EQ(picker.requests().back().directory, "/fallback");
    EXPECT_FALSE(picker.requests().back().confirmOverwrite);

    picker.answer(QStringLiteral("/b/c/stack.tst"));
    EXPECT_EQ(board::PickFile(pick), "/b/c/stack.tst");
    EXPECT_EQ(board::RememberedFolder(QStringLiteral("Stack"), QString()), "/b/c");

    // Cancelled: nothing changes; without remember the folder stays as it was.
    EXPECT_EQ(board::PickFile(pick), QString());
    EXPECT_EQ(picker.requests().back().directory, "/b/c");
    pick.remember = false;
    picker.answer(QStringLiteral("/d/other.tst"));
    EXPECT_EQ(board::PickFile(pick), "/d/other.tst");
    EXPECT_EQ(board::RememberedFolder(QStringLiteral("Stack"), QString()), "/b/c");
    support::ScriptedFilePicker::Uninstall();
}

// The folders are remembered for every installation of the user alike: one inside another
// installation (a folder a board has worked in) is not where this board's picker starts.
TEST(FilePick, AFolderOfAnotherInstallationIsNotWhereThePickerStarts)
{
    TempInstall install;
    const QString other = QDir::cleanPath(install.path(QStringLiteral("../other")));
    QDir().mkpath(other + QStringLiteral("/Stack/deep"));
    support::WriteFile(other + QStringLiteral("/.talven-board.lock"), "");
    support::WriteFile(install.path(QStringLiteral(".talven-board.lock")), "");
    QDir().mkpath(install.path(QStringLiteral("Stack")));
    const struct {
        QString stored;
        bool taken;
    } cases[] = {
        {other + QStringLiteral("/Stack"), false},
        {other + QStringLiteral("/Stack/deep"), false},
        {other, false},
        {install.path(QStringLiteral("Stack")), true},
        {QStringLiteral("/b/c"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        board::RememberFolder(QStringLiteral("Stack"), c.stored + QStringLiteral("/x.tst"));
        EXPECT_EQ(board::RememberedFolder(QStringLiteral("Stack"), QStringLiteral("/fallback")),
                  c.taken ? c.stored : QStringLiteral("/fallback"));
    }
}

}  // namespace
