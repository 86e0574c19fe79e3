#pragma once
// A temporary installation folder holding the stand-in slicing program as "slicing", its log
// file, and the calls it logged: the argument as given, the working folder and a copy of the
// slicing input file it was handed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "platform/ProgramRunner.h"

namespace support {

struct SlicingCall {
    QString name;
    QString argument;  // as the program received it, quotes included
    QString workDir;
    QByteArray input;  // the bytes of the input file when the program read it
};

class SlicingStandin {
public:
    SlicingStandin();
    ~SlicingStandin();
    SlicingStandin(const SlicingStandin&) = delete;
    SlicingStandin& operator=(const SlicingStandin&) = delete;

    QString dir() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString program() const { return path(QStringLiteral("slicing")); }
    QString logPath() const { return path(QStringLiteral("slicing.log")); }

    // Runs the program on one argument in the installation folder, as the slicing pages do.
    platform::ProgramResult Run(const QString& argument) const;
    QList<SlicingCall> calls() const;

private:
    QTemporaryDir m_dir;
};

}  // namespace support
