/*
 * Edits a layer's areas in place: the list shows each area's right boundary and width, multiplied
 * by Scale() (the period when "abs" is checked, else 1), with its description and material id.
 * Insert, Replace, Delete and Edit Index take the typed x through TakeX and change
 * Layer().m_arrAreas through the geometry helpers. They then rebuild the list with FillList and
 * select the affected row again. SelectRows ends in UpdatePreview, which sets which buttons are
 * enabled and redraws the cross-section. Selection changes and edits of the x box also lead to
 * UpdatePreview.
 */
#include "stack/pages/DlgPgRCWADis.h"

#include <QHeaderView>

#include "model/ColorLookup.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "platform/NumberText.h"
#include "geometry/PageLists.h"
#include "stack/pages/PageFiles.h"
#include "stack/pages/PageSupport.h"
#include "ui_DlgPgRCWADis.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

using V = CDlgPgRCWADis::Values;

// Column order of the partitions list; kColumnWidths holds one pixel width per entry, in the same
// order.
enum Column { colX, colDelta, colIndex, colMaterial };
constexpr int kColumnWidths[] = {60, 80, 330, 100};

// Every number in the list and in the move error goes through this one format. A double click
// copies the trimmed cell text back into the x box.
QString Cell(double value)
{
    return platform::FormatFixed(value, 6, 4);
}

}  // namespace

CDlgPgRCWADis::CDlgPgRCWADis(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgRCWADis>())
{
    m_ui->setupUi(this);
    QTreeWidget* list = m_ui->partitionsList;
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->header()->setSectionsClickable(false);
    for (int c = 0; c < 4; ++c)
        list->setColumnWidth(c, kColumnWidths[c]);
    // A selection change only redraws; it changes nothing in the record.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdatePreview(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int c) {
        // The item is turned into its row index, which is also the index of its area in
        // m_arrAreas.
        OnDblClkList(m_ui->partitionsList->indexOfTopLevelItem(item), c);
    });
    connect(m_ui->xEdit, &QLineEdit::textEdited, this, [this] { UpdatePreview(); });
    connect(m_ui->insertButton, &QPushButton::clicked, this, [this] { OnInsert(); });
    connect(m_ui->replaceButton, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_ui->deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_ui->editRefractiveIndexButton, &QPushButton::clicked, this, [this] { OnEditIndex(); });
    // Any change of state, however it is made; the page never sets the box itself.
    connect(m_ui->absCheck, &QCheckBox::toggled, this, [this] { OnAbsolute(); });
}

CDlgPgRCWADis::~CDlgPgRCWADis() = default;

// Only shows the x kept in m_values; OnSetActive does not reset it, so the typed x survives
// leaving and re-entering the page.
void CDlgPgRCWADis::OnInitPage()
{
    const platform::Field<V> x[] = {platform::NumberField("xEdit", &V::x)};
    platform::ShowFields(this, x, m_values);
}

double CDlgPgRCWADis::Scale() const
{
    // Example: with "abs" checked and a period of 4, a boundary stored as 0.25 is shown as 1.0.
    return m_ui->absCheck->isChecked() ? double(Context().periodX) : 1.0;
}

void CDlgPgRCWADis::OnSetActive()
{
    // The list is rebuilt from the record each time the page becomes active.
    FillList();
    UpdatePreview();
}

void CDlgPgRCWADis::FillList()
{
    // The selected row indices are saved before the list is cleared and restored at the end. Rows
    // that no longer exist are skipped, because topLevelItem returns null for them.
    const std::vector<int> selected = SelectedRows();
    const geometry::Areas& areas = Layer().m_arrAreas;
    // One width per area, at the same index as in areas.
    const std::vector<double> widths = geometry::AreaWidths(areas);
    QTreeWidget* list = m_ui->partitionsList;
    // Without the blocker, clear and addTopLevelItem could emit selection signals and redraw the
    // preview against a half-built list.
    const QSignalBlocker quiet(list);
    list->clear();
    for (size_t i = 0; i < areas.size(); ++i) {
        QString description;
        areas[i].GetDescription(description);
        list->addTopLevelItem(new QTreeWidgetItem(
            {Cell(areas[i].m_flXPos * Scale()), Cell(widths[i] * Scale()), description,
             areas[i].m_strMaterialID}));
    }
    ShowWholeColumn(list, colIndex, kColumnWidths[colIndex]);
    m_ui->numberPartitionsLabel->setText(QString::number(areas.size()));
    // The title names the unit the rows are shown in.
    m_ui->lblPartitions->setText(m_ui->absCheck->isChecked()
                                     ? QStringLiteral("x-Partitions (\u00b5m)         Number:")
                                     : QStringLiteral("x-Partitions (normalized)         Number:"));
    // SelectRows calls UpdatePreview, so each FillList also refreshes the buttons and the chart.
    SelectRows(selected);
}

std::vector<int> CDlgPgRCWADis::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_ui->partitionsList->topLevelItemCount(); ++i) {
        if (m_ui->partitionsList->topLevelItem(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

void CDlgPgRCWADis::SelectRows(const std::vector<int>& rows)
{
    QTreeWidget* list = m_ui->partitionsList;
    {
        // Each setSelected would otherwise fire itemSelectionChanged and redraw; the single
        // UpdatePreview below replaces all of them.
        const QSignalBlocker quiet(list);
        list->clearSelection();
        for (int r : rows) {
            if (QTreeWidgetItem* item = list->topLevelItem(r)) {
                item->setSelected(true);
                list->scrollToItem(item);
            }
        }
    }
    UpdatePreview();
}

bool CDlgPgRCWADis::TakeX(float* relative)
{
    // Typed in the unit shown: a boundary within one period, stored as its fraction.
    const platform::Field<V> x[] = {platform::NumberField("xEdit", &V::x).Range(0.0, Scale())};
    // The upper bound follows the unit shown: 1 when normalized, the period with "abs".
    if (!TakePageFields(this, x, m_values))
        return false;
    *relative = float(m_values.x / Scale());
    return true;
}

void CDlgPgRCWADis::OnInsert()
{
    float x = 0.0f;
    if (!TakeX(&x))
        return;
    // InsertArea returns the new area's row, or a negative value when nothing was inserted; then
    // the list is left as it is.
    const int at = geometry::InsertArea(Layer().m_arrAreas, x);
    if (at < 0)
        return;
    FillList();
    SelectRows({at});
}

void CDlgPgRCWADis::OnReplace()
{
    float x = 0.0f;
    const std::vector<int> selected = SelectedRows();
    // TakeX runs first, so a bad x is refused with its message even when no single row is
    // selected.
    if (!TakeX(&x) || selected.size() != 1)
        return;
    // The result is the moved area's new row, which can differ from its old one. A negative result
    // means the new boundary lands on another area's end, as the message below explains.
    const int at = geometry::MoveArea(Layer().m_arrAreas, selected.front(), x);
    if (at < 0) {
        model::ShowError(QStringLiteral("Another area ends at x = %1.\nMoving this boundary "
                                        "onto it would lose an area; delete one of them "
                                        "instead.")
                             .arg(Cell(m_values.x).trimmed()));
        return;
    }
    FillList();
    SelectRows({at});
}

void CDlgPgRCWADis::OnDelete()
{
    // A false result leaves the list and its selection untouched.
    if (!geometry::DeleteAreas(Layer().m_arrAreas, SelectedRows()))
        return;
    {
        const QSignalBlocker quiet(m_ui->partitionsList);
        // The old indices would point at other areas after the deletion, so the selection is
        // cleared before FillList restores it.
        m_ui->partitionsList->clearSelection();
    }
    FillList();
}

void CDlgPgRCWADis::OnEditIndex()
{
    float x = 0.0f;
    const std::vector<int> selected = SelectedRows();
    // The typed x is checked first; a refusal stops here before the selection check.
    if (!TakeX(&x))
        return;
    if (selected.size() != 1) {
        model::ShowNote(
            QStringLiteral("Select one area in the list to edit its refractive index."));
        return;
    }
    const int row = selected.front();
    m_ui->partitionsList->scrollToItem(m_ui->partitionsList->topLevelItem(row));
    // The selected area's medium is edited in the record itself; the title numbers areas from 1.
    EditMedium(Layer().m_arrAreas[size_t(row)],
               QStringLiteral("Area %1 Index Editor").arg(row + 1));
    // Refreshes the description and material columns, which the new medium can change.
    FillList();
}

void CDlgPgRCWADis::OnAbsolute()
{
    // The typed x keeps its place in the period.
    const double factor =
        m_ui->absCheck->isChecked() ? double(Context().periodX) : 1.0 / double(Context().periodX);
    double x = m_values.x;
    // If the box does not hold a whole number, the previous m_values.x is shown again without
    // conversion.
    if (platform::ParseWholeDouble(m_ui->xEdit->text(), &x))
        m_values.x = float(x * factor);
    const platform::Field<V> field[] = {platform::NumberField("xEdit", &V::x)};
    platform::ShowFields(this, field, m_values);
    // Rebuilds the list in the new unit and updates the column title.
    FillList();
}

void CDlgPgRCWADis::OnDblClkList(int row, int column)
{
    QTreeWidgetItem* item = m_ui->partitionsList->topLevelItem(row);
    if (!item)
        return;
    // Selecting first makes this row the only selection, which OnEditIndex needs.
    SelectRows({row});
    if (column == 1) {
        OnEditIndex();
        return;
    }
    // Copies this row's boundary, in the unit shown, into the x box so that Replace can move it.
    m_ui->xEdit->setText(item->text(0).trimmed());
    m_ui->xEdit->setFocus();
    UpdatePreview();
}

void CDlgPgRCWADis::UpdatePreview()
{
    const geometry::Areas& areas = Layer().m_arrAreas;
    const std::vector<int> selected = SelectedRows();
    const int s = static_cast<int>(selected.size());
    const int r = static_cast<int>(areas.size());
    // Read as typed, never a message: the check runs when a command takes the value.
    double t = 0.0;
    // If the text does not parse, t stays 0.
    const bool typed = platform::ScanDouble(m_ui->xEdit->text(), &t);
    // Insert and Replace are disabled only when the text parses and AreaPosition returns a
    // negative value for its fraction of the period.
    const bool found = typed && geometry::AreaPosition(areas, float(t / Scale())) < 0;
    m_ui->insertButton->setEnabled(!found);
    m_ui->replaceButton->setEnabled(s == 1 && !found);
    // Delete needs at least one selected row and at least one unselected row, so the layer cannot
    // lose all of its areas.
    m_ui->deleteButton->setEnabled(s > 0 && s < r);

    const QString table = PageColorTable(Context());
    // The preview gets the raw typed value and the scale. Each area's colour is looked up by
    // material id in the page's colour table.
    const geometry::AreaPreview preview = geometry::DiscretePreview(
        areas, t, Scale(), [&table](const QString& id, platform::COLORREF* colour) {
            return LookupMaterialColor(table, id, colour);
        });
    CDiagramData d;
    m_ui->crossSectionSliceChart->GetData(&d);
    d.dwFlags = DGF_VALID | DGF_X_GRID | DGF_RECTANGLES;
    // The x axis spans one period in the unit shown; y is a fixed 0 to 1 band.
    d.flXmin = 0.0f;
    d.flXmax = float(Scale());
    d.flYmin = 0.0f;
    d.flYmax = 1.0f;
    d.flYTickStart = 0.0f;
    d.flYTickStep = 1.0f;
    d.bFooter = 0;
    d.bTickLabels = 1;
    d.nItems = preview.Items();
    d.pnPoints = nullptr;
    d.pData = preview.rects.data();
    d.pColors = preview.colours.data();
    d.pszTitle = QStringLiteral("Cross Section Slice");
    m_ui->crossSectionSliceChart->SetData(&d, this);
    m_ui->crossSectionSliceChart->update();
}

}  // namespace stack
