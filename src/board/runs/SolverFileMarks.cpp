#include "board/runs/SolverFileMarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "board/output/OutputControl.h"
#include "model/FileText.h"
#include "platform/FileHead.h"
#include "platform/SafeFile.h"

namespace board {

namespace {

// The value of a line as the solvers take it: the text in single quotes (to the line's end
// when the closing one is missing), else the first word. Empty for a line without a value.
QByteArrayView ValueBytes(QByteArrayView raw)
{
    const QByteArrayView line = raw.trimmed();
    if (line.isEmpty())
        return {};
    if (!line.startsWith('\'')) {
        const auto space = std::find_if(line.begin(), line.end(),
                                        [](char c) { return c == ' ' || c == '\t'; });
        return line.first(space - line.begin());
    }
    const qsizetype end = line.indexOf('\'', 1);
    return line.sliced(1, (end < 0 ? line.size() : end) - 1).trimmed();
}

// A name a solver takes as its bytes, while the board names the file by the name's text in
// UTF-8: bytes that are no UTF-8 (a Windows code page) may name another file, or none.
bool HeldInCodePage(QByteArrayView bytes)
{
    return !bytes.isValidUtf8();
}

QString CodePageText(const QString& name, const QString& holder)
{
    return QStringLiteral("The name\n") + name + QStringLiteral("\nin ") + holder +
           QStringLiteral("\nis held in a Windows code page, not in UTF-8: ");
}

// Only the stack editor is sure to write its file anew without the mark; the others are saved
// without it in the editor the user made them with.
QString SaveWithoutMark()
{
    return QStringLiteral("Save it without the mark (as UTF-8 without BOM, or ANSI).");
}

// Calls visit with each line of the text, blanks at its ends cut, until visit returns false.
template <class Visit>
void ForEachLine(QByteArrayView text, Visit visit)
{
    for (qsizetype from = 0; from < text.size();) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(from, end - from).trimmed();
        from = end + 1;
        if (!visit(line))
            return;
    }
}

// A name the solver writes, by its line in the output-control file.
struct OutputName {
    int line;
    const char* what;
};

}  // namespace

bool BeginsWithMark(const QString& path)
{
    bool mark = false;
    return platform::NativeFileBeginsWith(QFile::encodeName(path), model::kByteOrderMark,
                                          &mark) == platform::FileKind::Regular &&
           mark;
}

QString MarkRefusal(const QString& what, const QString& path)
{
    return what + QLatin1Char('\n') + path +
           QStringLiteral("\nbegins with a byte-order mark (as Windows editors save files), "
                          "which the solver programs would read as part of its first line.\n\n") +
           (what == QLatin1String("The stack file")
                ? QStringLiteral("Open it with \"Edit\" and confirm with OK: the stack editor "
                                 "writes it without the mark.")
                : SaveWithoutMark());
}

QList<QByteArray> LinesOfFile(const QString& path)
{
    QByteArray bytes;
    if (!platform::ReadRegularFile(path, &bytes))
        return {};
    model::CutToFileText(bytes, true);
    return bytes.split('\n');
}

QString OutputNamesRefusal(const QString& outCtrFile, const QList<QByteArray>& outLines)
{
    const auto outValue = [&outLines](int line) { return ValueBytes(outLines.value(line)); };
    const auto asked = [&outValue](int line) { return outValue(line).startsWith(".t."); };
    static const OutputName kOutputNames[] = {
        {ocResultFile, "result file"},         {ocMatrixRTE, "R-matrix TE file"},
        {ocMatrixRTE + 1, "R-matrix TM file"}, {ocMatrixRTE + 2, "T-matrix TE file"},
        {ocMatrixRTE + 3, "T-matrix TM file"}, {ocProjectName, "project file"},
    };
    for (const OutputName& name : kOutputNames) {
        const QByteArray bytes = outValue(name.line).toByteArray();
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
    return {};
}

QString StackKindOf(QByteArrayView text)
{
    // The first line that holds anything, as the control text file reads line 0.
    QString kind;
    ForEachLine(text, [&kind](QByteArrayView line) {
        if (line.isEmpty())
            return true;
        if (line.startsWith('\''))
            kind = model::DecodeFileText(ValueBytes(line), u"");
        return false;
    });
    return kind;
}

namespace {

// The refusal of one line's quoted value, when it names a file not seen before.
QString NameRefusal(QByteArrayView line, QSet<QByteArray>& seen, const QString& stackFile,
                    const QDir& folder, const QByteArray& folderNative,
                    const QByteArray& stackNative)
{
    if (!line.startsWith('\''))
        return {};
    const QByteArrayView value = ValueBytes(line);
    if (value.isEmpty())
        return {};
    const qsizetype before = seen.size();
    seen.insert(value.toByteArray());
    if (seen.size() == before)
        return {};  // each distinct name once
    // The bytes a solver opens the file by, in its working folder.
    const QByteArray native =
        value.startsWith('/') ? value.toByteArray() : folderNative + value.toByteArray();
    if (HeldInCodePage(value)) {
        const QString name = model::DecodeFileText(value, stackFile);
        const QString path = QFileInfo(name).isAbsolute() ? name : folder.filePath(name);
        // A name in the code page (a layer's name, or an n&k file saved on Windows) that names
        // the very file the board opens, or none the board can open, is left as it is.
        if (path == stackFile || platform::KindOfFile(path) == platform::FileKind::Missing)
            return {};
        if (!platform::NativeNamesOneFile(native, QFile::encodeName(path)))
            return CodePageText(name, QStringLiteral("the stack file\n") + stackFile) +
                   QStringLiteral("the board opens\n") + path +
                   (platform::NativeFileExists(native)
                        ? QStringLiteral("\nwhile the solver programs would open another "
                                         "file by that name.")
                        : QStringLiteral("\nwhile the solver programs would find no file by "
                                         "that name.")) +
                   QStringLiteral("\n\nRetype the name in the stack editor (\"Edit\"): a "
                                  "typed name is saved in UTF-8.");
        if (!BeginsWithMark(path))
            return {};
        return MarkRefusal(QStringLiteral("The file"),
                           path + QStringLiteral("\nnamed in the stack file\n") + stackFile);
    }
    // A name in UTF-8 is the file's name as the board opens it too: one look tells whether it
    // is there and how it begins.
    bool mark = false;
    if (native == stackNative ||
        platform::NativeFileBeginsWith(native, model::kByteOrderMark, &mark) !=
            platform::FileKind::Regular ||
        !mark)
        return {};
    const QString name = QString::fromUtf8(value);
    const QString path = QFileInfo(name).isAbsolute() ? name : folder.filePath(name);
    return MarkRefusal(QStringLiteral("The file"),
                       path + QStringLiteral("\nnamed in the stack file\n") + stackFile);
}

}  // namespace

QString StackNamesRefusal(const QString& stackFile, QByteArrayView text, const QString& workDir)
{
    const QDir folder(workDir);
    const QByteArray folderNative = QFile::encodeName(folder.absolutePath()) + '/';
    const QByteArray stackNative = QFile::encodeName(stackFile);
    QSet<QByteArray> seen;
    QString refusal;
    ForEachLine(text, [&](QByteArrayView line) {
        refusal = NameRefusal(line, seen, stackFile, folder, folderNative, stackNative);
        return refusal.isEmpty();
    });
    return refusal;
}

}  // namespace board
