// main() of every test program: a QApplication on the offscreen platform, the settings
// redirected to a temporary folder, and message boxes answered by the recorder.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Settings.h"
#include "support/MessageRecorder.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;
    platform::SetSettingsFile(settingsDir.filePath(QStringLiteral("talven.ini")));
    // No test may ever block on a real message box.
    support::MessageRecorder guard;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
