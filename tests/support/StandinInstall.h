#pragma once
// A temporary installation folder holding the stand-in solver under every solver name, its
// log file, and helpers to read the calls it logged.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include "support/FileBytes.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace support {

struct StandinCall {
    QString name;
    QStringList arguments;
    QString workDir;
    QStringList inputValues;  // value of each input-file line
    QString stackHeader;
    QString wildcard;
};

inline const QStringList& SolverNames()
{
    static const QStringList names = {"TALVEN_1D", "TALVEN_1C", "TALVEN_1DC", "TALVEN_2D",
                                      "TALVEN_2DSX", "TALVEN_1d", "TALVEN_1c", "TALVEN_2d",
                                      "TALVEN_co", "TALVEN_2ds"};
    return names;
}

// Clears every variable through which tests steer the stand-in programs (log, exit code,
// delay, crash, orders, the running folder, and any added later), so that no test inherits
// another's: a fixed list here once missed one, and every later stand-in in the same test
// program then crashed.
inline void ClearStandinVariables()
{
    for (const QString& v : QProcessEnvironment::systemEnvironment().keys())
        if (v.startsWith(QLatin1String("TALVEN_STANDIN_")))
            qunsetenv(v.toLocal8Bit().constData());
}

// Copies the stand-in solver into an installation folder under every solver name and makes
// the working folders below it.
inline void InstallStandinSolvers(const QString& folder)
{
    const QString standin = QStringLiteral(TALVEN_STANDIN_DIR "/standin_solver");
    for (const QString& name : SolverNames())
        EXPECT_TRUE(QFile::copy(standin, folder + QLatin1Char('/') + name)) << name.toStdString();
    for (const char* sub : {"Input", "Output", "Stack", "Results", "NKData"})
        QDir(folder).mkpath(QString::fromLatin1(sub));
}

class StandinInstall {
public:
    StandinInstall()
    {
        InstallStandinSolvers(dir());
        ClearStandinVariables();
        qputenv("TALVEN_STANDIN_LOG", logPath().toLocal8Bit());
    }
    ~StandinInstall()
    {
        ClearStandinVariables();
    }

    QString dir() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("standin.log")); }

    QList<StandinCall> calls() const { return ReadCalls(logPath()); }
    // Each call's arguments as one text ("0.400000 0 0"), in the order of the calls.
    QStringList arguments() const
    {
        QStringList out;
        for (const StandinCall& c : calls())
            out << c.arguments.join(QLatin1Char(' '));
        return out;
    }
    // The value of one line of the input file, as each call read it.
    QStringList inputLine(int line) const
    {
        QStringList out;
        for (const StandinCall& c : calls())
            out << c.inputValues.value(line);
        return out;
    }

    // The calls logged in a log file of the stand-in solver.
    static QList<StandinCall> ReadCalls(const QString& logPath)
    {
        QList<StandinCall> result;
        for (const QByteArray& raw : support::ReadFile(logPath).split('\n')) {
            if (raw.isEmpty())
                continue;
            const QStringList f = QString::fromUtf8(raw).split(QLatin1Char('\t'));
            StandinCall call;
            call.name = f.value(0);
            call.arguments = f.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            call.workDir = f.value(2);
            call.inputValues = f.value(3).split(QLatin1Char(';'));
            call.stackHeader = f.value(4);
            call.wildcard = f.value(5);
            result.append(call);
        }
        return result;
    }

private:
    QTemporaryDir m_dir;
};

inline QByteArray ReadAll(const QString& path)
{
    return support::ReadFile(path);
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    support::WriteFile(path, bytes);
}

}  // namespace support
