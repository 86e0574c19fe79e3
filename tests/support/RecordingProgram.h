#pragma once
// Stand-ins for the programs the board starts for the user (text editor, ipython): a script
// that appends each of its arguments, followed by "|", to a log file.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "support/FileBytes.h"

namespace support {

class RecordingProgram {
public:
    // Writes the script at path; its log is path + ".log".
    explicit RecordingProgram(const QString& path) : m_path(path)
    {
        WriteFile(path, "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + logPath().toUtf8() + "'\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_path; }
    QString logPath() const { return m_path + QStringLiteral(".log"); }
    QByteArray log() const { return ReadFile(logPath()); }

private:
    QString m_path;
};

// The text editor: TALVEN_EDITOR names a recording program while the object lives; the
// variable's previous state comes back afterwards.
class RecordingEditor : public RecordingProgram {
public:
    explicit RecordingEditor(const QString& path)
        : RecordingProgram(path),
          m_hadOld(qEnvironmentVariableIsSet("TALVEN_EDITOR")),
          m_old(qgetenv("TALVEN_EDITOR"))
    {
        qputenv("TALVEN_EDITOR", path.toLocal8Bit());
    }
    ~RecordingEditor()
    {
        if (m_hadOld)
            qputenv("TALVEN_EDITOR", m_old);
        else
            qunsetenv("TALVEN_EDITOR");
    }
    RecordingEditor(const RecordingEditor&) = delete;
    RecordingEditor& operator=(const RecordingEditor&) = delete;

private:
    bool m_hadOld;
    QByteArray m_old;
};

// The text editor held open: it logs its arguments as the recording program does, then runs
// until the action given has run from the event loop (or some seconds at most, so that a test
// whose wait runs no events still ends).
class HeldEditor : public RecordingEditor {
public:
    HeldEditor(const QString& path, std::function<void()> whileRunning) : RecordingEditor(path)
    {
        const QByteArray log = logPath().toUtf8();
        const QByteArray release = releasePath().toUtf8();
        WriteFile(path, "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + log +
                            "'\ni=0\nwhile [ ! -e '" + release +
                            "' ] && [ $i -lt 250 ]; do sleep 0.02; i=$((i+1)); done\n");
        QObject::connect(&m_timer, &QTimer::timeout, [this, whileRunning] {
            if (!QFile::exists(logPath()))
                return;
            m_timer.stop();
            whileRunning();
            WriteFile(releasePath(), "");
        });
        m_timer.start(5);
    }

private:
    QString releasePath() const { return path() + QStringLiteral(".release"); }
    QTimer m_timer;
};

}  // namespace support
