#pragma once
// "TALVEN Stack Editor": the superstrate and substrate, the grating periods (and zeta in 2D),
// the ordered list of layers and a free comment of one stack; or, opened on a sequence file
// (".seq"), a run of layers without media and periods. It reads the file it is given when it
// opens and writes it when the user confirms; the name saved under flows back through the
// caller's string. The dialog shows the editor's model (StackEditorModel.h) and calls it.

#include <QDialog>
#include <QString>
#include <memory>

#include "board/window/BoardContext.h"
#include "stack/editor/StackEditorModel.h"

class QLineEdit;
class QTreeWidgetItem;

namespace Ui {
class DlgGitterParam;
}

namespace stack {

struct EditorValues;
struct LayerPageContext;

class CDlgGitterParam : public QDialog {
    Q_OBJECT
public:
    // fileName: the file to edit (empty for a new stack); after OK it holds the name saved
    // under. The method, the folders and the colour table are the board's (context).
    CDlgGitterParam(QWidget* parent, const board::BoardContext& context, QString& fileName);
    ~CDlgGitterParam() override;

    CStackEditorModel& Model() { return m_model; }
    // The clipboard file "talven.clp" of the current folder.
    static QString ClipboardPath();

    // Handlers, public so that tests drive them as the controls and keys do.
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnSeqSave();
    void OnShow();
    void OnEditSuperstrate();
    void OnEditSubstrate();
    void OnGratingPeriod();
    void OnKillFocusPeriod(bool y);
    void OnHelp();
    bool OnOK();
    // What a button asks for (or a key through StackEditorCommand).
    void RunCommand(StackCommand command);

    // The list view mirrors the model: its selection is taken before every action.
    void PullSelection();
    void Refresh();

    // Cancel, Esc and the window's close button: once the user changed anything, they ask
    // before the changes are dropped.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool TakeValues();
    EditorValues CurrentValues() const;
    bool TakePeriod(float shown, float& period, QLineEdit* edit);
    void ShowValues();
    void ShowMedia();
    void SetupControls();
    void OnRenamed(QTreeWidgetItem* item, int column);
    void ShowReadWarning();
    bool RenameOpen() const;
    void Changed() { m_bChanged = true; }
    LayerPageContext LayerContext() const;
    QString StackFolder() const;

    std::unique_ptr<Ui::DlgGitterParam> m_ui;
    board::BoardContext m_context;
    QString& m_rFileName;
    CStackEditorModel m_model;
    bool m_bRefreshing = false;
    bool m_bChanged = false;  // anything changed since the editor opened
    bool m_bReadWhole = false;  // the file was there and read to its end
    QString m_shownComment;   // the comment box's text as it was last filled
};

// The board's "New" and "Edit": the editor run modally over the board on fileName.
void RunStackEditor(const board::BoardContext& context, QString& fileName);

}  // namespace stack
