#pragma once
// The library of named coefficient sets of one dispersion formula: the data-set file
// "<formula>.nkk" in the NKData folder. One line per set: the formula's coefficients as one
// several-float value with the set's name as the line's comment, the lines in the order of
// their names compared without regard to case.
//
// Every change is written at once (to a temporary file renamed over the old one), so the list
// and the file never fall out of step: a change that cannot be written is reported and the
// list is read back from the file as it stayed.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CTextFile;
class QWidget;

namespace stack {

// "Buchdahl.nkk" ... "Sellmeier_Schott.nkk" for the input types 2 to 9; empty for the others.
QString DataSetFileName(int type);

// Why a name cannot name a set (empty, a line break, or a "$" at its end, which the control
// files read as the wildcard mark); empty when it can.
QString DataSetNameProblem(const QString& name);

class CDataSetFile {
public:
    // Reads the file of the formula (input type 2 to 9) in the folder. A missing file lists
    // nothing and says nothing; the first Save creates it. A file that does not read is
    // reported.
    CDataSetFile(const QString& folder, int type);
    ~CDataSetFile();
    CDataSetFile(const CDataSetFile&) = delete;
    CDataSetFile& operator=(const CDataSetFile&) = delete;

    int Type() const { return m_type; }
    const QString& Path() const { return m_path; }
    // The names of the sets, in file order (lines without a name are not listed).
    const QStringList& Names() const { return m_names; }
    // Position of the set of that name, compared without regard to case; -1 when none.
    int Find(const QString& name) const;
    // The position a new set of that name takes: before the first greater name.
    int InsertPosition(const QString& name) const;

    // The coefficients of the set at the position (the formula's count of them). A line that
    // does not read is reported with the file and the line, and coef stays as it was.
    bool Read(int index, float* coef) const;

    // Saves the coefficients under the name. A listed name (in any letter case) is replaced
    // only when the user says Yes to "\"name\" overwrite?". Returns the new set's position, or
    // -1 when nothing was saved (refused name, No, or a folder or file that cannot be written,
    // each but No with a message).
    int Save(const QString& name, const float* coef, QWidget* owner);

    // Removes the set at the position; false (with a message) when it could not be removed.
    bool Delete(int index, QWidget* owner);

private:
    void Load(bool reportMissing);
    // A file read while it could not be written is read again once it can, so that a save
    // refused for it works at the next try after the cause is removed.
    void ReloadWhenWritable();
    bool CanWrite(const QString& action, QWidget* owner) const;
    bool Commit();
    int ValueType() const;

    QString m_path;
    int m_type;
    std::unique_ptr<CTextFile> m_file;
    bool m_readOnly = false;    // m_file was opened for reading only
    QStringList m_names;
    std::vector<int> m_lines;   // line of each listed set
};

}  // namespace stack
