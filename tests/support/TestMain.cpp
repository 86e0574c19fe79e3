// main() of every test program: a QApplication on the offscreen platform with a laptop's screen,
// the settings redirected to a temporary folder, and message boxes answered by the recorder.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ModalGuard.h"
#include "platform/Settings.h"
#include "support/MessageRecorder.h"

namespace {

// Every test starts on a settings file of its own, so a folder or parameter one test stores
// never reaches the next when a whole test program runs as one process.
class FreshSettingsPerTest : public ::testing::EmptyTestEventListener {
public:
    explicit FreshSettingsPerTest(const QTemporaryDir& dir) : m_dir(dir) {}

    void OnTestStart(const ::testing::TestInfo&) override
    {
        platform::SetSettingsFile(
            m_dir.filePath(QStringLiteral("talven-%1.ini").arg(++m_count)));
    }

private:
    const QTemporaryDir& m_dir;
    int m_count = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen screen is a laptop's: 1366 x 768 less a task bar of 40 pixels, so that
    // every window a test opens is measured against the smallest screen the program serves.
    QTemporaryDir screenDir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString config = screenDir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
                           "height": 728, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }
    QApplication app(argc, argv);
    platform::InstallModalGuard();  // as the program does
    QTemporaryDir settingsDir;
    platform::SetSettingsFile(settingsDir.filePath(QStringLiteral("talven.ini")));
    // No test may ever block on a real message box.
    support::MessageRecorder guard;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsPerTest(settingsDir));
    return RUN_ALL_TESTS();
}
