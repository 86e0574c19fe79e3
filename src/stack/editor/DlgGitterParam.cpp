/*
 * Runs the stack editor dialog. The constructor has the model open the file, then shows its media,
 * values, comment and layer rows, and every button and list key goes through RunCommand to an On
 * handler. Handlers copy the list's selection into the model with PullSelection, change the model,
 * and redraw with Refresh. Those that open other dialogs or save first move the edits into the
 * model with TakeValues, which may refuse and stop them. m_bChanged decides whether closing asks
 * before discarding, and m_bRefreshing keeps the dialog's own updates from counting as user edits.
 */
#include "stack/editor/DlgGitterParam.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>
#include <new>

#include "board/files/ActiveFile.h"
#include "board/settings/PickerFolders.h"
#include "board/window/Help.h"
#include "model/ColorLookup.h"
#include "model/MessageBox.h"
#include "platform/MessageBox.h"
#include "platform/FieldExchange.h"
#include "platform/ModalGuard.h"
#include "stack/editor/LayerCuts.h"
#include "stack/editor/LayerIcons.h"
#include "stack/layer/DlgLayer.h"
#include "stack/refrindex/RefrIndexEditor.h"
#include "ui_DlgGitterParam.h"
#include "views/DlgShowStack.h"

namespace stack {

// The edits' values; the period edits show a period or a grating constant, whose range is
// checked on the period it gives.
struct EditorValues {
    float superstrateThickness = 0.0f;
    float substrateThickness = 0.0f;
    // Held in the unit the check box selects, a period or a grating constant, not necessarily the
    // stored period.
    float shownX = 0.0f;
    float shownY = 0.0f;
    float zeta = 0.0f;
};
using V = EditorValues;
// Fields are matched to edits by object name. OnKillFocusPeriod takes the X and Y period fields by
// index 2 and 3, so this order must stay.
const platform::Field<V> kFields[] = {
    platform::NumberField("superstrateThicknessEdit", &V::superstrateThickness).Range(0, 1000000),
    platform::NumberField("substrateThicknessEdit", &V::substrateThickness).Range(0, 1000000),
    platform::NumberField("periodXEdit", &V::shownX),
    platform::NumberField("periodYEdit", &V::shownY),
    platform::NumberField("zetaEdit", &V::zeta),
};

namespace {

const QString kPeriodRefusal =
    QStringLiteral("The grating period must be greater than 0 and at most 1000000 µm.");
const QString kDiscardQuestion =
    QStringLiteral("The changes have not been saved.\nDiscard them?");

// Widest the name column grows to show long layer names (pixels).
constexpr int kWidestNameColumn = 320;

}  // namespace

// Without board parameters the model starts in the Classic1D method. The caller's file name is
// held by reference and is the string later passed to ConfirmAndSave.
CDlgGitterParam::CDlgGitterParam(QWidget* parent, const board::BoardContext& context,
                                 QString& fileName)
    : QDialog(parent), m_ui(std::make_unique<Ui::DlgGitterParam>()), m_context(context),
      m_rFileName(fileName),
      m_model(context.params ? context.Params().Method() : model::Method::Classic1D, fileName)
{
    // The generated widgets must exist before SetupControls connects and configures them.
    m_ui->setupUi(this);
    SetupControls();
    // Records whether the whole file was read; OnOK relies on it to accept an unedited sequence
    // without writing it.
    m_bReadWhole = m_model.Open();
    // Rows start unselected, so Refresh highlights no layer on opening.
    m_model.List().ClearSelection();
    ShowMedia();
    ShowValues();
    Refresh();
    // Comes after Open, which decides LoadFailed.
    ShowReadWarning();
}

CDlgGitterParam::~CDlgGitterParam() = default;

// The layer clipboard is a file in the process's current folder, not the system clipboard, so its
// path follows the working folder at the time of the call.
QString CDlgGitterParam::ClipboardPath()
{
    return QDir::current().filePath(QStringLiteral("talven.clp"));
}

void CDlgGitterParam::ShowReadWarning()
{
    // The reader has said what went wrong; this stays in view while the user works, so that
    // nobody takes the rows shown for the whole file.
    QLabel* warning = m_ui->lblReadWarning;
    // Hidden whenever the file loaded fully.
    warning->setVisible(m_model.LoadFailed());
    if (!m_model.LoadFailed())
        return;
    const QString file = QDir::toNativeSeparators(m_rFileName);
    warning->setText(
        QStringLiteral("This file could not be read completely:\n%1\nOnly what was read is shown. "
                       "OK asks for a new file name; the file itself is not written.")
            .arg(file));
    // A screen reader says the name and the description, not the text of a named label.
    warning->setAccessibleName(
        QStringLiteral("Read warning: this file could not be read completely: %1").arg(file));
    warning->setAccessibleDescription(warning->text());
    warning->setStyleSheet(QStringLiteral("QLabel { background: #fff3cd; color: #5a3e00; "
                                          "border: 1px solid #d9a300; }"));
}

QString CDlgGitterParam::StackFolder() const
{
    return board::FolderOf(m_rFileName);
}

void CDlgGitterParam::SetupControls()
{
    const bool seq = m_model.SequenceMode();
    // Paste is offered from the start when the clipboard file already holds something the model
    // can paste.
    m_ui->pasteLayersButton->setEnabled(m_model.ClipboardOffersPaste(ClipboardPath()));
    if (seq) {
        setWindowTitle(QStringLiteral("Edit Sequence"));
        m_ui->showCrossSectionButton->setEnabled(false);
        // A sequence has no media and no periods.
        m_ui->superstrateGroup->hide();
        m_ui->substrateGroup->hide();
        m_ui->grpPeriod->hide();
    }
    // The y period and the angle zeta belong only to two-dimensional gratings, and not to a
    // sequence.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->periodYLabel), static_cast<QWidget*>(m_ui->periodYEdit),
                       static_cast<QWidget*>(m_ui->periodYUnitLabel), static_cast<QWidget*>(m_ui->zetaEdit),
                       static_cast<QWidget*>(m_ui->zetaLabel), static_cast<QWidget*>(m_ui->zetaUnitLabel)})
        w->setVisible(m_model.TwoD() && !seq);
    // RunCommand checks CMethod again, so the key path is closed as well as the button.
    m_ui->saveLayersSequenceButton->setVisible(!m_model.CMethod());

    QTreeWidget* list = m_ui->layersList;
    list->setHeaderLabels(CLayerList::Headings(m_model.Method()));
    // Column count and widths depend on the method, as the headings do.
    const std::vector<int> widths = CLayerList::ColumnWidths(m_model.Method());
    for (size_t i = 0; i < widths.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), widths[i]);
    list->header()->setStretchLastSection(true);
    list->setIconSize(QSize(13, 13));
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(list, &QTreeWidget::itemChanged, this, &CDlgGitterParam::OnRenamed);

    const std::pair<QPushButton*, StackCommand> commands[] = {
        {m_ui->addLayerButton, StackCommand::AddLayer},
        {m_ui->editLayerButton, StackCommand::EditLayer},
        {m_ui->deleteLayersButton, StackCommand::DeleteLayers},
        {m_ui->moveLayersUpButton, StackCommand::MoveUp},
        {m_ui->moveLayersDownButton, StackCommand::MoveDown},
        {m_ui->copyLayersButton, StackCommand::Copy},
        {m_ui->cutLayersButton, StackCommand::Cut},
        {m_ui->pasteLayersButton, StackCommand::Paste},
        {m_ui->saveLayersSequenceButton, StackCommand::SaveSequence},
        {m_ui->showCrossSectionButton, StackCommand::ShowCrossSection},
        {m_ui->editSuperstrateIndexButton, StackCommand::EditSuperstrate},
        {m_ui->editSubstrateIndexButton, StackCommand::EditSubstrate},
        {m_ui->helpButton, StackCommand::Help},
        {m_ui->okButton, StackCommand::Ok},
        {m_ui->cancelButton, StackCommand::Cancel},
    };
    for (const auto& [button, id] : commands) {
        // Copied out of the structured binding because a lambda may not capture a binding before
        // C++20.
        const StackCommand command = id;
        connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
    }
    // Acts on every change of the box's state (a click, a key, assistive technology); the
    // editor's own setting of it to the mode it shows runs nothing.
    connect(m_ui->showPeriodCheck, &QCheckBox::toggled, this, [this](bool checked) {
        // OnGratingPeriod sets the box back to the model's mode, which fires toggled again with
        // checked equal to m_bGratingConstant; that call returns here and does not re-enter.
        if (checked != m_model.m_bGratingConstant)
            OnGratingPeriod();
    });
    // A period is checked and converted as soon as its edit is left, not only at OK.
    connect(m_ui->periodXEdit, &QLineEdit::editingFinished, this, [this] { OnKillFocusPeriod(false); });
    connect(m_ui->periodYEdit, &QLineEdit::editingFinished, this, [this] { OnKillFocusPeriod(true); });
    // What the user types counts as a change; what the editor shows itself does not.
    for (QLineEdit* edit : {m_ui->superstrateThicknessEdit, m_ui->substrateThicknessEdit, m_ui->periodXEdit, m_ui->periodYEdit, m_ui->zetaEdit})
        connect(edit, &QLineEdit::textEdited, this, &CDlgGitterParam::Changed);
    // textChanged also fires when ShowValues sets the text, which it does with m_bRefreshing set.
    connect(m_ui->commentText, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_bRefreshing)
            Changed();
    });

    const std::pair<QWidget*, const char*> tips[] = {
        {m_ui->addLayerButton, "Ctrl+Plus or Ctrl+A: Add a new Layer"},
        {m_ui->editLayerButton, "Ctrl+E: Edit the highlighted Layer"},
        {m_ui->moveLayersUpButton, "Ctrl+Cursor_up: Move the highlighted Layers up"},
        {m_ui->moveLayersDownButton, "Ctrl+Cursor_down: Move the highlighted Layers down"},
        {m_ui->deleteLayersButton, "Delete: Erase the highlighted Layers"},
        {m_ui->copyLayersButton, "Ctrl+C: Copy the highlighted Layers"},
        {m_ui->cutLayersButton, "Ctrl+X: Cut out the highlighted Layers"},
        {m_ui->pasteLayersButton, "Ctrl+V: Insert: Paste in the Layers copied or cut before"},
        {m_ui->saveLayersSequenceButton, "Ctrl + S: Save the highlighted Layers as Sequence"},
        {m_ui->editSuperstrateIndexButton, "Edit Refraction Index of the Superstrate"},
        {m_ui->editSubstrateIndexButton, "Edit Refraction Index of the Substrate"},
        {m_ui->cancelButton, "Cancel Stack Edition without Saving"},
        {m_ui->okButton, "Exit the Stack Editor"},
        {m_ui->periodXEdit, "Period in x"},
        {m_ui->periodYEdit, "Period in y"},
        {m_ui->zetaEdit, "Non-Orthogonality Angle"},
        {m_ui->substrateThicknessEdit, "Computes the fields in certain substrate depth"},
    };
    // The tips are UTF-8 literals.
    for (const auto& [widget, tip] : tips)
        widget->setToolTip(QString::fromUtf8(tip));

    // The editor's keys act on the layers while the list has the focus; in the text fields
    // the same keys edit text.
    list->installEventFilter(this);
}

// findChildren also returns an in-place editor that Qt has closed but not yet deleted, so only a
// visible one counts as a rename under way.
bool CDlgGitterParam::RenameOpen() const
{
    // The list's in-place editor; a closed one is hidden until it is deleted.
    const auto edits = m_ui->layersList->findChildren<QLineEdit*>();
    return std::any_of(edits.begin(), edits.end(), [](QLineEdit* e) { return !e->isHidden(); });
}

bool CDlgGitterParam::eventFilter(QObject* watched, QEvent* event)
{
    // A key that comes up from the name being edited in place belongs to that edit.
    if (watched == m_ui->layersList && event->type() == QEvent::KeyPress && !RenameOpen()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The key and its modifiers map to a command, with CMethod passed so the mapping can
        // depend on the method. A key without a command goes on to the list.
        if (const StackCommand command =
                StackEditorCommand(key->key(), key->modifiers(), m_model.CMethod());
            command != StackCommand::None) {
            RunCommand(command);
            // Consumed, so the list does not also act on the same key, such as Delete or the arrow
            // keys.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgGitterParam::keyPressEvent(QKeyEvent* event)
{
    // Enter in a line edit ends the entry (a name edited in place among them); it does not
    // press OK.
    const int key = event->key();
    // Otherwise QDialog would take Return as a press of its default button and run OK in the
    // middle of an entry.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (qobject_cast<QLineEdit*>(focusWidget()) || RenameOpen())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// MB_DEFBUTTON2 makes No the default. Any answer but Yes keeps the dialog open with its edits.
void CDlgGitterParam::reject()
{
    // Cancel, Esc and the window's close button all end here.
    if (m_bChanged && platform::QuestionBox(this, kDiscardQuestion, windowTitle(),
                                            platform::MB_YESNO | platform::MB_DEFBUTTON2) !=
                          platform::IDYES)
        return;
    QDialog::reject();
}

void CDlgGitterParam::RunCommand(StackCommand command)
{
    switch (command) {
    case StackCommand::AddLayer: OnAdd(); break;
    case StackCommand::EditLayer: OnEdit(); break;
    case StackCommand::DeleteLayers: OnDelete(); break;
    case StackCommand::MoveUp: OnMoveUp(); break;
    case StackCommand::MoveDown: OnMoveDown(); break;
    case StackCommand::Copy: OnCopy(); break;
    case StackCommand::Cut: OnCut(); break;
    case StackCommand::Paste: OnPaste(); break;
    // Checked again because keys reach RunCommand without the button, which is hidden under
    // CMethod.
    case StackCommand::SaveSequence: if (!m_model.CMethod()) OnSeqSave(); break;
    // The cross-section button is disabled in sequence mode; this closes the key path too.
    case StackCommand::ShowCrossSection: if (!m_model.SequenceMode()) OnShow(); break;
    case StackCommand::EditSuperstrate: OnEditSuperstrate(); break;
    case StackCommand::EditSubstrate: OnEditSubstrate(); break;
    case StackCommand::Help: OnHelp(); break;
    case StackCommand::Ok: OnOK(); break;
    case StackCommand::Cancel: reject(); break;
    case StackCommand::None: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Values

bool CDlgGitterParam::TakeValues()
{
    // Starts from the model's values, so whatever TakeFields leaves unfilled keeps its stored
    // value.
    EditorValues v = CurrentValues();
    // On a refusal, the first refused field is reported and the model is left untouched.
    if (auto refused = platform::TakeFields(this, kFields, v)) {
        platform::RefuseField(this, *refused, windowTitle());
        return false;
    }
    // Periods go through locals and are stored only after every check passes, so a refused Y
    // leaves X unchanged too.
    float periodX = m_model.m_flPeriodX;
    float periodY = m_model.m_flPeriodY;
    if (!TakePeriod(v.shownX, periodX, m_ui->periodXEdit) ||
        (m_model.TwoD() && !TakePeriod(v.shownY, periodY, m_ui->periodYEdit)))
        return false;
    m_model.m_flSuperstrateThickness = v.superstrateThickness;
    m_model.m_flSubstrateThickness = v.substrateThickness;
    m_model.m_flZeta = v.zeta;
    m_model.m_flPeriodX = periodX;
    m_model.m_flPeriodY = periodY;
    QString comment = m_ui->commentText->toPlainText();
    // A comment nobody changed stays as it was read, character for character: the box gives
    // a no-break space back as a blank.
    if (comment == m_shownComment)
        return true;
    // The box uses bare line feeds while the stored comment uses CRLF. The limit below is checked
    // after this, so each line break counts as two characters: "a\nb" counts as 4.
    comment.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (comment.size() > CStackEditorModel::kMaxComment) {
        platform::RefuseField(this,
                              {m_ui->commentText, QStringLiteral("The comment may hold at most %1 "
                                                           "characters.")
                                                .arg(CStackEditorModel::kMaxComment)},
                              windowTitle());
        return false;
    }
    m_model.m_strComment = comment;
    return true;
}

// Periods pass through ShownPeriod, so the values match what the edits show in the current mode.
EditorValues CDlgGitterParam::CurrentValues() const
{
    EditorValues v;
    v.superstrateThickness = m_model.m_flSuperstrateThickness;
    v.substrateThickness = m_model.m_flSubstrateThickness;
    v.shownX = m_model.ShownPeriod(m_model.m_flPeriodX);
    v.shownY = m_model.ShownPeriod(m_model.m_flPeriodY);
    v.zeta = m_model.m_flZeta;
    return v;
}

// The unchanged-value shortcut also needs the old period to be valid, so an out-of-range period
// read from the file is still refused.
bool CDlgGitterParam::TakePeriod(float shown, float& period, QLineEdit* edit)
{
    // A sequence has no periods of its own; hidden period edits take nothing. A value shown
    // and not changed gives back the period it was shown for: a grating constant turned back
    // into a period would not be the same number to the last digit.
    if (m_model.SequenceMode() ||
        (shown == m_model.ShownPeriod(period) && CStackEditorModel::ValidPeriod(period)) ||
        m_model.SetShownPeriod(shown, period))
        return true;
    platform::RefuseField(this, {edit, kPeriodRefusal}, windowTitle());
    return false;
}

void CDlgGitterParam::ShowValues()
{
    // All five edits are written, including hidden ones.
    platform::ShowFields(this, kFields, CurrentValues());
    const bool constant = m_model.m_bGratingConstant;
    m_ui->showPeriodCheck->setChecked(constant);
    m_ui->showPeriodCheck->setText(constant ? QStringLiteral("Grating Constant")
                                  : QStringLiteral("Grating Period"));
    for (QLabel* unit : {m_ui->periodXUnitLabel, m_ui->periodYUnitLabel})
        unit->setText(constant ? QStringLiteral("L/mm") : QStringLiteral("µm"));
    QString comment = m_model.m_strComment;
    // One trailing CRLF is dropped for display. An untouched comment still keeps it, because
    // TakeValues writes the comment back only when the box text differs from m_shownComment.
    if (comment.endsWith(QLatin1String("\r\n")))
        comment.chop(2);
    // Saved and restored rather than cleared, so a caller that is already refreshing stays so.
    const bool refreshing = m_bRefreshing;
    m_bRefreshing = true;
    m_ui->commentText->setPlainText(comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Read back from the box rather than taken from comment, because the box may give characters
    // back changed. The comparison in TakeValues must be against what the box returns.
    m_shownComment = m_ui->commentText->toPlainText();
    m_bRefreshing = refreshing;
}

void CDlgGitterParam::ShowMedia()
{
    QString text;
    m_model.m_substrate.GetDescription(text);
    m_ui->substrateIndexLabel->setText(text);
    m_model.m_superstrate.GetDescription(text);
    m_ui->superstrateIndexLabel->setText(text);
}

// When the box is clicked, the box holds the new mode while the edits still hold numbers in the
// old one.
void CDlgGitterParam::OnGratingPeriod()
{
    // The shown values still follow the mode the box had before the click.
    const bool checked = m_ui->showPeriodCheck->isChecked();
    // Set back before TakeValues, so a refusal leaves the box on the old mode. The toggled signal
    // this fires is ignored because it now matches the model.
    m_ui->showPeriodCheck->setChecked(m_model.m_bGratingConstant);
    if (TakeValues())
        m_model.m_bGratingConstant = checked;
    // Runs even after a refusal, so the edits are rewritten from the model in the unchanged mode
    // and the refused entry is replaced.
    ShowValues();
}

void CDlgGitterParam::OnKillFocusPeriod(bool y)
{
    QLineEdit* edit = y ? m_ui->periodYEdit : m_ui->periodXEdit;
    // A hidden edit takes nothing, and neither does a focus change for which LeavingForCancel is
    // true.
    if (!edit->isVisibleTo(this) || LeavingForCancel(this))
        return;
    EditorValues v = CurrentValues();
    // Only this one edit is checked; what the user typed in the others stays as it is.
    if (auto refused = platform::TakeOneField(this, kFields, y ? "periodYEdit" : "periodXEdit", v)) {
        platform::RefuseField(this, *refused, windowTitle());
        return;
    }
    float& period = y ? m_model.m_flPeriodY : m_model.m_flPeriodX;
    if (TakePeriod(y ? v.shownY : v.shownX, period, edit))
        edit->setText(platform::FormatField(kFields[y ? 3 : 2], CurrentValues()));
}

// ---------------------------------------------------------------------------------------------
// The list

void CDlgGitterParam::PullSelection()
{
    // The handlers act on the model's selection. Rows beyond either count are left alone.
    QTreeWidget* list = m_ui->layersList;
    CLayerList& rows = m_model.List();
    for (int i = 0; i < rows.Count() && i < list->topLevelItemCount(); ++i)
        rows.SetSelected(i, list->topLevelItem(i)->isSelected());
}

void CDlgGitterParam::Refresh()
{
    // Set for the whole redraw, so the itemChanged signals raised by setText reach OnRenamed and
    // are ignored.
    m_bRefreshing = true;
    QTreeWidget* list = m_ui->layersList;
    CLayerList& rows = m_model.List();
    // Items are trimmed from or added at the end until their count equals the rows'; then every
    // item is rewritten.
    while (list->topLevelItemCount() > rows.Count())
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    while (list->topLevelItemCount() < rows.Count()) {
        auto* item = new QTreeWidgetItem(list);
        // Every row can be renamed in place; OnRenamed takes column 0.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // The last selected row becomes current and is scrolled into view. NoUpdate keeps
    // setCurrentItem from altering the selection just set.
    QTreeWidgetItem* lastSelected = nullptr;
    for (int i = 0; i < rows.Count(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const QStringList texts = rows.RowTexts(i);
        for (int c = 0; c < texts.size(); ++c) {
            item->setText(c, texts[c]);
            // A cell too narrow for its text still shows it whole on hovering.
            item->setToolTip(c, texts[c].trimmed());
        }
        item->setIcon(0, LayerTypeIcon(rows.Layer(i).m_iType));
        item->setSelected(rows.IsSelected(i));
        if (rows.IsSelected(i))
            lastSelected = item;
    }
    if (lastSelected) {
        list->setCurrentItem(lastSelected, 0, QItemSelectionModel::NoUpdate);
        list->scrollToItem(lastSelected);
    }
    // The name column grows with the longest name (up to a limit that leaves the other
    // columns in sight); it never shrinks below its starting width.
    const int before = list->columnWidth(0);
    list->resizeColumnToContents(0);
    list->setColumnWidth(0, std::max(before, std::min(list->columnWidth(0), kWidestNameColumn)));
    m_ui->numberLayersLabel->setText(QString::number(rows.Count()));
    m_bRefreshing = false;
}

void CDlgGitterParam::OnRenamed(QTreeWidgetItem* item, int column)
{
    if (m_bRefreshing || column != 0)
        return;
    // A name given past a box or the layer dialog above (by an assistive tool) is not taken:
    // the layer dialog may be editing that very layer, and gives it its own name at OK.
    if (platform::Covered(this)) {
        Refresh();
        return;
    }
    const int row = m_ui->layersList->indexOfTopLevelItem(item);
    if (row < 0 || row >= m_model.List().Count())
        return;
    // An empty name is refused: the row keeps its name.
    const QString name = item->text(0);
    // Changed is noted only when the name differs and Rename accepts it. The redraw below then
    // runs either way and puts a refused name back.
    if (name != m_model.List().Layer(row).m_strName && m_model.List().Rename(row, name))
        Changed();
    // Pulled before Refresh because Refresh writes the model's selection back onto the items.
    PullSelection();
    Refresh();
}

LayerPageContext CDlgGitterParam::LayerContext() const
{
    LayerPageContext c;
    c.method = m_model.Method();
    c.sequenceMode = m_model.SequenceMode();
    c.periodX = m_model.m_flPeriodX;
    // The y period is -1 when the grating is not two-dimensional.
    c.periodY = m_model.TwoD() ? m_model.m_flPeriodY : -1.0f;
    c.stackFolder = StackFolder();
    c.board = &m_context;
    return c;
}

void CDlgGitterParam::OnAdd()
{
    PullSelection();
    // Values are taken first so the layer page sees the current periods; a refusal stops the add.
    if (!TakeValues())
        return;
    try {
        CLayerData layer;
        // The new layer gets the row it will be inserted at before its page opens.
        layer.m_iListIndex = m_model.List().InsertionRow();
        CDlgLayer dlg(this, &layer, LayerContext());
        // A cancelled page returns without a redraw, since the list is unchanged.
        if (dlg.exec() != QDialog::Accepted)
            return;
        m_model.List().Add(layer);
        Changed();
    } catch (const std::bad_alloc&) {
        model::ShowError(61447u);
    }
    Refresh();
}

void CDlgGitterParam::OnEdit()
{
    PullSelection();
    if (!TakeValues())
        return;
    // Redrawn before the row check, so whatever PrepareEdit did to the list shows even when
    // nothing is edited.
    const int row = m_model.PrepareEdit();
    Refresh();
    if (row < 0)
        return;
    // The page works on the list's own layer, not a copy. MarkEdited and the change follow only on
    // OK.
    CDlgLayer dlg(this, &m_model.List().Layer(row), LayerContext());
    if (dlg.exec() == QDialog::Accepted) {
        m_model.List().MarkEdited(row);
        Changed();
    }
    Refresh();
}

void CDlgGitterParam::OnDelete()
{
    PullSelection();
    // Checked before the delete, since the selection is gone afterwards.
    if (!m_model.List().SelectedRows().empty())
        Changed();
    m_model.List().DeleteSelected();
    Refresh();
}

void CDlgGitterParam::OnMoveUp()
{
    PullSelection();
    // Comparing the layer pointers before and after shows whether anything moved. At the top, or
    // with nothing selected, the order stays and no change is noted.
    const auto before = m_model.List().LayerPointers();
    m_model.List().MoveSelectedUp();
    if (m_model.List().LayerPointers() != before)
        Changed();
    Refresh();
}

void CDlgGitterParam::OnMoveDown()
{
    PullSelection();
    const auto before = m_model.List().LayerPointers();
    m_model.List().MoveSelectedDown();
    if (m_model.List().LayerPointers() != before)
        Changed();
    Refresh();
}

void CDlgGitterParam::OnCopy()
{
    PullSelection();
    // Copying leaves the stack alone, so only the paste button changes.
    if (m_model.Copy(ClipboardPath()))
        m_ui->pasteLayersButton->setEnabled(true);
    Refresh();
}

void CDlgGitterParam::OnCut()
{
    PullSelection();
    if (m_model.Cut(ClipboardPath())) {
        m_ui->pasteLayersButton->setEnabled(true);
        Changed();
    }
    Refresh();
}

void CDlgGitterParam::OnPaste()
{
    PullSelection();
    // A paste counts as a change only when the row count differs afterwards.
    const int count = m_model.List().Count();
    m_model.Paste(ClipboardPath());
    if (m_model.List().Count() != count)
        Changed();
    Refresh();
}

void CDlgGitterParam::OnSeqSave()
{
    PullSelection();
    if (!m_model.PrepareSequenceSave()) {
        Refresh();
        return;
    }
    // Redrawn before the picker, so the list shows what PrepareSequenceSave did while the picker
    // is open.
    Refresh();
    const QString path =
        board::PickFile(board::FilePick(this, QStringLiteral("Sequence File save as"),
                                        QStringLiteral("Sequence Files (*.seq)"), StackFolder(),
                                        QStringLiteral("Stack"), m_context.folders.stack)
                            .SaveAs(QStringLiteral("seq"))
                            .Remember()
                            .Accept(board::AcceptControlFilePath));
    // An empty path means the picker was cancelled.
    if (path.isEmpty())
        return;
    m_model.SequenceSave(path);
    Refresh();
}

void CDlgGitterParam::OnShow()
{
    // The cross-section is drawn from the model's periods, so the edits are taken first.
    if (!TakeValues())
        return;
    const QString colorTable = m_context.params ? m_context.Params().m_pathColorTab : QString();
    // Without a readable colour table, nothing is shown.
    if (!ColorTableReadable(colorTable))
        return;
    const CLayerList& rows = m_model.List();
    const CrossSectionView view =
        m_context.params ? CrossSectionViewOf(m_context) : CrossSectionView();
    // The view gets a function that reads the layer pointers whenever it is called. rows refers
    // into the model, which outlives this modal dialog.
    CDlgShowStack dlg([&rows] { return rows.LayerPointers(); },
                      m_model.m_substrate.m_strMaterialID, m_model.TwoD(), m_model.m_flPeriodX,
                      m_model.m_flPeriodY, view, this, CutLayer2D);
    dlg.exec();
}

void CDlgGitterParam::OnEditSuperstrate()
{
    // The editor's result decides whether a change is noted; the descriptions are redrawn either
    // way.
    if (EditRefractiveIndex(this, m_context, m_model.m_superstrate,
                            QStringLiteral("Superstrat Index Editor")))
        Changed();
    ShowMedia();
}

void CDlgGitterParam::OnEditSubstrate()
{
    if (EditRefractiveIndex(this, m_context, m_model.m_substrate,
                            QStringLiteral("Substrat Index Editor")))
        Changed();
    ShowMedia();
}

void CDlgGitterParam::OnHelp()
{
    board::OpenHelp(StackEditorHelpContext(m_model.Method()));
}

bool CDlgGitterParam::OnOK()
{
    if (!TakeValues())
        return false;
    // A sequence nobody edited stays as it was read, byte for byte: written again it would
    // take the editor's comments in place of its writer's (a cone's slicing, the profile
    // slicer).
    if (m_model.SequenceMode() && m_bReadWhole && !m_bChanged) {
        accept();
        return true;
    }
    // The line is 1-based and 0 means none. The cursor goes to the end of that line, hence block
    // number line - 1.
    if (const int line = CStackFile::WildcardCommentLine(m_model.m_strComment)) {
        platform::RefuseField(this, {m_ui->commentText, CStackFile::WildcardCommentText(line)},
                              windowTitle());
        QTextCursor at(m_ui->commentText->document()->findBlockByNumber(line - 1));
        at.movePosition(QTextCursor::EndOfBlock);
        m_ui->commentText->setTextCursor(at);
        return false;
    }
    // A cancelled save picker or a failed write keeps every edit on screen.
    if (!m_model.ConfirmAndSave(this, m_rFileName, m_context.folders.stack))
        return false;
    // Reached only after ConfirmAndSave has succeeded.
    accept();
    return true;
}

void RunStackEditor(const board::BoardContext& context, QString& fileName)
{
    // Modal, with the board's owner window as its parent. fileName passes by reference through to
    // the save in OnOK.
    CDlgGitterParam editor(context.owner, context, fileName);
    editor.exec();
}

}  // namespace stack
