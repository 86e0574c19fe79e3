#include "support/SlicingStandin.h"

#include <QFile>
#include <gtest/gtest.h>

#include "support/FileBytes.h"
#include "support/StandinInstall.h"

namespace support {

namespace {

// The log's copy of the input: "\" written "\\", LF "\n", CR "\r", TAB "\t".
QByteArray Unescaped(const QByteArray& text)
{
    // A backslash followed by n, r or t becomes that control character, and one followed by
    // anything else becomes that character. So the bytes a, \, t, b give a, TAB, b, and a lone
    // trailing backslash stays.
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

}  // namespace

SlicingStandin::SlicingStandin()
{
    EXPECT_TRUE(QFile::copy(QStringLiteral(TALVEN_STANDIN_DIR "/standin_slicing"), program()));
    ClearStandinVariables();
    qputenv("TALVEN_STANDIN_LOG", logPath().toLocal8Bit());
}

SlicingStandin::~SlicingStandin()
{
    ClearStandinVariables();
}

platform::ProgramResult SlicingStandin::Run(const QString& argument) const
{
    platform::ProgramStart start;
    start.program = program();
    start.arguments = {argument};
    start.workingFolder = dir();
    start.silent = true;
    return platform::RunProgramAndWait(start);
}

QList<SlicingCall> SlicingStandin::calls() const
{
    QList<SlicingCall> result;
    // Each non-empty line is one call, with tab-separated fields for name, argument, working
    // folder and escaped input; a missing field becomes empty through value().
    for (const QByteArray& raw : ReadFile(logPath()).split('\n')) {
        if (raw.isEmpty())
            continue;
        const QList<QByteArray> f = raw.split('\t');
        result.append({QString::fromUtf8(f.value(0)), QString::fromUtf8(f.value(1)),
                       QString::fromUtf8(f.value(2)), Unescaped(f.value(3))});
    }
    return result;
}

}  // namespace support
