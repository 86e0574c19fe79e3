/*
 * Base of the pages that edit a polygon profile. It handles the x, z point list, the Insert,
 * Replace and Remove buttons, loading an AFM file, the blaze and trapezoid shape edits, and the z
 * versus x preview. Each row keeps its exact values in the item's data and shows them rounded. x
 * is in the list's unit, the period when "abs" is checked and 1 otherwise, while the layer record
 * stores fractions of the period. SetUpPolygon must run first: it binds the controls and the
 * derived page's PolygonValues, which the handlers change through TakeValues and ShowValues.
 * UpdatePreview also stores the points, so each edit reaches the record.
 */
#include "stack/pages/PolygonPage.h"

#include <QCheckBox>
#include <QScopedValueRollback>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "platform/NumberText.h"
#include "stack/files/AfmProfile.h"
#include "geometry/PageLists.h"
#include "stack/pages/PageFiles.h"
#include "stack/pages/PageSupport.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

// The full double lives in this role; the cell text is only its rounded display.
constexpr int kValueRole = Qt::UserRole;

QString Cell(double value)
{
    return platform::FormatFixed(value, 6, 4);
}

}  // namespace

CPolygonPage::CPolygonPage(QWidget* parent) : TStackedPage(parent) {}

CPolygonPage::~CPolygonPage() = default;

void CPolygonPage::SetUpPolygon(const PolygonControls& controls, PolygonValues& values)
{
    // m_pValues points at the derived page's member, which must live as long as this page uses it.
    m_c = controls;
    m_pValues = &values;
    m_c.list->setColumnCount(2);
    m_c.list->setHeaderLabels({QStringLiteral("x"), QStringLiteral("z")});
    m_c.list->setRootIsDecorated(false);
    // Extended selection lets Remove delete several rows at once.
    m_c.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row order is point order, so sorting and header clicks must not reorder the rows.
    m_c.list->setSortingEnabled(false);
    m_c.list->header()->setSectionsClickable(false);
    m_c.list->setColumnWidth(0, 70);
    m_c.list->setColumnWidth(1, 70);
    // The buttons depend on the selection, so each selection change redraws, except while rows are
    // being rebuilt.
    connect(m_c.list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_bFilling)
            UpdatePreview();
    });
    connect(m_c.list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int column) {
                OnDblClkList(m_c.list->indexOfTopLevelItem(item), column);
            });
    connect(m_c.insert, &QPushButton::clicked, this, [this] { OnInsert(); });
    connect(m_c.replace, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_c.remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_c.load, &QPushButton::clicked, this, [this] { OnLoadFile(); });
    // The boxes act on every change of their state (a click, a key, assistive technology),
    // not only on a click; the page's own flipping of "abs" while it converts runs nothing.
    connect(m_c.shape, &QCheckBox::toggled, this, [this] { OnShapeCheck(); });
    // m_bFlippingUnit is set while OnAbsolute flips the box back and forth, so that flipping runs
    // no handler.
    connect(m_c.absolute, &QCheckBox::toggled, this, [this] {
        if (!m_bFlippingUnit)
            OnAbsolute();
    });
    for (QLineEdit* angle : {m_c.left, m_c.right})
        connect(angle, &QLineEdit::editingFinished, this, [this] { OnKillFocusAngle(); });
    // The angle edits stay hidden until the shape box asks for them.
    ShowShapeEdits(false);
}

double CPolygonPage::Period() const
{
    return Context().periodX;
}

bool CPolygonPage::Absolute() const
{
    return m_c.absolute->isChecked();
}

double CPolygonPage::Unit() const
{
    // For example, with a period of 0.8 a shown x of 0.4 in absolute mode is 0.5 of the period.
    return Absolute() ? Period() : 1.0;
}

int CPolygonPage::Rows() const
{
    return m_c.list->topLevelItemCount();
}

double CPolygonPage::X(int row) const
{
    // Reads the stored double, not the rounded text.
    return m_c.list->topLevelItem(row)->data(0, kValueRole).toDouble();
}

double CPolygonPage::Z(int row) const
{
    return m_c.list->topLevelItem(row)->data(1, kValueRole).toDouble();
}

std::vector<int> CPolygonPage::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < Rows(); ++i) {
        if (m_c.list->topLevelItem(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

void CPolygonPage::SelectRow(int row)
{
    // clearSelection fires itemSelectionChanged, and m_bFilling keeps that from redrawing; the
    // setSelected below still redraws.
    m_bFilling = true;
    m_c.list->clearSelection();
    m_bFilling = false;
    // A row out of range, such as -1, only clears the selection.
    if (QTreeWidgetItem* item = m_c.list->topLevelItem(row)) {
        item->setSelected(true);
        // Only the current item moves: the row the page selects stays selected whatever keys
        // the user holds (with Ctrl down, making it current would toggle it off again).
        m_c.list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        m_c.list->scrollToItem(item);
    }
}

geometry::Profile CPolygonPage::RelativePoints() const
{
    geometry::Profile points;
    for (int i = 0; i < Rows(); ++i)
        points.push_back({X(i) / Unit(), Z(i)});
    return points;
}

void CPolygonPage::SetRow(QTreeWidgetItem* item, double x, double z)
{
    item->setData(0, kValueRole, x);
    item->setData(1, kValueRole, z);
    item->setText(0, Cell(x));
    item->setText(1, Cell(z));
}

void CPolygonPage::AddRowAt(int index, double x, double z)
{
    auto* item = new QTreeWidgetItem;
    SetRow(item, x, z);
    m_c.list->insertTopLevelItem(index, item);
}

void CPolygonPage::LoadPoints()
{
    m_bFilling = true;
    m_c.list->clear();
    // The record holds flat x, z pairs, turned into points here.
    const geometry::Profile points = geometry::ProfileFromPairs(Layer().m_arrPoints);
    for (const geometry::ProfilePoint& p : points)
        AddRowAt(Rows(), p.x * Unit(), p.z);
    m_bFilling = false;
}

void CPolygonPage::StorePoints()
{
    std::vector<float> pairs = geometry::PairsFromProfile(RelativePoints());
    // Unchanged points are not written, so a mere redraw does not call OnPointsChanged and clear a
    // sliced result.
    if (pairs == Layer().m_arrPoints)
        return;
    Layer().m_arrPoints = std::move(pairs);
    OnPointsChanged();
}

void CPolygonPage::UpdatePreview()
{
    const int n = Rows();
    // Which buttons are enabled follows from the row count and the selection.
    const geometry::PolygonButtons b = geometry::PolygonButtonsFor(n, SelectedRows());
    m_c.insert->setEnabled(b.insert);
    m_c.replace->setEnabled(b.replace);
    m_c.remove->setEnabled(b.remove);

    geometry::Profile shown;
    for (int i = 0; i < n; ++i)
        shown.push_back({X(i), Z(i)});
    const std::vector<float> curve = geometry::PolygonPreview(shown, m_pValues->x0, Unit());
    // The curve is flat x, y pairs, so the point count is half its length.
    const unsigned count = static_cast<unsigned>(curve.size() / 2);
    // One colour for each row plus one, all the same, chosen by the unit mode.
    const std::vector<platform::COLORREF> colours(
        static_cast<size_t>(n) + 1, Absolute() ? platform::COLORREF(0xFF0000)
                                               : platform::COLORREF(0xFF00FF));
    CDiagramData d;
    m_c.chart->GetData(&d);
    d.dwFlags = DGF_VALID | DGF_XY_PAIRS | DGF_Y_FROM_DATA | DGF_X_GRID | DGF_Y_GRID | DGF_ALL_X;
    d.flXmin = 0.0f;
    // In absolute mode the x axis ends at m_flPreviewEnd, the last x that OnAbsolute recorded;
    // relative, it ends at 1.
    d.flXmax = Absolute() ? m_flPreviewEnd : 1.0f;
    d.nItems = 1;
    d.pnPoints = &count;
    d.pData = curve.data();
    d.pColors = colours.data();
    d.pszTitle = QStringLiteral("Layer (z versus x)");
    m_c.chart->SetData(&d, this);
    m_c.chart->update();

    // Storing at each redraw keeps the record in step with every edit of the list.
    StorePoints();
}

int CPolygonPage::TakeValuesForOneRow()
{
    // -1 when the typed values are refused or when not exactly one row is selected.
    if (!TakeValues())
        return -1;
    const std::vector<int> selected = SelectedRows();
    return selected.size() == 1 ? selected.front() : -1;
}

void CPolygonPage::OnInsert()
{
    const int row = TakeValuesForOneRow();
    if (row < 0)
        return;
    // The new point goes after the selected row. For example, with 3 rows and row 1 selected, it
    // becomes row 2 and is selected. With the last row selected nothing is inserted and the
    // selection is cleared.
    if (row < Rows() - 1) {
        m_bFilling = true;
        AddRowAt(row + 1, m_pValues->x, m_pValues->z);
        m_bFilling = false;
        SelectRow(row + 1);
    } else {
        SelectRow(-1);
    }
    UpdatePreview();
    UpdateShapeCheck();
}

void CPolygonPage::OnReplace()
{
    const int row = TakeValuesForOneRow();
    if (row < 0)
        return;
    // The first and the last point are the ends of the period.
    if (row > 0 && row < Rows() - 1)
        SetRow(m_c.list->topLevelItem(row), m_pValues->x, m_pValues->z);
    // Reselecting redraws even when an end row was left unchanged.
    SelectRow(row);
    UpdatePreview();
}

void CPolygonPage::OnRemove()
{
    const std::vector<int> selected = SelectedRows();
    const int last = Rows() - 1;
    m_bFilling = true;
    // Working from the back keeps the lower indices valid while rows are deleted. For example,
    // with 5 rows and {0, 2, 3} selected, row 3 goes, then row 2, and row 0 is only deselected.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (*it == 0 || *it == last)
            m_c.list->topLevelItem(*it)->setSelected(false);
        else
            delete m_c.list->takeTopLevelItem(*it);
    }
    m_bFilling = false;
    UpdatePreview();
    UpdateShapeCheck();
}

void CPolygonPage::OnLoadFile()
{
    const QString chosen = board::PickFile(
        StackFolderPick(this, Context(), QStringLiteral("AFM-Data-File Selection"),
                        QStringLiteral("AFM files (*.txt)"), m_pathAfm));
    // Cancel keeps the points being edited.
    if (chosen.isEmpty())
        return;
    m_pathAfm = chosen;
    const AfmProfile profile = ReadAfmProfile(m_pathAfm);
    // Nothing read: the error is shown and the list is left as it was.
    if (!profile.countRead) {
        model::ShowError(profile.error);
        return;
    }
    m_bFilling = true;
    m_c.list->clear();
    for (const geometry::ProfilePoint& p : profile.points)
        AddRowAt(Rows(), p.x * Unit(), p.z);
    m_bFilling = false;
    // A partial read keeps the points read and then shows the message.
    if (!profile.error.isEmpty())
        model::ShowError(profile.error);
    UpdatePreview();
    UpdateShapeCheck();
}

void CPolygonPage::UpdateShapeCheck()
{
    // The point count decides whether the box is offered and what its caption says.
    m_c.shape->setEnabled(geometry::ShapeOffered(Rows()));
    m_c.shape->setText(geometry::ShapeCaption(Rows()));
}

void CPolygonPage::ShowShapeEdits(bool shown)
{
    for (QWidget* w : {static_cast<QWidget*>(m_c.left), static_cast<QWidget*>(m_c.right),
                       static_cast<QWidget*>(m_c.leftLabel),
                       static_cast<QWidget*>(m_c.rightLabel)})
        w->setVisible(shown);
}

void CPolygonPage::OnShapeCheck()
{
    // Values are taken first so that the shape math uses the angles as typed; a refusal leaves
    // everything as it was.
    if (!TakeValues())
        return;
    const int n = Rows();
    if (m_c.shape->isChecked() && geometry::ShapeOffered(n)) {
        ShowShapeEdits(true);
        // Three points read as a blaze. Other offered counts get the CD and SWA labels, but
        // GetTrapCdSwa acts only on six.
        if (n == 3) {
            m_c.leftLabel->setText(QStringLiteral("Left Angle"));
            m_c.rightLabel->setText(QStringLiteral("Right Angle"));
            GetBlazeAngles();
        } else {
            m_c.leftLabel->setText(QStringLiteral("CD"));
            m_c.rightLabel->setText(QStringLiteral("SWA"));
            GetTrapCdSwa();
        }
    } else {
        // Unchecking applies the typed angles to the points before the edits go.
        ShowShapeEdits(false);
        SetShapeFromValues();
    }
}

void CPolygonPage::OnKillFocusAngle()
{
    // Acts only while the shape edits are in use and every field is accepted.
    if (!m_c.shape->isChecked() || !TakeValues())
        return;
    SetShapeFromValues();
}

void CPolygonPage::SetShapeFromValues()
{
    if (Rows() == 3)
        SetBlazeFromAngles();
    else if (Rows() == 6)
        SetTrapFromCdSwa();
}

void CPolygonPage::SetBlazeFromAngles()
{
    if (Rows() != 3)
        return;
    // With invalid angles the error is shown and both the points and the thickness stay as they
    // were.
    const auto shape = geometry::BlazeFromAngles(m_pValues->left, m_pValues->right, Period());
    if (!shape) {
        model::ShowError(QStringLiteral(
            "A Blaze needs both angles above 0 and below 90 degrees; the points are kept."));
        return;
    }
    // Only the apex row moves, to z 1.0 with x in the list's unit; the corrugation goes into the
    // dialog's thickness.
    SetRow(m_c.list->topLevelItem(1), shape->apexX * Unit(), 1.0);
    SetCorrugation(shape->corrugation);
    ShowValues();
    UpdatePreview();
}

void CPolygonPage::SetTrapFromCdSwa()
{
    if (Rows() != 6)
        return;
    const auto rows =
        geometry::TrapFromCdSwa(m_pValues->left, m_pValues->right, Corrugation(), Period());
    if (!rows) {
        model::ShowError(QStringLiteral("A Trap needs a side-wall angle above 0 and at most 90 "
                                        "degrees; the points are kept."));
        return;
    }
    // Rows 1 to 4 are replaced; rows 0 and 5, the period's ends, stay.
    for (int i = 0; i < 4; ++i)
        SetRow(m_c.list->topLevelItem(i + 1), (*rows)[size_t(i)].x * Unit(), (*rows)[size_t(i)].z);
    ShowValues();
    UpdatePreview();
}

void CPolygonPage::GetBlazeAngles()
{
    if (Rows() != 3)
        return;
    // The apex in period lengths. For example, with a period of 2, absolute X(1) = 0.5 gives 0.25
    // of the period, that is 0.5; relative X(1) = 0.25 gives the same.
    const double apex = X(1) / Unit() * Period();
    const geometry::BlazeAngles angles = geometry::BlazeAnglesOf(apex, Corrugation(), Period());
    m_pValues->left = float(angles.left);
    m_pValues->right = float(angles.right);
    ShowValues();
}

void CPolygonPage::GetTrapCdSwa()
{
    if (Rows() != 6)
        return;
    const double u = Unit();
    // The four inner x values are passed as fractions of the period.
    const geometry::TrapValues trap =
        geometry::TrapValuesOf(X(1) / u, X(2) / u, X(3) / u, X(4) / u, Corrugation(), Period());
    m_pValues->left = float(trap.cd);
    m_pValues->right = float(trap.swa);
    ShowValues();
}

void CPolygonPage::OnAbsolute()
{
    // The unit has already changed with the box; the values are still in the old one.
    const bool absolute = Absolute();
    // The box has already switched. It is flipped back so that TakeValues checks x and x0 in the
    // old unit, then set again. The rollback guard keeps the flips from re-entering OnAbsolute.
    const QScopedValueRollback<bool> flipping(m_bFlippingUnit, true);
    m_c.absolute->setChecked(!absolute);
    const bool taken = TakeValues();
    m_c.absolute->setChecked(absolute);
    // A refusal leaves the box in its old state and converts nothing.
    if (!taken) {
        m_c.absolute->setChecked(!absolute);
        return;
    }
    // To absolute, multiply by the period; back, divide. For example, 0.4 of a 0.5 period becomes
    // 0.2.
    const double factor = absolute ? Period() : 1.0 / Period();
    m_pValues->x = float(m_pValues->x * factor);
    m_pValues->x0 = float(m_pValues->x0 * factor);
    m_bFilling = true;
    for (int i = 0; i < Rows(); ++i)
        SetRow(m_c.list->topLevelItem(i), X(i) * factor, Z(i));
    m_bFilling = false;
    // The preview's x axis ends at the last point in the new unit.
    if (Rows() > 0)
        m_flPreviewEnd = float(X(Rows() - 1));
    ShowValues();
    UpdatePreview();
}

void CPolygonPage::OnDblClkList(int row, int column)
{
    // A double-click that does not land on a row does nothing.
    if (row < 0 || row >= Rows())
        return;
    // The row is copied into the edits, and focus goes to z after a click on the x column, to x
    // otherwise.
    m_c.x->setText(Cell(X(row)));
    m_c.z->setText(Cell(Z(row)));
    (column == 0 ? m_c.z : m_c.x)->setFocus();
    SelectRow(row);
}

}  // namespace stack
