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
    platform::NumberField<V>("c1132", &V::x),
    platform::NumberField<V>("c1133", &V::z),
    platform::NumberField<V>("c1338", &V::left).Range(0.0, 180.0),
    platform::NumberField<V>("c1339", &V::right).Range(0.0, 180.0),
    platform::NumberField<V>("c1198", &V::step1).Range(0.001, 1.0),
    platform::NumberField<V>("c1197", &V::step2).Range(0.0001, 1.0),
    platform::TextField<V>("c1195", &V::file),
};

// X0 is a shift within one period, in the unit the list shows.
std::array<platform::Field<V>, 1> X0Field(double unit)
{
    return {platform::NumberField<V>("c1140", &V::x0).Range(0.0, unit)};
}

}  // namespace

CDlgPgSlcTrap::CDlgPgSlcTrap(QWidget* parent)
    : CPolygonPage(parent), m_ui(std::make_unique<Ui::DlgPgSlcTrap>())
{
    m_ui->setupUi(this);
    DeclareFields(kFields, m_values);
    PolygonControls c;
    c.list = m_ui->c1130;
    c.x = m_ui->c1132;
    c.z = m_ui->c1133;
    c.x0 = m_ui->c1140;
    c.left = m_ui->c1338;
    c.right = m_ui->c1339;
    c.leftLabel = m_ui->c1359;
    c.rightLabel = m_ui->c1360;
    c.shape = m_ui->c1246;
    c.absolute = m_ui->c1253;
    c.insert = m_ui->c1049;
    c.replace = m_ui->c1134;
    c.remove = m_ui->c1121;
    c.load = m_ui->c1345;
    c.chart = m_ui->c1143;
    SetUpPolygon(c, m_values);
    for (QLineEdit* edit : {m_ui->c1140, m_ui->c1198, m_ui->c1197})
        connect(edit, &QLineEdit::textEdited, this, [this] { OnChangeValue(); });
    connect(m_ui->c1140, &QLineEdit::editingFinished, this, [this] { TakeValues(); });
    connect(m_ui->c1129, &QPushButton::clicked, this, [this] { OnEditMedium2(); });

    SlicingControls s;
    s.file = m_ui->c1195;
    s.browse = m_ui->c1196;
    s.check = m_ui->c1341;
    s.calculate = m_ui->c1208;
    s.show = m_ui->c1210;
    s.chart = m_ui->c1143;
    CSlicingPanel::Hooks hooks;
    hooks.takeValues = [this] { return TakeValues(); };
    hooks.regenerate = [this] { OnChangeValue(); };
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
    ShowMediumDescription(Layer().m_medium2, m_ui->c1128, m_ui->c1333);
}

void CDlgPgSlcTrap::OnSetActive()
{
    m_values.x0 = float(Layer().m_flX0 * Unit());
    m_values.step1 = Layer().m_flSliceStep1;
    m_values.step2 = Layer().m_flSliceStep2;
    m_values.file = Layer().m_pathSequenceFile;
    LoadPoints();
    ShowValues();
    m_panel->ClearShown();
    UpdatePreview();
    SelectRow(0);
    CPolygonPage::UpdateShapeCheck();
    if (m_ui->c1246->isChecked() && geometry::ShapeOffered(Rows()))
        OnShapeCheck();
    m_bLoaded = true;
}

void CDlgPgSlcTrap::OnKillActive()
{
    if (!m_bLoaded)
        return;
    StorePageFields(this, X0Field(Unit()), m_values);
    StorePageFields(this, kFields, m_values);
    Layer().m_flX0 = float(m_values.x0 / Unit());
    Layer().m_flSliceStep1 = m_values.step1;
    Layer().m_flSliceStep2 = m_values.step2;
    Layer().m_pathSequenceFile = m_values.file;
    StorePoints();
}

bool CDlgPgSlcTrap::TakeValues()
{
    return TakePageFields(this, X0Field(Unit()), m_values) &&
           TakePageFields(this, kFields, m_values);
}

bool CDlgPgSlcTrap::ValidatePage()
{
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
    m_ui->c1246->setChecked(false);
    ShowShapeEdits(false);
}

void CDlgPgSlcTrap::UpdatePreview()
{
    CPolygonPage::UpdatePreview();
    // "Show Sliced Profile" is offered exactly while the slicing file is current.
    m_ui->c1208->setEnabled(!Absolute() && !m_ui->c1210->isEnabled());
}

void CDlgPgSlcTrap::OnPointsChanged()
{
    m_panel->ClearShown();
}

void CDlgPgSlcTrap::OnChangeValue()
{
    m_panel->ClearShown();
    double x0 = m_values.x0;
    if (platform::ScanDouble(m_ui->c1140->text(), &x0))
        m_values.x0 = float(x0);
    UpdatePreview();
}

void CDlgPgSlcTrap::OnEditMedium2()
{
    EditMedium(Layer().m_medium2, QStringLiteral("Medium 2 Index Editor"));
    ShowMediumDescription(Layer().m_medium2, m_ui->c1128, m_ui->c1333);
    m_panel->ClearShown();
    UpdatePreview();
}

}  // namespace stack
