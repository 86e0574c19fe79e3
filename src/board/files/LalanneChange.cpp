#include "board/files/LalanneChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/FileHold.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"

namespace board {

namespace {

QByteArray ReadBytes(const QString& path, bool* ok)
{
    QByteArray bytes;
    *ok = platform::ReadRegularFile(path, &bytes);
    return bytes;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    return platform::WriteFileAtomically(path, bytes);
}

const char* const kFactorComment = "Lalanne Factor";

// The notes of changes in place: one per stack file (platform::WriteFileNote), holding the
// first line the file had and, on a line of its own, the file's path, by which a board that
// starts finds the files a killed run left. An older board's note holds the first line only.
const QString kNoteSection = QStringLiteral("LalanneDuringRun");

void NoteHeader(const QString& stackFile, const QString& header)
{
    // On disk before the file changes: a kill a moment later must find it.
    platform::WriteFileNote(kNoteSection, stackFile,
                            header + QLatin1Char('\n') + QFileInfo(stackFile).absoluteFilePath());
}

void ForgetHeader(const QString& stackFile)
{
    platform::ForgetFileNote(kNoteSection, stackFile);
}

// The first line noted for this stack file; empty when there is no note of it.
QString NotedHeader(const QString& stackFile)
{
    return platform::FileNote(kNoteSection, stackFile).section(QLatin1Char('\n'), 0, 0);
}

// Whether the file stands in the form a Lalanne run gives it: "'2D_Stack_l'" and the factor
// line after it. Silent; false for a file that does not read.
bool InLalanneForm(const QString& stackFile)
{
    {
        // A plain stack says so in its head: a large one is not read whole before every run.
        QFile head;
        if (!platform::OpenRegularFile(head, stackFile, QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = head.read(4096);
        if (!bytes.trimmed().isEmpty() && !bytes.contains("2D_Stack_l"))
            return false;
    }
    CTextFile file(stackFile, CTextFile::modeRead);
    QString kind, comment;
    return file.IsOpen() && file.ReadValue(0, valString, &kind) &&
           kind == QLatin1String("2D_Stack_l") && file.GetLineComment(1, comment) &&
           comment == QLatin1String(kFactorComment);
}

// The first line back and the factor line out, in place. The insertion kept the wildcard mark
// at its line number, so deleting the factor line brings it back.
bool GiveBackPlainStack(CTextFile& file, const QString& header)
{
    if (file.GetLineCount() < 2)
        return true;
    file.ReplaceLine(0, header.isEmpty() ? QStringLiteral("'2D_Stack_n'") : header);
    file.DeleteLine(1);
    return file.Save();
}

}  // namespace

LalanneChange::~LalanneChange()
{
    Undo();
}

bool LalanneChange::Needed(model::Method method, bool la, bool sym, bool projectMode,
                           const QString& file)
{
    if (method != model::Method::TwoD || !la || sym || projectMode)
        return false;
    return !file.endsWith(QLatin1String("tpr")) && file != QLatin1String("not load") &&
           !file.isEmpty();
}

bool LalanneChange::Apply(const QString& stackFile, float factor)
{
    Undo();
    bool ok = false;
    const QByteArray before = ReadBytes(stackFile, &ok);
    if (!ok) {
        model::ShowError(platform::KindOfFile(stackFile) == platform::FileKind::Missing
                             ? QStringLiteral("File not found: ")
                             : QStringLiteral("Read Error "),
                         stackFile);
        return false;
    }
    QString header;
    {
        CTextFile file(stackFile);
        if (file.GetLineCount() == 0)
            return true;  // no header to change; the solver reports the empty stack
        file.GetLine(0, header);
        NoteHeader(stackFile, header);
        if (!file.ReplaceLine(0, QStringLiteral("'2D_Stack_l'")) ||
            !file.InsertValue(1, valFloat, &factor, kFactorComment) || !file.Save()) {
            file.Discard();
            ForgetHeader(stackFile);
            return false;
        }
    }
    m_path = stackFile;
    m_header = header;
    m_before = before;
    m_afterChange = ReadBytes(stackFile, &ok);
    m_applied = true;
    return true;
}

void LalanneChange::Undo()
{
    if (!m_applied)
        return;
    m_applied = false;
    bool ok = false;
    const QByteArray now = ReadBytes(m_path, &ok);
    if (ok && now == m_afterChange && WriteBytes(m_path, m_before)) {
        ForgetHeader(m_path);
        return;
    }
    // The run changed the file further (a wildcard loop wrote its values): undo the two lines
    // in place. A failure keeps the note, for the next Start to give the file back.
    CTextFile file(m_path);
    if (file.IsOpen() && GiveBackPlainStack(file, m_header))
        ForgetHeader(m_path);
}

bool LalanneChange::GiveBackLeftover(const QString& stackFile)
{
    // A file that cannot be read is reported by whoever reads it next.
    if (!InLalanneForm(stackFile))
        return true;
    CTextFile file(stackFile);
    if (!file.IsOpen() || !GiveBackPlainStack(file, NotedHeader(stackFile)))
        return false;
    ForgetHeader(stackFile);
    return true;
}

void LalanneChange::GiveBackLeftoversAtStartUp()
{
    for (const QString& note : platform::FileNotes(kNoteSection)) {
        const QString stackFile = note.section(QLatin1Char('\n'), 1);
        // A run of another board, still going, holds its file; a file out of reach now (its
        // folder not mounted) keeps its note for a later start.
        if (stackFile.isEmpty() || !QFileInfo(stackFile).dir().exists() ||
            platform::HeldElsewhere(stackFile))
            continue;
        if (!InLalanneForm(stackFile))
            ForgetHeader(stackFile);  // given back since, saved anew or gone
        else
            GiveBackLeftover(stackFile);  // a failure has been said, and the note stays
    }
}

bool StackFreeForRun(const QString& stackFile, platform::FileHold* holdForRun)
{
    const bool heldElsewhere =
        holdForRun ? holdForRun->Take(stackFile) == platform::FileHold::Result::HeldElsewhere
                   : platform::HeldElsewhere(stackFile);
    if (heldElsewhere) {
        model::ShowError(platform::HeldElsewhereText(stackFile));
        return false;
    }
    return LalanneChange::GiveBackLeftover(stackFile);
}

}  // namespace board
