// The program itself, started in an installation folder of its own as a user starts it.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

#include "support/FileBytes.h"

namespace {

// An installation folder as the README has it, with its own home and settings.
struct Installation {
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));

    Installation()
    {
        QDir().mkpath(home + QStringLiteral("/Input"));
        QDir().mkpath(home + QStringLiteral("/Output"));
        QByteArray outCtr;
        for (int line = 0; line < 17; ++line)
            outCtr += line >= 10 && line <= 13 ? "'0'\n" : "0\n";
        support::WriteFile(home + QStringLiteral("/Output/output.ctr"), outCtr);
    }

    // The program started in the folder as a user starts it.
    void Start(QProcess& program) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home);
        program.start(QStringLiteral(TALVEN_PROGRAM), {});
    }

    // Every file and folder below the temporary folder (the installation and the settings)
    // with its bytes and its time of change.
    QMap<QString, QByteArray> Snapshot() const
    {
        QMap<QString, QByteArray> all;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            all[info.filePath()] =
                QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
                (info.isFile() ? support::ReadFile(info.filePath()) : QByteArray("folder"));
        }
        return all;
    }
};

// Waits (bounded) until the file exists.
bool AppearsSoon(const QString& file)
{
    for (int i = 0; i < 3000 && !QFile::exists(file); ++i)
        QTest::qWait(10);
    return QFile::exists(file);
}

}  // namespace

// A termination signal while the board is up ends the program as closing the board does
// ("scratch" deleted, the parameters stored), and then of the signal itself.
TEST(Program, ATerminationSignalEndsItAsClosingTheBoardDoes)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Input")));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Output")));
        QByteArray outCtr;
        for (int line = 0; line < 17; ++line)
            outCtr += line >= 10 && line <= 13 ? "'0'\n" : "0\n";
        support::WriteFile(home + QStringLiteral("/Output/output.ctr"), outCtr);
        support::WriteFile(home + QStringLiteral("/scratch"), "x");

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(TALVEN_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted());
        // The board writes "talven.ctr" as it starts; a signal that comes before its window
        // runs waits for it.
        for (int i = 0; i < 1000 && !QFile::exists(home + QStringLiteral("/talven.ctr")); ++i)
            QTest::qWait(10);
        ::kill(pid_t(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(30000));

        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(program.exitCode(), signal);
        EXPECT_FALSE(QFile::exists(home + QStringLiteral("/scratch")));
        const QSettings stored(dir.filePath(QStringLiteral("config/TALVEN/TALVEN.conf")),
                               QSettings::IniFormat);
        EXPECT_EQ(stored.value(QStringLiteral("Parameters/wstart")).toString(), "0.200000");
    }
}

// One board per installation folder. A second one says that a board works there, naming the
// folder, and ends without a byte written: no control file, no setting. The guard goes with
// the first board's process, so after a kill (no handler runs) the next board starts.
TEST(Program, ASecondBoardInOneFolderEndsUnchangedAndAKilledOneHoldsNothing)
{
    Installation install;
    const QString ctr = install.home + QStringLiteral("/talven.ctr");
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    install.Start(first);
    ASSERT_TRUE(first.waitForStarted());
    // The board holds the folder before it writes its control file; held still, it changes
    // nothing while the second one tries.
    ASSERT_TRUE(AppearsSoon(ctr));
    ::kill(pid_t(first.processId()), SIGSTOP);
    const QMap<QString, QByteArray> before = install.Snapshot();

    QProcess second;
    second.setProcessChannelMode(QProcess::SeparateChannels);
    second.setReadChannel(QProcess::StandardError);
    install.Start(second);
    ASSERT_TRUE(second.waitForStarted());
    const QByteArray expected = "A Talven board already works in this installation folder:\n" +
                                QFile::encodeName(install.home) +
                                "\nUse that board, or choose another installation folder.\n";
    QByteArray said;
    for (int i = 0; i < 300 && !said.contains(expected) && second.state() == QProcess::Running; ++i)
        if (second.waitForReadyRead(100))
            said += second.readAllStandardError();
    said += second.readAllStandardError();
    EXPECT_TRUE(said.contains(expected)) << said.toStdString();
    // Its message box waits for an answer no one gives here: a termination signal ends it.
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(install.Snapshot(), before);

    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFile::remove(ctr));
    QProcess third;
    third.setProcessChannelMode(QProcess::ForwardedChannels);
    install.Start(third);
    ASSERT_TRUE(third.waitForStarted());
    EXPECT_TRUE(AppearsSoon(ctr));
    ::kill(pid_t(third.processId()), SIGTERM);
    ASSERT_TRUE(third.waitForFinished(30000));
    // It ran as a board: it ended as closing the board ends, and stored its parameters.
    EXPECT_EQ(third.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(third.exitCode(), SIGTERM);
    const QSettings stored(install.dir.filePath(QStringLiteral("config/TALVEN/TALVEN.conf")),
                           QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Parameters/wstart")).toString(), "0.200000");
}
