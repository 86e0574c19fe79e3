#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/Programs.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/WinColor.h"
#include "support/MessageRecorder.h"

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

TEST(Platform, ColoursAndStrings)
{
    EXPECT_EQ(platform::ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(platform::FromQColor(QColor(0, 0, 255)), 0xFF0000u);
    EXPECT_EQ(platform::LoadString(102), "Error");
    EXPECT_TRUE(platform::LoadString(1).isEmpty());
}
