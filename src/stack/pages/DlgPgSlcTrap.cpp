/*
 * Runs the slicing polygon page: the point list, buttons, shape edits and preview come from
 * CPolygonPage, and this page adds the x0 shift, the two slicing steps, the slicing file and a
 * CSlicingPanel. OnSetActive copies the layer record into m_values and the list, and OnKillActive
 * writes them back. x0 is stored as a fraction of the period but shown in the list's unit, so
 * every take, show and store pairs an X0Field row built for the current Unit() with kFields.
 * Typing in x0 or a step clears the panel's shown result and redraws the preview.
 */
#include "stack/pages/DlgPgSlcTrap.h"

#include <array>

#include "model/LayerData.h"
#include "platform/NumberText.h"
#include "geometry/PageLists.h"
#include "stack/pages/PageSupport.h"
#include "stack/pages/SlicingPanel.h"
#include "ui_DlgPgSlcTrap.h"

namespace stack {

namespace {

using V = CDlgPgSlcTrap::Values;
// X0 is checked against one period in the unit shown (see TakeValues), so it is no row here.
const platform::Field<V> kFields[] = {
    platform::NumberField<V>("xEdit", &V::x),
    platform::NumberField<V>("zEdit", &V::z),
    platform::NumberField<V>("leftAngleCdEdit", &V::left).Range(0.0, 180.0),
    platform::NumberField<V>("rightAngleSwaEdit", &V::right).Range(0.0, 180.0),
    platform::NumberField<V>("deltaZEdit", &V::step1).Range(0.001, 1.0),
    platform::NumberField<V>("deltaXEdit", &V::step2).Range(0.0001, 1.0),
    platform::TextField<V>("slicingFileEdit", &V::file),
};

// X0 is a shift within one period, in the unit the list shows.
std::array<platform::Field<V>, 1> X0Field(double unit)
{
    // The range is fixed when the row is built, so callers rebuild it with the current Unit():
    // relative, x0 may go from 0 to 1; absolute with a period of 0.5, from 0 to 0.5.
    return {platform::NumberField<V>("x0Edit", &V::x0).Range(0.0, unit)};
}

}  // namespace

CDlgPgSlcTrap::CDlgPgSlcTrap(QWidget* parent)
    : CPolygonPage(parent), m_ui(std::make_unique<Ui::DlgPgSlcTrap>())
{
    // The controls exist only after setupUi, and the field table and polygon controls below refer
    // to them.
    m_ui->setupUi(this);
    DeclareFields(kFields, m_values);
    SetUpPolygon(PolygonControlsOf(*m_ui), m_values);
    // Each keystroke regenerates: OnChangeValue clears the sliced result and redraws with the x0
    // typed so far.
    for (QLineEdit* edit : {m_ui->x0Edit, m_ui->deltaZEdit, m_ui->deltaXEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { OnChangeValue(); });
    // Leaving the x0 edit takes and checks every field, so an x0 outside one period is refused at
    // once rather than when the page is left.
    connect(m_ui->x0Edit, &QLineEdit::editingFinished, this, [this] { TakeValues(); });
    connect(m_ui->editMedium2Button, &QPushButton::clicked, this, [this] { OnEditMedium2(); });

    SlicingControls s;
    s.file = m_ui->slicingFileEdit;
    s.browse = m_ui->chooseSlicingFileButton;
    s.check = m_ui->checkSlicingFileButton;
    s.calculate = m_ui->calculateSlicingButton;
    s.show = m_ui->showSlicedProfileButton;
    s.chart = m_ui->layerPreviewChart;
    CSlicingPanel::Hooks hooks;
    // The panel asks the page to check its fields before slicing and to redraw after it.
    hooks.takeValues = [this] { return TakeValues(); };
    hooks.regenerate = [this] { OnChangeValue(); };
    // The slicing input takes the points relative to the period and x0 as a fraction of it. For
    // example, x0 shown as 0.1 with a period of 0.5 in absolute mode gives 0.2.
    hooks.input = [this] {
        return PageSlicingInput(
            m_values.step1, m_values.step2, Layer(),
            geometry::PolygonSlicingPoints(RelativePoints(), m_values.x0 / Unit()));
    };
    m_panel = new CSlicingPanel(this, s, slicing::SlicingPage::Polygon, std::move(hooks));
}

CDlgPgSlcTrap::~CDlgPgSlcTrap() = default;

void CDlgPgSlcTrap::OnInitPage()
{
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel, m_ui->medium2MaterialLabel);
}

void CDlgPgSlcTrap::OnSetActive()
{
    // The record keeps x0 relative to the period; multiplying by Unit() gives the number the
    // list's unit shows.
    m_values.x0 = float(Layer().m_flX0 * Unit());
    m_values.step1 = Layer().m_flSliceStep1;
    m_values.step2 = Layer().m_flSliceStep2;
    m_values.file = Layer().m_pathSequenceFile;
    // LoadPoints fills the list in the current unit before ShowValues, and the preview is drawn
    // from both; a sliced profile shown for an earlier visit is cleared first.
    LoadPoints();
    ShowValues();
    m_panel->ClearShown();
    UpdatePreview();
    SelectRow(0);
    CPolygonPage::UpdateShapeCheck();
    // With the shape box still checked, the angles or CD and SWA are recomputed from the points
    // just loaded.
    if (m_ui->shapeAnglesCheck->isChecked() && geometry::ShapeOffered(Rows()))
        OnShapeCheck();
    // From here on OnKillActive may write the page back into the record.
    m_bLoaded = true;
}

void CDlgPgSlcTrap::OnKillActive()
{
    // A page that was never shown leaves the record untouched.
    if (!m_bLoaded)
        return;
    // Silent take: a text that does not convert keeps the value it had, and the X0 row is checked
    // against the current unit.
    StorePageFields(this, X0Field(Unit()), m_values);
    StorePageFields(this, kFields, m_values);
    // An X0 left as shown keeps every digit: a shift shown in µm and turned back into a
    // fraction of the period would not be the same number.
    if (m_values.x0 != float(Layer().m_flX0 * Unit()))
        Layer().m_flX0 = float(m_values.x0 / Unit());
    Layer().m_flSliceStep1 = m_values.step1;
    Layer().m_flSliceStep2 = m_values.step2;
    Layer().m_pathSequenceFile = m_values.file;
    // StorePoints writes the points only when they differ, and then clears the shown sliced
    // profile.
    StorePoints();
}

bool CDlgPgSlcTrap::TakeValues()
{
    // The && stops at the first refusal: when x0 is refused, kFields are not taken.
    return TakePageFields(this, X0Field(Unit()), m_values) &&
           TakePageFields(this, kFields, m_values);
}

bool CDlgPgSlcTrap::ValidatePage()
{
    // Validation checks every field but leaves m_values as it was, whether the take succeeds or
    // stops part way.
    const Values kept = m_values;
    const bool ok = TakeValues();
    m_values = kept;
    return ok;
}

void CDlgPgSlcTrap::ShowValues()
{
    platform::ShowFields(this, X0Field(Unit()), m_values);
    platform::ShowFields(this, kFields, m_values);
}

int CDlgPgSlcTrap::RunSlicing()
{
    return m_panel->RunSlicing();
}

double CDlgPgSlcTrap::Corrugation() const
{
    // Read from the dialog's thickness field at each call; 0 when it holds no number.
    return DialogThickness(this);
}

void CDlgPgSlcTrap::SetCorrugation(double microns)
{
    SetDialogThickness(this, microns);
}

void CDlgPgSlcTrap::UpdateShapeCheck()
{
    // After Insert and Remove the shape starts anew.
    CPolygonPage::UpdateShapeCheck();
    // A new point count invalidates the blaze or trapezoid reading, so the box is cleared and its
    // edits hidden.
    m_ui->shapeAnglesCheck->setChecked(false);
    ShowShapeEdits(false);
}

void CDlgPgSlcTrap::UpdatePreview()
{
    // The base redraws the curve, sets the buttons and stores the points into the record.
    CPolygonPage::UpdatePreview();
    // "Show Sliced Profile" is offered exactly while the slicing file is current.
    m_ui->calculateSlicingButton->setEnabled(!Absolute() && !m_ui->showSlicedProfileButton->isEnabled());
}

void CDlgPgSlcTrap::OnPointsChanged()
{
    // Changed points make any sliced profile on show out of date.
    m_panel->ClearShown();
}

void CDlgPgSlcTrap::OnChangeValue()
{
    m_panel->ClearShown();
    double x0 = m_values.x0;
    // A text that does not parse yet, such as a lone minus sign, keeps the last x0; no range check
    // is made here.
    if (platform::ScanDouble(m_ui->x0Edit->text(), &x0))
        m_values.x0 = float(x0);
    UpdatePreview();
}

void CDlgPgSlcTrap::OnEditMedium2()
{
    // After the editor the description, the shown result and the preview are refreshed, since
    // medium 2 may have changed.
    EditMedium(Layer().m_medium2, QStringLiteral("Medium 2 Index Editor"));
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel, m_ui->medium2MaterialLabel);
    m_panel->ClearShown();
    UpdatePreview();
}

}  // namespace stack
