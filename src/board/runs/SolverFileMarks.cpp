#include "board/runs/SolverFileMarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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

// The quoted values of the file's lines (a layer's name, a material, a file name), each once.
// Read as bytes: the stack is no more than looked through, and says nothing of its own.
QStringList QuotedValues(const QString& path)
{
    QByteArray bytes;
    if (!platform::ReadRegularFile(path, &bytes))
        return {};
    model::CutToFileText(bytes, true);
    QSet<QString> seen;
    QStringList values;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith('\''))
            continue;
        const qsizetype end = line.indexOf('\'', 1);
        const QString value = model::DecodeFileText(
            QByteArrayView(line).sliced(1, (end < 0 ? line.size() : end) - 1).trimmed(), path);
        if (!value.isEmpty() && !seen.contains(value)) {
            seen.insert(value);
            values << value;
        }
    }
    return values;
}

}  // namespace

bool NoByteOrderMarkForTheSolver(const QString& stackFile, const QString& outCtrFile,
                                 const QString& workDir)
{
    const auto refuse = [](const QString& text) {
        model::ShowError(text + QStringLiteral(" Nothing was started."));
        return false;
    };
    if (BeginsWithMark(stackFile))
        return refuse(MarkText(QStringLiteral("The stack file\n") + stackFile) +
                      QStringLiteral("Open it with \"Edit\" and confirm with OK: the stack "
                                     "editor writes it without the mark."));
    // Only the stack editor is sure to write its file anew without the mark; the others are
    // saved without it in the editor the user made them with.
    const QString saveWithout =
        QStringLiteral("Save it without the mark (as UTF-8 without BOM, or ANSI).");
    if (BeginsWithMark(outCtrFile))
        return refuse(MarkText(QStringLiteral("The output-control file\n") + outCtrFile) +
                      saveWithout);
    const QDir folder(workDir);
    for (const QString& value : QuotedValues(stackFile)) {
        const QString path = QFileInfo(value).isAbsolute() ? value : folder.filePath(value);
        if (path == stackFile || !platform::IsRegularFile(path) || !BeginsWithMark(path))
            continue;
        return refuse(MarkText(QStringLiteral("The file\n") + path +
                               QStringLiteral("\nnamed in the stack file\n") + stackFile) +
                      saveWithout);
    }
    return true;
}

}  // namespace board
