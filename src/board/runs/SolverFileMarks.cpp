#include "board/runs/SolverFileMarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "board/output/OutputControl.h"
#include "model/FileText.h"
#include "model/MessageBox.h"
#include "platform/SafeFile.h"

namespace board {

namespace {

bool BeginsWithMark(const QString& path)
{
    QFile file;
    return platform::OpenRegularFile(file, path, QIODevice::ReadOnly) &&
           file.read(model::kByteOrderMark.size()) == model::kByteOrderMark;
}

QString MarkText(const QString& what)
{
    return what + QStringLiteral("\nbegins with a byte-order mark (as Windows editors save "
                                 "files), which the solver programs would read as part of its "
                                 "first line.\n\n");
}

// A quoted value of a stack's line (a layer's name, a material, a file name): its text as
// the board reads it and the bytes a solver takes as they stand.
struct QuotedValue {
    QString text;
    QByteArray bytes;
};

// The value of a line as the solvers take it: the text in single quotes (to the line's end
// when the closing one is missing), else the first word. Empty for a line without a value.
QByteArray ValueBytes(const QByteArray& raw)
{
    const QByteArray line = raw.trimmed();
    if (line.isEmpty())
        return {};
    if (!line.startsWith('\'')) {
        const auto space = std::find_if(line.begin(), line.end(),
                                         [](char c) { return c == ' ' || c == '\t'; });
        return line.left(space - line.begin());
    }
    const qsizetype end = line.indexOf('\'', 1);
    return line.mid(1, (end < 0 ? line.size() : end) - 1).trimmed();
}

// The lines of a file as bytes: the stack is no more than looked through, and says nothing
// of its own.
QList<QByteArray> LinesOf(const QString& path)
{
    QByteArray bytes;
    if (!platform::ReadRegularFile(path, &bytes))
        return {};
    model::CutToFileText(bytes, true);
    return bytes.split('\n');
}

// The quoted values of the file's lines, each once.
QList<QuotedValue> QuotedValues(const QString& path)
{
    QSet<QByteArray> seen;
    QList<QuotedValue> values;
    for (const QByteArray& line : LinesOf(path)) {
        if (!line.trimmed().startsWith('\''))
            continue;
        const QByteArray bytes = ValueBytes(line);
        if (!bytes.isEmpty() && !seen.contains(bytes)) {
            seen.insert(bytes);
            values.push_back({model::DecodeFileText(bytes, path), bytes});
        }
    }
    return values;
}

// A name a solver takes as its bytes, while the board names the file by the name's text in
// UTF-8: bytes that are no UTF-8 (a Windows code page) may name another file, or none.
bool HeldInCodePage(const QByteArray& bytes)
{
    return !QByteArrayView(bytes).isValidUtf8();
}

QString CodePageText(const QString& name, const QString& holder)
{
    return QStringLiteral("The name\n") + name + QStringLiteral("\nin ") + holder +
           QStringLiteral("\nis held in a Windows code page, not in UTF-8: ");
}

// A name the solver writes, by its line in the output-control file.
struct OutputName {
    int line;
    const char* what;
};

}  // namespace

QString SolverFilesRefusal(const QString& stackFile, const QString& outCtrFile,
                           const QString& workDir, SolverFileChecks checks)
{
    const bool all = checks == SolverFileChecks::All;
    if (BeginsWithMark(stackFile))
        return MarkText(QStringLiteral("The stack file\n") + stackFile) +
               QStringLiteral("Open it with \"Edit\" and confirm with OK: the stack editor "
                              "writes it without the mark.");
    // Only the stack editor is sure to write its file anew without the mark; the others are
    // saved without it in the editor the user made them with.
    const QString saveWithout =
        QStringLiteral("Save it without the mark (as UTF-8 without BOM, or ANSI).");
    if (BeginsWithMark(outCtrFile))
        return MarkText(QStringLiteral("The output-control file\n") + outCtrFile) + saveWithout;

    // The files the solver writes do not exist yet, so no two spellings can be told to name
    // one: a name in the code page would have the board show and open another file than the
    // one written. "0" names no file; a result or project name is written only when asked.
    const QList<QByteArray> outLines = all ? LinesOf(outCtrFile) : QList<QByteArray>();
    const auto outValue = [&outLines](int line) { return ValueBytes(outLines.value(line)); };
    const auto asked = [&outValue](int line) { return outValue(line).startsWith(".t."); };
    static const OutputName kOutputNames[] = {
        {ocResultFile, "result file"},         {ocMatrixRTE, "R-matrix TE file"},
        {ocMatrixRTE + 1, "R-matrix TM file"}, {ocMatrixRTE + 2, "T-matrix TE file"},
        {ocMatrixRTE + 3, "T-matrix TM file"}, {ocProjectName, "project file"},
    };
    for (const OutputName& name : kOutputNames) {
        const QByteArray bytes = outValue(name.line);
        if (!HeldInCodePage(bytes) || (name.line == ocResultFile && !asked(ocFileOutput)) ||
            (name.line == ocProjectName && !asked(ocProject)))
            continue;
        return CodePageText(model::DecodeFileText(bytes, outCtrFile),
                            QStringLiteral("the output-control file\n") + outCtrFile) +
               QStringLiteral("the solver programs would write the ") +
               QLatin1String(name.what) +
               QStringLiteral(" under another name than the one the board shows and opens.\n\n") +
               (name.line == ocResultFile
                    ? QStringLiteral("Choose the result file with \"...\" beside \"Save Result "
                                     "in:\", or press OK in the output editor (\"Start Output "
                                     "Editor\"): both write the names in UTF-8.")
                    : QStringLiteral("Press OK in the output editor (\"Start Output Editor\"): "
                                     "it writes the names in UTF-8."));
    }

    const QDir folder(workDir);
    for (const QuotedValue& value : QuotedValues(stackFile)) {
        const QString path =
            QFileInfo(value.text).isAbsolute() ? value.text : folder.filePath(value.text);
        if (path == stackFile || platform::KindOfFile(path) == platform::FileKind::Missing)
            continue;
        // A name in the code page (a layer's name, or an n&k file saved on Windows) that
        // names the very file the board opens, or none the board can open, is left as it is.
        if (HeldInCodePage(value.bytes)) {
            const QByteArray native =
                value.bytes.startsWith('/')
                    ? value.bytes
                    : QFile::encodeName(folder.absolutePath()) + '/' + value.bytes;
            if (!platform::NativeNamesOneFile(native, QFile::encodeName(path)))
                return CodePageText(value.text, QStringLiteral("the stack file\n") + stackFile) +
                       QStringLiteral("the board opens\n") + path +
                       (platform::NativeFileExists(native)
                            ? QStringLiteral("\nwhile the solver programs would open another "
                                             "file by that name.")
                            : QStringLiteral("\nwhile the solver programs would find no file by "
                                             "that name.")) +
                       QStringLiteral("\n\nRetype the name in the stack editor (\"Edit\"): a "
                                      "typed name is saved in UTF-8.");
        }
        if (!platform::IsRegularFile(path) || !BeginsWithMark(path))
            continue;
        return MarkText(QStringLiteral("The file\n") + path +
                        QStringLiteral("\nnamed in the stack file\n") + stackFile) +
               saveWithout;
    }
    return {};
}

bool SolverFilesAreTheBoards(const QString& stackFile, const QString& outCtrFile,
                             const QString& workDir)
{
    const QString refusal =
        SolverFilesRefusal(stackFile, outCtrFile, workDir, SolverFileChecks::All);
    if (refusal.isEmpty())
        return true;
    model::ShowError(refusal + QStringLiteral(" Nothing was started."));
    return false;
}

}  // namespace board
