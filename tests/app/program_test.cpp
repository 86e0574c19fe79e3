// The program itself, started in an installation folder of its own as a user starts it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

#include "support/FileBytes.h"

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
