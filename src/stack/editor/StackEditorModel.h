#pragma once
// Everything the stack editor holds and does, without a window: the periods with the
// grating-constant switch, the media and their thicknesses, the comment, the layer list and
// the file operations on it (open, save, clipboard, Seq. Save) and the questions OK asks
// before writing. The dialog shows these values and calls these operations.

#include <QString>
#include <Qt>
#include <vector>

#include "model/RefractionData.h"
#include "platform/SafeFile.h"
#include "stack/editor/LayerList.h"
#include "stack/files/StackFile.h"

class QWidget;

namespace stack {

class CStackEditorModel {
public:
    // method: the board's method; the file name decides sequence mode.
    CStackEditorModel(model::Method method, const QString& fileName);

    model::Method Method() const { return m_method; }
    bool TwoD() const { return m_method == model::Method::TwoD; }
    bool CMethod() const { return m_method == model::Method::CMethod1D; }
    bool SequenceMode() const { return m_bSequenceMode; }
    // Opened on a project file: the stack part of the project is shown, and OK saves it as a
    // stack file of its own (the project stays as it is).
    bool ProjectFile() const { return m_bProjectFile; }
    CLayerList& List() { return m_list; }
    const CLayerList& List() const { return m_list; }

    // Reads the file named at construction (nothing for an empty name). False after the
    // reader's message; the layers read before the failure stay in the list.
    bool Open();
    // Whether the last Open could not read the file completely. Such a file is never
    // replaced by what was read of it: OK then asks for a name and proposes none.
    bool LoadFailed() const { return m_bLoadFailed; }
    // Writes the stack (or the sequence being edited) to path. False after a message.
    bool Save(const QString& path) const;

    // The grating periods in µm, and the values the period edits show: the period, or while
    // the "Grating Period" box is checked the grating constant 1000 / period in lines per mm.
    float m_flPeriodX = 0.5f;
    float m_flPeriodY = 0.5f;  // -1 in 1D stacks
    float m_flZeta = 0.0f;
    bool m_bGratingConstant = false;
    float ShownPeriod(float period) const;
    // The period for a shown value; false (period unchanged) for a value that gives no
    // finite period above 0, which the caller refuses.
    bool SetShownPeriod(float shown, float& period) const;
    // Checks a period entered as a period in µm (the board range [0, 1000000], 0 refused).
    static bool ValidPeriod(float period);

    CRefractionData m_superstrate;
    CRefractionData m_substrate;
    float m_flSuperstrateThickness = 0.0f;
    float m_flSubstrateThickness = 0.0f;
    QString m_strComment;  // lines separated by "\r\n", at most 1024 characters
    static constexpr int kMaxComment = 1024;

    // Clipboard actions: false after a message ("No Layer selected", a write error, the
    // clipboard reader's messages). Copy and cut deselect what they wrote; cut deletes it.
    bool Copy(const QString& clipboardPath);
    bool Cut(const QString& clipboardPath);
    // Pastes the clipboard's layers after the selection (the layers read before a failure
    // too). False after the reader's message.
    bool Paste(const QString& clipboardPath);
    bool ClipboardOffersPaste(const QString& clipboardPath) const;

    // Edit: the last selected row, the only one left selected; -1 after "No Layer selected".
    int PrepareEdit();
    // Seq. Save: whether rows a sequence can hold stay selected (the others are deselected);
    // false after "No Layer selected".
    bool PrepareSequenceSave();
    // Writes the selected rows as a sequence file and deselects them. False after a message.
    bool SequenceSave(const QString& path);

    // OK: asks where to write (overwrite question, save picker) and writes. fileName is the
    // caller's name and receives the name saved under. After a failed read the save picker is
    // asked at once, without a proposed name. False when the editor must stay open:
    // the user cancelled the save picker or the write failed (every edit is kept). The save
    // picker starts in the folder last saved to, else in defaultFolder (the Stack folder).
    // A file changed on disk since the editor read (or last wrote) it is never written over
    // unasked: the question says so first, also for a sequence, which is otherwise written
    // without one.
    bool ConfirmAndSave(QWidget* owner, QString& fileName, const QString& defaultFolder);
    // Whether the file at path is no longer what the editor read or last wrote there (it was
    // written by another program or board, created or removed). False for a path the editor
    // has neither read nor written.
    bool ChangedOnDisk(const QString& path) const;

private:
    // The stack's own values without its layers, which stay in the list.
    StackData Head() const;
    int StackStartLine() const;
    CStackFile Files() const { return CStackFile(m_method, m_bSequenceMode); }

    model::Method m_method;
    bool m_bSequenceMode;
    bool m_bProjectFile;
    QString m_strFileName;
    bool m_bLoadFailed = false;
    // The file as the editor last saw it on disk: its path and what stood there.
    QString m_strDiskPath;
    platform::FileSnapshot m_diskState;
    void NoteDiskState(const QString& path);
    CLayerList m_list;
};

// Help context of the stack editor for a method.
unsigned StackEditorHelpContext(model::Method method);

// What a button of the stack editor, or a key on its layer list, asks for.
enum class StackCommand {
    None,
    AddLayer,
    EditLayer,
    DeleteLayers,
    MoveUp,
    MoveDown,
    Copy,
    Cut,
    Paste,
    SaveSequence,
    ShowCrossSection,
    EditSuperstrate,
    EditSubstrate,
    Help,
    Ok,
    Cancel,
};

// The editor's keys while the layer list has the focus: the command of the button the key
// presses (OK, Help among them) or None. In text fields the keys edit the text.
StackCommand StackEditorCommand(int key, Qt::KeyboardModifiers modifiers, bool cMethod);

}  // namespace stack
