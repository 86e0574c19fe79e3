#pragma once
// The result-file list of the control board: at most twelve result files that the result
// graph plots. The list control of the board mirrors this object.

#include <QList>
#include <QString>
#include <QStringList>

namespace board {

class ResultFileList {
public:
    static constexpr int kMaxFiles = 12;

    const QStringList& Files() const { return m_files; }
    int Count() const { return static_cast<int>(m_files.size()); }
    bool IsFull() const { return Count() >= kMaxFiles; }

    struct AddResult {
        QStringList taken;   // files looked at (in order) before the list was full
        int added = 0;       // of those, the ones that were not listed yet
    };
    // Takes the chosen files in order while fewer than twelve are listed; a path that is
    // already listed with exactly the same characters is skipped. The rest is dropped.
    AddResult Add(const QStringList& chosen);

    // Removes the rows given (any order, duplicates and rows out of range ignored).
    void Remove(const QList<int>& rows);

    // "%d File(s)"
    QString CountText() const;

    // The name a solver's result files are derived from: a result path ends in two
    // characters of its own (an order number) and a two- or three-letter extension
    // beginning with "r" or "t" and ending in "e" or "m" (".re", ".tmm"); those go. Only the
    // file name is cut, never the folder; other paths are returned whole.
    static QString BaseName(const QString& path);

private:
    QStringList m_files;
};

}  // namespace board
