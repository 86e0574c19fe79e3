#pragma once
// The change a 2D run with Lalanne factorisation makes to the active stack file: its first
// line becomes "'2D_Stack_l'" and a "Lalanne Factor" line is inserted after it. The change
// is remembered and undone on every way out of the run. The first line comes back as the file
// had it: a stack of the older 2D layout ("'2D_Stack'", no zeta line) must stay one, or its
// body would be read as the newer layout's. While the change is in place the settings note
// that first line, so that the next board gives it back after a kill.

#include <QByteArray>
#include <QString>

#include "model/Method.h"

namespace platform {
class FileHold;
}

namespace board {

class LalanneChange {
public:
    LalanneChange() = default;
    ~LalanneChange();  // undoes a change still in place
    LalanneChange(const LalanneChange&) = delete;
    LalanneChange& operator=(const LalanneChange&) = delete;

    // Whether a run of this kind needs the change: method "2D", "La" ticked, "Sym" not,
    // and the active file a stack file (never a project file).
    static bool Needed(model::Method method, bool la, bool sym, bool projectMode,
                       const QString& file);

    // Makes the change in the stack file; false (nothing changed, and said so) when the file
    // could not be read or written. An empty file has nothing to change.
    bool Apply(const QString& stackFile, float factor);
    bool IsApplied() const { return m_applied; }
    // Undoes the change (nothing when none is in place). When nothing else touched the file
    // during the run it gets its old bytes back; otherwise (a wildcard loop wrote its values)
    // the first line is given back and the factor line removed, the last wildcard value
    // staying.
    void Undo();

    // A stack in that form with its factor line is what a run left that never reached its
    // end (the board killed): gives the plain stack back as the end of a run does, so that
    // no run reads the factor as the user's data. Its first line is the one the settings
    // noted for this file, else "'2D_Stack_n'". False (said so) when it could not be
    // written; true when it was given back or was no such leftover.
    static bool GiveBackLeftover(const QString& stackFile);
    // The same, when a board starts, for every stack file the settings note a change of that
    // no running board holds: no one reads such a file as a plain stack before it is given
    // back. A note whose file is plain again goes.
    static void GiveBackLeftoversAtStartUp();

private:
    QString m_path;
    QString m_header;           // the file's first line before the change
    QByteArray m_before;        // the file as it was before the change
    QByteArray m_afterChange;   // the file as the change left it
    bool m_applied = false;
};

// Whether a run may use the stack file now: not while a calculation of another board holds it
// (said so, naming the file), and a leftover of a killed run is given back first (false after
// a message when it could not be). With holdForRun, this run holds the file from here on: it
// is to change the file in place (its Lalanne form, its wildcard value).
bool StackFreeForRun(const QString& stackFile, platform::FileHold* holdForRun = nullptr);

}  // namespace board
