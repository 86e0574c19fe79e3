#pragma once
// A stand-in text editor: while the object lives, TALVEN_EDITOR names a script in the folder
// that appends each argument, followed by "|", to a log and ends at once.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace support {

class RecordingEditor {
public:
    explicit RecordingEditor(const QString& folder)
        : m_log(QDir(folder).filePath(QStringLiteral("editor.log")))
    {
        const QString script = QDir(folder).filePath(QStringLiteral("editor.sh"));
        QFile f(script);
        if (f.open(QIODevice::WriteOnly))
            f.write(("#!/bin/sh\nprintf '%s|' \"$@\" >> '" + m_log + "'\n").toUtf8());
        f.close();
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TALVEN_EDITOR", script.toUtf8());
    }
    ~RecordingEditor() { qunsetenv("TALVEN_EDITOR"); }
    RecordingEditor(const RecordingEditor&) = delete;
    RecordingEditor& operator=(const RecordingEditor&) = delete;

    // What the editor was given so far, each argument followed by "|".
    QByteArray Log() const
    {
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString m_log;
};

}  // namespace support
