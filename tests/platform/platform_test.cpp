#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FilePicker.h"
#include "platform/FolderLock.h"
#include "platform/MessageBox.h"
#include "platform/Programs.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/WinColor.h"
#include "platform/WindowPlace.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"
#include "support/RecordingProgram.h"

TEST(MessageBox, RecorderAnswersAndRecords)
{
    support::MessageRecorder rec;
    rec.answer(platform::IDNO);
    EXPECT_EQ(platform::ShowPlatformMessageBox(nullptr, "Save?", "Stack file", platform::MB_YESNO),
              platform::IDNO);
    EXPECT_EQ(platform::ShowPlatformMessageBox(nullptr, "x", "Error", platform::MB_ICONERROR),
              platform::IDOK);
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_EQ(rec.messages()[0].caption, "Stack file");
    EXPECT_EQ(rec.messages()[1].flags, platform::MB_ICONERROR);
}

TEST(Settings, RoundTripThroughIniFile)
{
    QTemporaryDir dir;
    platform::SetSettingsFile(dir.filePath("a.ini"));
    EXPECT_EQ(platform::GetProfileInt("Parameters", "iOrders", 7), 7);
    platform::WriteProfileInt("Parameters", "iOrders", 21);
    platform::WriteProfileString("Directories", "Stack", "/tmp/x y");
    platform::WriteProfileBinary("Parameters", "flWavelength", QByteArray("\x01\x02", 2));
    platform::SetSettingsFile(dir.filePath("a.ini"));  // reopen from disk
    EXPECT_EQ(platform::GetProfileInt("Parameters", "iOrders", 7), 21);
    EXPECT_EQ(platform::GetProfileString("Directories", "Stack"), "/tmp/x y");
    EXPECT_EQ(platform::GetProfileBinary("Parameters", "flWavelength"), QByteArray("\x01\x02", 2));
    platform::SetSettingsFile(dir.filePath("b.ini"));
}

// The lock is the folder's while its holder holds it, and goes with the holder: a program the
// holder started does not keep it, and the file it lies on stays for the next holder.
TEST(FolderLock, HeldOnceAndNotKeptByAProgramTheHolderStarted)
{
    using State = platform::FolderLock::State;
    QTemporaryDir dir;
    const QString file = dir.filePath(".lock");
    QProcess started;
    {
        const platform::FolderLock first(file);
        ASSERT_EQ(first.state(), State::Held);
        EXPECT_EQ(platform::FolderLock(file).state(), State::HeldElsewhere);
        started.start("/bin/sleep", {"30"});
        ASSERT_TRUE(started.waitForStarted());
    }
    EXPECT_EQ(platform::FolderLock(file).state(), State::Held);
    EXPECT_TRUE(QFile::exists(file));
    started.kill();
    started.waitForFinished();
}

namespace {

// How this process has the file open: O_RDONLY, O_WRONLY or O_RDWR, -1 when it has not.
int OpenAccessOf(const QString& file)
{
    const QByteArray target = QFile::encodeName(QFileInfo(file).canonicalFilePath());
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[4096] = {};
        if (::readlink(QFile::encodeName(fds.filePath(fd)).constData(), link, sizeof link - 1) < 0 ||
            target != link)
            continue;
        const QByteArray info = support::ReadFile(QStringLiteral("/proc/self/fdinfo/") + fd);
        const qsizetype at = info.indexOf("flags:");
        if (at >= 0)
            return info.mid(at + 6, info.indexOf('\n', at) - at - 6).trimmed().toInt(nullptr, 8) &
                   O_ACCMODE;
    }
    return -1;
}

}  // namespace

// A lock needs no access to the file's bytes: a lock file the user may only read (one that a
// board started as another user left) is opened for reading only and locks all the same.
TEST(FolderLock, AFileThatMayOnlyBeReadIsOpenedForReadingAndLocks)
{
    using State = platform::FolderLock::State;
    QTemporaryDir dir;
    const QString file = dir.filePath(".lock");
    support::WriteFile(file, "");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    {
        const platform::FolderLock first(file);
        ASSERT_EQ(first.state(), State::Held) << first.problem().toStdString();
        EXPECT_EQ(OpenAccessOf(file), O_RDONLY);
        EXPECT_EQ(platform::FolderLock(file).state(), State::HeldElsewhere);
    }
    EXPECT_EQ(OpenAccessOf(file), -1);
}

// A lock file that cannot be locked for any reason but another holder: unavailable, with the
// reason in words. A link is never followed, not even to make the file it names. Each case
// holds whoever runs it: mode bits stop no one running as root.
TEST(FolderLock, AFileThatCannotBeLockedSaysWhy)
{
    using State = platform::FolderLock::State;
    const QString link = QStringLiteral("It is a symbolic link, which the board does not follow");
    const QString notRegular = QStringLiteral("It is not a regular file");
    const auto cannotOpen = [](int error) {
        return QStringLiteral("It cannot be opened: ") + QString::fromLocal8Bit(std::strerror(error));
    };
    QTemporaryDir dir;
    support::WriteFile(dir.filePath("target"), "mine");
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        QString problem;
    } cases[] = {
        {"a link to a file", [&](const QString& f) { QFile::link(dir.filePath("target"), f); }, link},
        {"a link to nothing", [&](const QString& f) { QFile::link(dir.filePath("made"), f); }, link},
        {"a folder", [](const QString& f) { QDir().mkpath(f); }, notRegular},
        {"a pipe", [](const QString& f) { ::mkfifo(QFile::encodeName(f).constData(), 0600); },
         notRegular},
        {"in a folder that does not exist", [](const QString&) {}, cannotOpen(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("case/") + QString::fromLatin1(c.what) +
                                          QStringLiteral("/.lock"));
        if (!c.problem.startsWith(QLatin1String("It cannot be opened")))
            QDir().mkpath(QFileInfo(file).path());
        c.make(file);
        const platform::FolderLock lock(file);
        EXPECT_EQ(lock.state(), State::Unavailable);
        EXPECT_EQ(lock.problem(), c.problem);
    }
    EXPECT_EQ(support::ReadFile(dir.filePath("target")), "mine");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("made")));
    // A file the user may not open at all (mode bits that hold only when not root).
    if (::geteuid() != 0) {
        const QString file = dir.filePath(".closed");
        support::WriteFile(file, "");
        ASSERT_TRUE(QFile::setPermissions(file, {}));
        const platform::FolderLock lock(file);
        EXPECT_EQ(lock.state(), State::Unavailable);
        EXPECT_EQ(lock.problem(), cannotOpen(EACCES));
    }
}

TEST(Programs, ResolvePrefersLinuxBuildWithoutExe)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    EXPECT_EQ(platform::ResolveProgram(folder, "\\TALVEN_1D.exe"), folder + "/TALVEN_1D.exe");
    QFile f(folder + "/TALVEN_1D");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(platform::ResolveProgram(folder, "\\TALVEN_1D.exe"), folder + "/TALVEN_1D");
    EXPECT_EQ(platform::ResolveProgram(folder, "slicing"), folder + "/slicing");
}

// The batch names its solvers "TALVEN_1d", "TALVEN_co": on the original platform names
// ignore case, so the exact name wins and any case finds the program after it.
TEST(Programs, ResolveIgnoresCaseAfterTheExactNames)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const char* name : {"TALVEN_1D", "TALVEN_2ds", "Slicing.EXE"}) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"TALVEN_1d.exe", "TALVEN_1D"},
        {"\\talven_1D.EXE", "TALVEN_1D"},
        {"TALVEN_2DS.exe", "TALVEN_2ds"},
        {"slicing.exe", "Slicing.EXE"},
        {"TALVEN_co.exe", "TALVEN_co.exe"},  // nothing found: the path tried
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ResolveProgram(folder, c.asked), folder + "/" + c.found) << c.asked;

    // An exact name is taken before one that differs only in case.
    QFile exact(folder + "/TALVEN_1d");
    ASSERT_TRUE(exact.open(QIODevice::WriteOnly));
    EXPECT_EQ(platform::ResolveProgram(folder, "TALVEN_1d.exe"), folder + "/TALVEN_1d");
}

// An editor that cannot be started says so: what was tried and how to choose another.
TEST(Programs, MissingEditorGivesItsMessage)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("no-such-editor");
    const QByteArray old = qgetenv("TALVEN_EDITOR");
    qputenv("TALVEN_EDITOR", missing.toLocal8Bit());
    for (bool wait : {false, true}) {
        support::MessageRecorder rec;
        EXPECT_FALSE(platform::OpenInTextEditor("/some/file.txt", wait));
        ASSERT_EQ(rec.messages().size(), 1u) << wait;
        const QString text = rec.texts()[0];
        EXPECT_TRUE(text.contains(missing + " /some/file.txt")) << text.toStdString();
        EXPECT_TRUE(text.contains("TALVEN_EDITOR")) << text.toStdString();
        EXPECT_TRUE(text.contains("General Settings")) << text.toStdString();
        EXPECT_EQ(rec.messages()[0].caption, "Error");
    }
    // An editor that starts says nothing.
    qputenv("TALVEN_EDITOR", "true");
    {
        support::MessageRecorder rec;
        EXPECT_TRUE(platform::OpenInTextEditor("/some/file.txt", true));
        EXPECT_TRUE(rec.empty());
    }
    if (old.isEmpty())
        qunsetenv("TALVEN_EDITOR");
    else
        qputenv("TALVEN_EDITOR", old);
}

// A user's file whose name begins with "-" reaches the editor and the browser as a path,
// never as an option.
TEST(Programs, AFileNameIsNeverReadAsAnOption)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString script = QDir::current().absoluteFilePath(QStringLiteral("--x.py"));
    EXPECT_EQ(platform::FileArgument(QStringLiteral("--x.py")), script);
    EXPECT_EQ(platform::FileArgument(QString()), QString());
    {
        const support::RecordingEditor editor(dir.filePath(QStringLiteral("editor")));
        EXPECT_TRUE(platform::OpenInTextEditor(QStringLiteral("--x.py"), true));
        EXPECT_EQ(editor.log(), (script + QLatin1Char('|')).toUtf8());
    }

    // The browser is xdg-open on the PATH; it is not waited for.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const support::RecordingProgram opener(bin + QStringLiteral("/xdg-open"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    for (const QUrl& url : {QUrl::fromLocalFile(QStringLiteral("-guide.html")),
                            QUrl(QStringLiteral("-guide.html"))}) {
        QUrl withSection = url;
        withSection.setFragment(QStringLiteral("stack-editor"));
        support::WriteFile(opener.logPath(), {});
        EXPECT_TRUE(platform::OpenInBrowser(withSection));
        // Until the opener has ended and its watcher has gone.
        for (int i = 0; i < 500 && !qApp->findChildren<QProcess*>().isEmpty(); ++i)
            QTest::qWait(10);
        EXPECT_EQ(opener.log(), "file://" + QDir::current().absoluteFilePath("-guide.html").toUtf8() +
                                    "#stack-editor|");
    }
    qputenv("PATH", oldPath);
    QDir::setCurrent(before);
}

TEST(Platform, ColoursAndStrings)
{
    EXPECT_EQ(platform::ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(platform::FromQColor(QColor(0, 0, 255)), 0xFF0000u);
    EXPECT_EQ(platform::LoadString(102), "Error");
    EXPECT_TRUE(platform::LoadString(1).isEmpty());
}

// A window that reaches beyond the screen's free area is moved back, never resized; one
// larger than the area keeps its title bar on it.
TEST(WindowPlace, FramesAreMovedInsideTheArea)
{
    const QRect area(0, 40, 1366, 728);  // a task bar at the top
    const struct {
        QRect frame;
        QPoint placed;
    } cases[] = {
        {{100, 100, 600, 400}, {100, 100}},   // inside: stays
        {{400, 300, 700, 700}, {400, 68}},    // below the bottom: up
        {{1000, 100, 700, 400}, {666, 100}},  // beyond the right edge: left
        {{-50, 10, 600, 400}, {0, 40}},       // above and left of it
        {{200, 100, 1500, 900}, {0, 40}},     // larger: its top-left corner on the area
    };
    for (const auto& c : cases) {
        const QRect placed = platform::PlaceInside(c.frame, area);
        EXPECT_EQ(placed.topLeft(), c.placed) << c.frame.x() << "," << c.frame.y();
        EXPECT_EQ(placed.size(), c.frame.size());
    }
}

// A save picker proposed a folder (the stack's own, for "Seq. Save") starts inside it: a name
// typed there is saved in that folder, not beside it.
TEST(FilePicker, SaveProposedAFolderStartsInIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Stack")));
    const QString stack = dir.filePath(QStringLiteral("Stack"));
    QString shown;
    support::ModalAnswer<QFileDialog> answer([&shown](QFileDialog& dialog) {
        shown = dialog.directory().absolutePath();
        dialog.selectFile(QStringLiteral("seq1"));  // what the user types
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    platform::FilePickerRequest r;
    r.directory = dir.path();
    r.fileName = stack;
    r.filter = QStringLiteral("Sequence Files (*.seq)");
    r.defaultSuffix = QStringLiteral("seq");
    const QString saved = platform::FilePicker().saveFile(r);
    EXPECT_EQ(shown.toStdString(), stack.toStdString());
    EXPECT_EQ(saved.toStdString(), (stack + QStringLiteral("/seq1.seq")).toStdString());
}

// The open picker starts in the folder of a proposed full path (the active stack file, say),
// not in whatever folder it showed last; a bare name is taken in the remembered folder.
TEST(FilePicker, OpenStartsWhereTheProposedFileLies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Stack")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Results")));
    const QString stack = dir.filePath(QStringLiteral("Stack"));
    const QString results = dir.filePath(QStringLiteral("Results"));
    QFile file(stack + QStringLiteral("/a.tst"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        QString directory, fileName, shown;
    } cases[] = {
        {results, stack + QStringLiteral("/a.tst"), stack},  // a full path: its own folder
        {stack, QStringLiteral("a.tst"), stack},             // a bare name: the folder given
        {results, QString(), results},
    };
    for (const auto& c : cases) {
        QString shown;
        support::ModalAnswer<QFileDialog> answer([&shown](QFileDialog& dialog) {
            shown = dialog.directory().absolutePath();
            dialog.reject();
        });
        platform::FilePickerRequest r;
        r.directory = c.directory;
        r.fileName = c.fileName;
        r.filter = QStringLiteral("Stack Files (*.txt *.tst)");
        EXPECT_TRUE(platform::FilePicker().openFile(r).isEmpty());
        EXPECT_EQ(shown.toStdString(), c.shown.toStdString()) << c.fileName.toStdString();
    }
}
