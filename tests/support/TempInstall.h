#pragma once
// A temporary installation folder that is the current directory while a test runs, with a
// settings store of its own; the previous current directory comes back afterwards.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "board/window/RCWAApp.h"
#include "platform/Settings.h"
#include "support/FileBytes.h"

namespace support {

class TempInstall {
public:
    TempInstall() : m_oldDir(QDir::currentPath())
    {
        m_home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(m_home);
        QDir::setCurrent(m_home);
        platform::SetSettingsFile(settingsFile());
        theApp.InitFolders();
    }
    ~TempInstall() { QDir::setCurrent(m_oldDir); }
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    QString path(const QString& name) const { return m_home + QLatin1Char('/') + name; }
    QString home() const { return m_home; }
    // The file the settings store writes to.
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    // An output-control file whose lines 10 to 13 name matrix files or hold '0'.
    void WriteOutputControl(bool matrixFiles = false)
    {
        QDir().mkpath(path(QStringLiteral("Output")));
        QByteArray text;
        for (int line = 0; line < 17; ++line) {
            if (line >= 10 && line <= 13)
                text += matrixFiles ? QByteArray("'rte.mat'\n") : QByteArray("'0'\n");
            else
                text += "0\n";
        }
        Write(path(QStringLiteral("Output/output.ctr")), text);
    }

    static QByteArray Read(const QString& file) { return support::ReadFile(file); }
    static void Write(const QString& file, const QByteArray& bytes)
    {
        support::WriteFile(file, bytes);
    }

private:
    QString m_oldDir;
    QTemporaryDir m_dir;
    QString m_home;
};

}  // namespace support
