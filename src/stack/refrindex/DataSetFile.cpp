/*
 * Keeps the named coefficient sets of one formula as two parallel lists, the set names and the
 * file lines holding them, both read from a text file where each set is one line whose comment is
 * its name. The constructor and every successful change call Load, which rebuilds both lists from
 * the file, so a position from Find, InsertPosition or Save indexes both lists alike. Save and
 * Delete first reopen a file that was read-only and has since become writable, check the folder
 * and the file with CanWrite, edit the open file and then Commit. A failed commit reloads, so the
 * list again matches the file. Read maps a position to its line and copies only the formula's
 * count of coefficients.
 */
#include "stack/refrindex/DataSetFile.h"

#include <QDir>
#include <QFileInfo>

#include "model/RefractionData.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"

namespace stack {
namespace {

void Error(QWidget* owner, const QString& text)
{
    model::ShowError(owner, text);
}

// Writable for this user, and not marked read-only for everybody (which even an
// administrator's account is expected to respect).
bool MayWrite(const QFileInfo& info)
{
    constexpr QFile::Permissions kAnyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Both tests must pass: a file whose owner, group and other write bits are all cleared counts
    // as not writable even when isWritable reports true for this user.
    return info.isWritable() && (info.permissions() & kAnyWrite);
}

}  // namespace

QString DataSetFileName(int type)
{
    // A type with no coefficients has no data-set file, so its name is empty.
    if (CRefractionData::CoefficientCount(type) <= 0)
        return {};
    return CRefractionData::BlockName(type) + QStringLiteral(".nkk");
}

QString DataSetNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter a name for the data set.");
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("A data-set name must stay on one line.");
    if (name.endsWith(QLatin1Char('$')))
        return QStringLiteral("A data-set name must not end in \"$\".");
    return {};
}

CDataSetFile::CDataSetFile(const QString& folder, int type)
    : m_path(QDir(folder).filePath(DataSetFileName(type))), m_type(type)
{
    // A formula nobody has saved a set of yet has no file: that is an empty list, not an
    // error (a new installation would otherwise greet every first choice with a box).
    Load(false);
}

CDataSetFile::~CDataSetFile() = default;

int CDataSetFile::ValueType() const
{
    // One value type per coefficient count, counted on from valFloat2: a formula with 4
    // coefficients reads its lines as valFloat2 + 2.
    return valFloat2 + CRefractionData::CoefficientCount(m_type) - 2;
}

void CDataSetFile::Load(bool reportMissing)
{
    // All state is cleared before the early return, so a missing file leaves an empty list and a
    // null m_file, which Save takes as the sign to create the file.
    m_names.clear();
    m_lines.clear();
    m_file.reset();
    if (!reportMissing && !QFileInfo::exists(m_path))
        return;
    // A file that may not be written is still listed and read.
    const bool writable = MayWrite(QFileInfo(m_path));
    m_readOnly = !writable;
    m_file = std::make_unique<CTextFile>(
        m_path, writable ? CTextFile::modeReadWrite : CTextFile::modeRead);
    // Lines without a comment are skipped, so a set's position in the list can differ from its
    // line number; m_lines keeps the mapping.
    for (int line = 0; line < m_file->GetLineCount(); ++line) {
        QString name;
        m_file->GetLineComment(line, name);
        if (name.isEmpty())
            continue;
        m_names.push_back(name);
        m_lines.push_back(line);
    }
}

int CDataSetFile::Find(const QString& name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int CDataSetFile::InsertPosition(const QString& name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        // Names equal apart from case sort after the existing one. Example: with "Abbe" and
        // "Cauchy" listed, "bx" compares greater than "Abbe" but not "Cauchy", so it returns 1.
        if (m_names[i].compare(name, Qt::CaseInsensitive) > 0)
            return i;
    }
    return static_cast<int>(m_names.size());
}

bool CDataSetFile::Read(int index, float* coef) const
{
    if (!m_file || index < 0 || index >= m_names.size())
        return false;
    const int line = m_lines[static_cast<size_t>(index)];
    // Six is the largest count; only the formula's count is copied out, and on a failed read coef
    // is left untouched.
    float values[6];
    if (!m_file->ReadValue(line, ValueType(), values)) {
        QString text;
        m_file->GetLine(line, text);
        Error(nullptr, m_path + QStringLiteral("\n\nError in Line %1:\n").arg(line + 1) + text);
        return false;
    }
    std::copy(values, values + CRefractionData::CoefficientCount(m_type), coef);
    return true;
}

void CDataSetFile::ReloadWhenWritable()
{
    if (m_file && m_readOnly && MayWrite(QFileInfo(m_path)))
        Load(false);
}

bool CDataSetFile::CanWrite(const QString& action, QWidget* owner) const
{
    const QFileInfo file(m_path);
    const QFileInfo folder(file.absolutePath());
    QString blocked;
    // The folder is checked first and named in the message even when the file is read-only too. A
    // file that does not exist yet passes when its folder is writable.
    if (!folder.isDir() || !MayWrite(folder))
        blocked = folder.absoluteFilePath();
    else if (file.exists() && !MayWrite(file))
        blocked = file.absoluteFilePath();
    if (blocked.isEmpty())
        return true;
    Error(owner, action + QStringLiteral(":\n") + blocked +
                     QStringLiteral(" is read-only or missing; the data sets stay as they were."));
    return false;
}

bool CDataSetFile::Commit()
{
    if (m_file->Save())
        return true;
    // The write has said why; the file on disk is as it was, and so is the list again.
    Load(false);
    return false;
}

int CDataSetFile::Save(const QString& name, const float* coef, QWidget* owner)
{
    if (const QString problem = DataSetNameProblem(name); !problem.isEmpty()) {
        Error(owner, problem);
        return -1;
    }
    // The file is reread before Find, so the positions and lines used below match the file on
    // disk.
    ReloadWhenWritable();
    const int existing = Find(name);
    if (existing >= 0) {
        const int answer = platform::QuestionBox(
            owner, QStringLiteral("\"%1\" overwrite?").arg(name), QStringLiteral("data set"));
        if (answer != platform::IDYES)
            return -1;
    }
    if (!CanWrite(QStringLiteral("The data set \"%1\" cannot be saved").arg(name), owner))
        return -1;
    // m_file is null after Load found no file.
    if (!m_file || !m_file->IsOpen()) {
        // No file yet: this save creates it.
        m_file = std::make_unique<CTextFile>(m_path, CTextFile::modeCreate);
        if (!m_file->IsOpen()) {
            Load(false);
            return -1;
        }
    }
    if (existing >= 0) {
        m_file->DeleteLine(m_lines[static_cast<size_t>(existing)]);
        m_names.removeAt(existing);
        m_lines.erase(m_lines.begin() + existing);
        for (size_t i = static_cast<size_t>(existing); i < m_lines.size(); ++i)
            --m_lines[i];
    }
    const int position = InsertPosition(name);
    const int line = position < m_names.size() ? m_lines[static_cast<size_t>(position)]
                                               : m_file->GetLineCount();
    if (!m_file->InsertValue(line, ValueType(), coef, name)) {
        Error(owner, QStringLiteral("The data set \"%1\" cannot be saved:\n"
                                    "its coefficients are not all finite numbers.")
                         .arg(name));
        m_file->Discard();
        // The list is read back from the file, so any deletion of the old line that was not saved
        // is dropped from the list too.
        Load(false);
        return -1;
    }
    if (!Commit())
        return -1;
    Load(false);
    // The position is looked up again after the reload, since the inserted line has shifted those
    // of every later set.
    return Find(name);
}

bool CDataSetFile::Delete(int index, QWidget* owner)
{
    ReloadWhenWritable();
    if (!m_file || index < 0 || index >= m_names.size())
        return false;
    const QString& name = m_names[index];
    if (!CanWrite(QStringLiteral("The data set \"%1\" cannot be deleted").arg(name), owner))
        return false;
    // Later line numbers are not shifted here: Load rebuilds them after the commit.
    m_file->DeleteLine(m_lines[static_cast<size_t>(index)]);
    if (!Commit())
        return false;
    Load(false);
    return true;
}

}  // namespace stack
