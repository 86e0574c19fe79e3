/*
 * Edits the Fourier rows of a layer in a list. Each value is kept as an exact float in item data
 * beside its rounded text, and Rows() reads the floats. Insert, Replace and Delete change only the
 * list; the record receives the rows, points, X0, slice steps and file in OnKillActive, after the
 * first activation. GenerateProfile samples the rows and redraws the preview after each change,
 * and it clears what the slicing panel shows. The CSlicingPanel handles the slicing file controls
 * and calls back through hooks to take values, regenerate, and build its input from the current
 * rows.
 */
#include "stack/pages/DlgPgSlcFourier.h"

#include <QHeaderView>
#include <algorithm>

#include "model/LayerData.h"
#include "platform/NumberText.h"
#include "geometry/PageLists.h"
#include "geometry/ProfileShapes.h"
#include "stack/pages/PageSupport.h"
#include "stack/pages/SlicingPanel.h"
#include "ui_DlgPgSlcFourier.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

using V = CDlgPgSlcFourier::Values;
// The points range 2 to 500 matches the clamp in GenerateProfile, so the preview never samples
// outside what OK would accept.
const platform::Field<V> kFields[] = {
    platform::NumberField("xaEdit", &V::xa).Range(-1.0, 1.0),
    platform::NumberField("xpEdit", &V::xp).Range(0.0, 1.0),
    platform::NumberField("zaEdit", &V::za).Range(-1.0, 1.0),
    platform::NumberField("zpEdit", &V::zp).Range(0.0, 1.0),
    platform::IntField("nrPointsEdit", &V::points).Range(2, 500),
    platform::NumberField("x0Edit", &V::x0).Range(0.0, 1.0),
    platform::NumberField("deltaXEdit", &V::step1).Range(0.001, 1.0),
    platform::NumberField("deltaZEdit", &V::step2).Range(0.0001, 1.0),
    platform::TextField("slicingFileEdit", &V::file),
};

// Role under which each cell keeps its exact float next to its rounded text.
constexpr int kValueRole = Qt::UserRole;

float Value(const QTreeWidgetItem* item, int column)
{
    return item->data(column, kValueRole).toFloat();
}

}  // namespace

CDlgPgSlcFourier::CDlgPgSlcFourier(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgSlcFourier>())
{
    m_ui->setupUi(this);
    DeclareFields(kFields, m_values);
    QTreeWidget* list = m_ui->fourierCoefficientsList;
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->header()->setSectionsClickable(false);
    // Column 0 holds the 1-based row number; columns 1 to 4 hold the row's values.
    list->setColumnWidth(0, 36);
    for (int c = 1; c < 5; ++c)
        list->setColumnWidth(c, 60);
    // A selection change only updates the buttons; the preview depends on the rows themselves, not
    // on the selection.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int c) {
        OnDblClkList(m_ui->fourierCoefficientsList->indexOfTopLevelItem(item), c);
    });
    connect(m_ui->insertButton, &QPushButton::clicked, this, [this] { OnInsert(); });
    connect(m_ui->replaceButton, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_ui->deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_ui->editMedium2Button, &QPushButton::clicked, this, [this] { OnEditMedium2(); });
    // These edits change the sampled curve, so the preview follows each keystroke. The coefficient
    // boxes matter only once a row is inserted or replaced.
    for (QLineEdit* edit : {m_ui->x0Edit, m_ui->nrPointsEdit, m_ui->deltaXEdit, m_ui->deltaZEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { GenerateProfile(); });

    SlicingControls c;
    c.file = m_ui->slicingFileEdit;
    c.browse = m_ui->chooseSlicingFileButton;
    c.check = m_ui->checkSlicingFileButton;
    c.calculate = m_ui->calculateSlicingButton;
    c.show = m_ui->showSlicedProfileButton;
    c.chart = m_ui->layerPreviewChart;
    CSlicingPanel::Hooks hooks;
    hooks.takeValues = [this] { return TakeValues(); };
    hooks.regenerate = [this] { GenerateProfile(); };
    // The input is built when the panel asks for it, from the list's rows and from m_values as
    // last taken, not from the record.
    hooks.input = [this] {
        return PageSlicingInput(m_values.step1, m_values.step2, Layer(),
                                geometry::FourierSlicingPoints(geometry::SampleFourier(
                                    Rows(), m_values.points, m_values.x0)));
    };
    m_panel = new CSlicingPanel(this, c, slicing::SlicingPage::Fourier, std::move(hooks));
}

CDlgPgSlcFourier::~CDlgPgSlcFourier() = default;

void CDlgPgSlcFourier::OnInitPage()
{
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel, m_ui->medium2MaterialLabel);
}

void CDlgPgSlcFourier::OnSetActive()
{
    // The list is rebuilt from the record on each activation.
    m_ui->fourierCoefficientsList->clear();
    for (const FLOAT4tag& row : Layer().m_arrCoefficients)
        AddRow(row);
    m_values.points = Layer().m_iInterfacePoints;
    m_values.x0 = Layer().m_flX0;
    m_values.step1 = Layer().m_flSliceStep1;
    m_values.step2 = Layer().m_flSliceStep2;
    m_values.file = Layer().m_pathSequenceFile;
    ShowDeclaredFields();
    UpdateButtons();
    GenerateProfile();
    m_bLoaded = true;
}

void CDlgPgSlcFourier::OnKillActive()
{
    if (!m_bLoaded)
        return;
    StorePageFields(this, kFields, m_values);
    // The list's exact float data, not its rounded text, goes back into the record.
    Layer().m_arrCoefficients = Rows();
    Layer().m_iInterfacePoints = m_values.points;
    Layer().m_flX0 = m_values.x0;
    Layer().m_flSliceStep1 = m_values.step1;
    Layer().m_flSliceStep2 = m_values.step2;
    Layer().m_pathSequenceFile = m_values.file;
}

int CDlgPgSlcFourier::RunSlicing()
{
    // Slicing is done entirely by the panel.
    return m_panel->RunSlicing();
}

bool CDlgPgSlcFourier::TakeValues()
{
    return TakePageFields(this, kFields, m_values);
}

std::vector<FLOAT4tag> CDlgPgSlcFourier::Rows() const
{
    std::vector<FLOAT4tag> rows;
    for (int i = 0; i < m_ui->fourierCoefficientsList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_ui->fourierCoefficientsList->topLevelItem(i);
        // Columns 1 to 4 map to f1 to f4 in order.
        rows.push_back({Value(item, 1), Value(item, 2), Value(item, 3), Value(item, 4)});
    }
    return rows;
}

std::vector<int> CDlgPgSlcFourier::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_ui->fourierCoefficientsList->topLevelItemCount(); ++i) {
        if (m_ui->fourierCoefficientsList->topLevelItem(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

void CDlgPgSlcFourier::SelectRows(const std::vector<int>& rows)
{
    QTreeWidget* list = m_ui->fourierCoefficientsList;
    // No signal blocker here: each change emits itemSelectionChanged, which only calls
    // UpdateButtons.
    list->clearSelection();
    for (int r : rows) {
        if (QTreeWidgetItem* item = list->topLevelItem(r)) {
            item->setSelected(true);
            list->scrollToItem(item);
        }
    }
}

void CDlgPgSlcFourier::SetRow(int index, const FLOAT4tag& row)
{
    QTreeWidgetItem* item = m_ui->fourierCoefficientsList->topLevelItem(index);
    // The row number is derived from the position, so it is set again whenever a row is written.
    item->setText(0, QString::number(index + 1));
    const float values[4] = {row.f1, row.f2, row.f3, row.f4};
    for (int c = 0; c < 4; ++c) {
        // The exact value goes into the data; the text below is only its rounded display.
        item->setData(c + 1, kValueRole, values[c]);
        item->setText(c + 1, platform::FormatFixed(values[c], 6, 4));
    }
}

void CDlgPgSlcFourier::AddRow(const FLOAT4tag& row)
{
    m_ui->fourierCoefficientsList->addTopLevelItem(new QTreeWidgetItem);
    // The empty item is appended first and then filled through its new last index.
    SetRow(m_ui->fourierCoefficientsList->topLevelItemCount() - 1, row);
}

void CDlgPgSlcFourier::UpdateButtons()
{
    const std::vector<int> selected = SelectedRows();
    m_ui->replaceButton->setEnabled(selected.size() == 1);
    // The same check as OnDelete, so the button is enabled only when a delete would be carried
    // out.
    m_ui->deleteButton->setEnabled(
        geometry::FourierDeleteAllowed(m_ui->fourierCoefficientsList->topLevelItemCount(), selected));
}

void CDlgPgSlcFourier::OnInsert()
{
    if (!TakeValues())
        return;
    // The order xa, xp, za, zp fills f1 to f4, matching columns 1 to 4.
    AddRow({m_values.xa, m_values.xp, m_values.za, m_values.zp});
    // The new row is the last one; selecting it also refreshes the buttons through the selection
    // signal.
    SelectRows({m_ui->fourierCoefficientsList->topLevelItemCount() - 1});
    GenerateProfile();
}

void CDlgPgSlcFourier::OnReplace()
{
    if (!TakeValues())
        return;
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1)
        return;
    SetRow(selected.front(), {m_values.xa, m_values.xp, m_values.za, m_values.zp});
    SelectRows(selected);
    UpdateButtons();
    GenerateProfile();
}

void CDlgPgSlcFourier::OnDelete()
{
    // Only the highest orders go, so every row keeps its order.
    const std::vector<int> selected = SelectedRows();
    if (!geometry::FourierDeleteAllowed(m_ui->fourierCoefficientsList->topLevelItemCount(), selected))
        return;
    // Taken from the highest index down, so the indices still to be removed stay valid. Example:
    // for {3, 4}, item 4 goes first, then item 3.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        delete m_ui->fourierCoefficientsList->takeTopLevelItem(*it);
    UpdateButtons();
    GenerateProfile();
}

void CDlgPgSlcFourier::OnDblClkList(int row, int column)
{
    const QTreeWidgetItem* item = m_ui->fourierCoefficientsList->topLevelItem(row);
    if (!item)
        return;
    QLineEdit* boxes[4] = {m_ui->xaEdit, m_ui->xpEdit, m_ui->zaEdit, m_ui->zpEdit};
    // The rounded cell text is copied, so Replace without further edits stores the rounded values.
    for (int c = 0; c < 4; ++c)
        boxes[c]->setText(item->text(c + 1));
    // Columns 1 to 4 focus their own box, and column 0 focuses xa. Example: column 0 gives box 0,
    // column 3 gives box 2.
    boxes[std::max(column, 1) - 1]->setFocus();
    SelectRows({row});
}

void CDlgPgSlcFourier::OnEditMedium2()
{
    EditMedium(Layer().m_medium2, QStringLiteral("Medium 2 Index Editor"));
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel, m_ui->medium2MaterialLabel);
    // The preview is redrawn after the medium edit.
    GenerateProfile();
}

void CDlgPgSlcFourier::GenerateProfile()
{
    // Any sliced result shown earlier no longer matches the new profile, so it is cleared first.
    m_panel->ClearShown();
    // The preview reads the texts as they stand and never complains; the range checks run
    // when a field is left and when OK is pressed.
    double n = m_values.points;
    platform::ScanDouble(m_ui->nrPointsEdit->text(), &n);
    double x0 = m_values.x0;
    platform::ScanDouble(m_ui->x0Edit->text(), &x0);
    // Example: typed 1000 gives 500 points and 2.7 gives 2, because the cast truncates after
    // clamping.
    const int points = static_cast<int>(std::clamp(n, 2.0, 500.0));
    const float shift = float(std::clamp(x0, 0.0, 1.0));

    const std::vector<float> curve =
        geometry::FourierPreview(geometry::SampleFourier(Rows(), points, shift), shift);
    // The curve holds x and z pairs, so the number of points is half its size.
    const unsigned count = static_cast<unsigned>(curve.size() / 2);
    CDiagramData d;
    m_ui->layerPreviewChart->GetData(&d);
    d.dwFlags = DGF_VALID | DGF_XY_PAIRS | DGF_Y_FROM_DATA | DGF_X_GRID | DGF_Y_GRID | DGF_ALL_X;
    d.nItems = 1;
    d.pnPoints = &count;
    d.pData = curve.data();
    d.pColors = nullptr;
    d.flXmin = 0.0f;
    d.flXmax = 1.0f;
    d.bFooter = 0;
    d.pszTitle = QStringLiteral("Layer (z versus x)");
    m_ui->layerPreviewChart->SetData(&d, this);
    m_ui->layerPreviewChart->update();
}

}  // namespace stack
