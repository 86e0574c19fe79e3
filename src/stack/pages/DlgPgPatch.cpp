/*
 * Edits the patch list of the layer record in place and previews the unit cell. The four corner
 * edits are bound to m_values through kBoxes. Insert and Replace take them, order the corners and
 * let geometry::InsertPatch or ReplacePatch refuse an overlap; the list is then refilled from
 * Layer().m_arrAreas and the resulting row selected. Changes to the list selection or the corner
 * text redraw the preview, and each redraw also sets which buttons are enabled. m_patchMedium is
 * the medium that inserted patches receive.
 */
#include "stack/pages/DlgPgPatch.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "platform/FieldExchange.h"
#include "platform/NumberText.h"
#include "geometry/PatchLayout.h"
#include "stack/pages/PagePreview.h"
#include "stack/pages/PageSupport.h"
#include "ui_DlgPgPatch.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

using B = PatchBoxValues;
// Corners are fractions of the unit cell, each limited to 0 through 1.
const platform::Field<B> kBoxes[] = {
    platform::NumberField("patchX1Edit", &B::x1).Range(0, 1),
    platform::NumberField("patchY1Edit", &B::y1).Range(0, 1),
    platform::NumberField("patchX2Edit", &B::x2).Range(0, 1),
    platform::NumberField("patchY2Edit", &B::y2).Range(0, 1),
};

// The four corner columns come first and in the same order as the fields array in OnDblClkList,
// which indexes that array by column.
enum Column { colX1, colY1, colX2, colY2, colIndex, colMaterial };
constexpr int kColumnWidths[] = {45, 45, 45, 45, 400, 100};
constexpr unsigned kPatchPreviewFlags = DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES;

QString Corner(float v)
{
    // Four decimals, so 0.75 is shown as "0.7500"; SayOverlap trims the result because the text
    // may be padded to the width of 6.
    return platform::FormatFixed(v, 6, 4);
}

void SayNoArea()
{
    model::ShowError(QStringLiteral("The patch has no area: x1 equals x2 or y1 equals y2."));
}

// Names the patch in the way, as its row reads, so the user can find it in the list.
void SayOverlap(const std::vector<CRefractionData>& areas, const geometry::PatchRect& r,
                int replacing)
{
    // The placement test is run again only to find which patch is in the way; replacing is -1 for
    // an insert and the selected row for a replace. With no overlapping patch found, nothing is
    // shown.
    const geometry::PatchPlacement place =
        geometry::PlacePatch(geometry::PatchRects(areas), r, replacing);
    if (place.overlapping < 0)
        return;
    const CRefractionData& p = areas[static_cast<size_t>(place.overlapping)];
    model::ShowError(QStringLiteral("The patch overlaps patch %1 (x1 %2, y1 %3, x2 %4, y2 %5).\n"
                                    "Patches may share an edge but must not overlap.")
                         .arg(place.overlapping + 1)
                         .arg(Corner(p.m_flX1).trimmed(), Corner(p.m_flY1).trimmed(),
                              Corner(p.m_flX2).trimmed(), Corner(p.m_flY2).trimmed()));
}

}  // namespace

CDlgPgPatch::CDlgPgPatch(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgPatch>())
{
    m_ui->setupUi(this);
    // The widths the list always had, the corner columns wide enough for "0.0000" in the
    // font at hand.
    const int corner = m_ui->patchesList->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")) + 16;
    // Corner columns get at least the width of "0.0000" plus margin; for example, a 60-pixel text
    // width gives 76 instead of 45. The other columns keep their fixed widths.
    for (int c = 0; c < 6; ++c)
        m_ui->patchesList->header()->resizeSection(
            c, c <= colY2 ? std::max(kColumnWidths[c], corner) : kColumnWidths[c]);
    m_ui->patchesList->header()->setSectionsClickable(false);
    // Sorting stays off so a row's index is always its index in m_arrAreas, which ShowRow,
    // SelectedRows and the edit handlers rely on.
    m_ui->patchesList->setSortingEnabled(false);

    m_ui->patchY1Edit->setToolTip(QStringLiteral("Relative y-coordinate of lower left corner"));
    m_ui->patchX1Edit->setToolTip(QStringLiteral("Relative x-coordinate of lower left corner"));
    m_ui->patchY2Edit->setToolTip(QStringLiteral("Relative y-coordinate of upper right corner"));
    m_ui->patchX2Edit->setToolTip(QStringLiteral("Relative x-coordinate of upper right corner"));

    connect(m_ui->insertPatchButton, &QPushButton::clicked, this, &CDlgPgPatch::OnInsert);
    connect(m_ui->replaceSelectedPatchButton, &QPushButton::clicked, this, &CDlgPgPatch::OnReplace);
    connect(m_ui->deleteSelectedPatchesButton, &QPushButton::clicked, this, &CDlgPgPatch::OnDelete);
    connect(m_ui->editIndexSelectedPatchButton, &QPushButton::clicked, this, &CDlgPgPatch::OnEditIndex);
    connect(m_ui->patchesList, &QTreeWidget::itemSelectionChanged, this, &CDlgPgPatch::UpdatePreview);
    connect(m_ui->patchesList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int column) {
                OnDblClkList(m_ui->patchesList->indexOfTopLevelItem(item), column);
            });
    // Typing in any corner redraws, so the marker of the next insert follows the text.
    for (QLineEdit* edit : {m_ui->patchX1Edit, m_ui->patchY1Edit, m_ui->patchX2Edit, m_ui->patchY2Edit})
        connect(edit, &QLineEdit::textChanged, this, &CDlgPgPatch::UpdatePreview);
}

CDlgPgPatch::~CDlgPgPatch() = default;

void CDlgPgPatch::OnInitPage()
{
    DeclareFields(kBoxes, m_values);
    ShowDeclaredFields();
    UpdatePreview();
}

void CDlgPgPatch::OnSetActive()
{
    FillList();
    UpdatePreview();
}

bool CDlgPgPatch::TakeBoxes()
{
    // TakeFields yields the refused field when one does not convert or is out of range; the
    // refusal is shown under the window's title.
    if (auto refused = platform::TakeFields(this, kBoxes, m_values)) {
        platform::RefuseField(this, *refused, window()->windowTitle());
        return false;
    }
    return true;
}

void CDlgPgPatch::ShowRow(int row)
{
    const CRefractionData& p = Layer().m_arrAreas[static_cast<size_t>(row)];
    QTreeWidgetItem* item = m_ui->patchesList->topLevelItem(row);
    item->setText(colX1, Corner(p.m_flX1));
    item->setText(colY1, Corner(p.m_flY1));
    item->setText(colX2, Corner(p.m_flX2));
    item->setText(colY2, Corner(p.m_flY2));
    item->setText(colIndex, Description(p));
    item->setText(colMaterial, p.m_strMaterialID);
    ShowWholeColumn(m_ui->patchesList, colIndex, kColumnWidths[colIndex]);
}

void CDlgPgPatch::FillList()
{
    // Blocked so clearing and refilling do not fire itemSelectionChanged and redraw once per row;
    // the list comes back with nothing selected.
    const QSignalBlocker block(m_ui->patchesList);
    m_ui->patchesList->clear();
    const int rows = static_cast<int>(Layer().m_arrAreas.size());
    for (int row = 0; row < rows; ++row) {
        // The item is added before ShowRow, which finds it by its row.
        m_ui->patchesList->addTopLevelItem(new QTreeWidgetItem());
        ShowRow(row);
    }
    ShowCount();
}

void CDlgPgPatch::ShowCount()
{
    m_ui->numberPatchesLabel->setText(QString::number(m_ui->patchesList->topLevelItemCount()));
}

std::vector<int> CDlgPgPatch::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < m_ui->patchesList->topLevelItemCount(); ++row) {
        if (m_ui->patchesList->topLevelItem(row)->isSelected())
            rows.push_back(row);
    }
    return rows;
}

// Selection signals are blocked inside the block and one redraw follows. A row of -1 (a refused
// insert) has no item, so the list is left with no selection and the preview is still redrawn.
void CDlgPgPatch::SelectOnly(int row)
{
    {
        const QSignalBlocker block(m_ui->patchesList);
        m_ui->patchesList->clearSelection();
        if (QTreeWidgetItem* item = m_ui->patchesList->topLevelItem(row)) {
            item->setSelected(true);
            // NoUpdate makes the item current without touching the selection just set.
            m_ui->patchesList->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            m_ui->patchesList->scrollToItem(item);
        }
    }
    UpdatePreview();
}

void CDlgPgPatch::OnInsert()
{
    if (!TakeBoxes())
        return;
    geometry::PatchRect r{m_values.x1, m_values.y1, m_values.x2, m_values.y2};
    // False when the patch has no width or height. Otherwise the ordered corners are written back
    // and shown, so typing x1 0.8 and x2 0.2 stores and displays 0.2 and 0.8.
    if (!geometry::OrderPatchCorners(r)) {
        SayNoArea();
        return;
    }
    m_values = {r.x1, r.y1, r.x2, r.y2};
    ShowDeclaredFields();
    // Tested on the numbers: a patch whose edge the list shows as "0.7500" may still reach
    // into a neighbour by less than the last decimal.
    const int row = geometry::InsertPatch(Layer().m_arrAreas, r, m_patchMedium);
    FillList();
    SelectOnly(row);
    // The list is refilled even after a refusal, and the message comes after the redraw.
    if (row < 0)
        SayOverlap(Layer().m_arrAreas, r, -1);
}

void CDlgPgPatch::OnReplace()
{
    if (!TakeBoxes())
        return;
    const std::vector<int> selected = SelectedRows();
    // Replacing needs exactly one selected row; any other count returns without a message.
    if (selected.size() != 1)
        return;
    geometry::PatchRect r{m_values.x1, m_values.y1, m_values.x2, m_values.y2};
    if (!geometry::OrderPatchCorners(r)) {
        SayNoArea();
        return;
    }
    m_values = {r.x1, r.y1, r.x2, r.y2};
    ShowDeclaredFields();
    // The new rectangle is checked before the old patch goes: a refused replacement leaves the
    // patch where it was.
    const int row = geometry::ReplacePatch(Layer().m_arrAreas, selected.front(), r);
    if (row < 0) {
        SayOverlap(Layer().m_arrAreas, r, selected.front());
        return;
    }
    // The replaced patch's medium becomes the medium for later inserts.
    m_patchMedium = Layer().m_arrAreas[static_cast<size_t>(row)];
    FillList();
    SelectOnly(row);
}

void CDlgPgPatch::OnDelete()
{
    const std::vector<int> selected = SelectedRows();
    std::vector<CRefractionData>& areas = Layer().m_arrAreas;
    // Erased from the highest row down, so the remaining indices stay valid; rows {1, 3} erase 3,
    // then 1.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        areas.erase(areas.begin() + *it);
    areas.shrink_to_fit();
    FillList();
    UpdatePreview();
}

void CDlgPgPatch::OnEditIndex()
{
    if (!TakeBoxes())
        return;
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1) {
        // Also reached from a double click on the index column while other rows are selected.
        model::ShowNote(
            QStringLiteral("Select one patch in the list to edit its refractive index."));
        return;
    }
    const int row = selected.front();
    m_ui->patchesList->scrollToItem(m_ui->patchesList->topLevelItem(row));
    // The medium is edited in the record itself; ShowRow then refreshes the row's text.
    EditMedium(Layer().m_arrAreas[static_cast<size_t>(row)],
               QStringLiteral("Patch %1 Index Editor").arg(row + 1));
    ShowRow(row);
    UpdatePreview();
}

void CDlgPgPatch::OnDblClkList(int row, int column)
{
    QTreeWidgetItem* item = m_ui->patchesList->topLevelItem(row);
    if (!item)
        return;
    // Adds to any existing selection rather than replacing it.
    item->setSelected(true);
    if (column == colIndex) {
        OnEditIndex();
        return;
    }
    QLineEdit* const fields[] = {m_ui->patchX1Edit, m_ui->patchY1Edit, m_ui->patchX2Edit, m_ui->patchY2Edit};
    // Columns other than the four corners, such as the material column, do nothing.
    if (column < colX1 || column > colY2)
        return;
    // All four corners are copied so the fields hold the whole patch; focus then goes to the
    // clicked corner.
    for (int c = colX1; c <= colY2; ++c)
        fields[c]->setText(item->text(c));
    fields[column]->setFocus();
    fields[column]->selectAll();
}

void CDlgPgPatch::UpdatePreview()
{
    // Nothing is drawn while the context has no layer.
    if (!Context().layer)
        return;
    DrawPreview(m_ui->unitCellPreviewChart, [this] { Draw(); });
}

void CDlgPgPatch::Draw()
{
    const size_t selected = SelectedRows().size();
    // Insert is allowed with no row or one row selected; Replace needs exactly one, and Delete
    // needs at least one.
    m_ui->insertPatchButton->setEnabled(selected <= 1);
    m_ui->replaceSelectedPatchButton->setEnabled(selected == 1);
    m_ui->deleteSelectedPatchesButton->setEnabled(selected > 0);

    const CLayerData& layer = Layer();
    std::vector<QString> ids;
    ids.reserve(layer.m_arrAreas.size());
    for (const CRefractionData& a : layer.m_arrAreas)
        ids.push_back(a.m_strMaterialID);
    // The marker of the next insert, from the fields as typed.
    const geometry::PatchRect marker{
        float(PreviewNumber(m_ui->patchX1Edit->text())), float(PreviewNumber(m_ui->patchY1Edit->text())),
        float(PreviewNumber(m_ui->patchX2Edit->text())), float(PreviewNumber(m_ui->patchY2Edit->text()))};
    m_preview =
        geometry::PatchPreview(geometry::PatchRects(layer.m_arrAreas), ids,
                               layer.m_medium1.m_strMaterialID, marker, MaterialLookup(Context()));
    // The cell as wide against high as the periods make it.
    const float px = Context().periodX, py = Context().periodY;
    // Periods of 2 and 1 give an aspect of 2.0; a non-positive period falls back to a square plot.
    m_ui->unitCellPreviewChart->SetPlotAspect(px > 0 && py > 0 ? double(px) / py : 1.0);
    ShowPreview(m_ui->unitCellPreviewChart, this, m_preview, kPatchPreviewFlags,
                QStringLiteral("Layer (y vs. x)"));
}

}  // namespace stack
