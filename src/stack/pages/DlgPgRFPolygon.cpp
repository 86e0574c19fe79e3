#include "stack/pages/DlgPgRFPolygon.h"

#include "model/LayerData.h"
#include "platform/NumberText.h"
#include "geometry/PageLists.h"
#include "stack/pages/PageSupport.h"
#include "ui_DlgPgRFPolygon.h"

namespace stack {

namespace {

using V = CDlgPgRFPolygon::Values;
const platform::Field<V> kFields[] = {
    platform::NumberField<V>("c1132", &V::x),
    platform::NumberField<V>("c1133", &V::z),
    platform::NumberField<V>("c1140", &V::x0).Range(-100.0, 100.0),
    platform::NumberField<V>("c1144", &V::corrugation),
    platform::NumberField<V>("c1364", &V::left).Range(0.0, 180.0),
    platform::NumberField<V>("c1366", &V::right).Range(0.0, 180.0),
};

}  // namespace

CDlgPgRFPolygon::CDlgPgRFPolygon(QWidget* parent)
    : CPolygonPage(parent), m_ui(std::make_unique<Ui::DlgPgRFPolygon>())
{
    m_ui->setupUi(this);
    DeclareFields(kFields, m_values);
    PolygonControls c;
    c.list = m_ui->c1130;
    c.x = m_ui->c1132;
    c.z = m_ui->c1133;
    c.x0 = m_ui->c1140;
    c.left = m_ui->c1364;
    c.right = m_ui->c1366;
    c.leftLabel = m_ui->c1363;
    c.rightLabel = m_ui->c1365;
    c.shape = m_ui->c1367;
    c.absolute = m_ui->c1368;
    c.insert = m_ui->c1049;
    c.replace = m_ui->c1134;
    c.remove = m_ui->c1121;
    c.load = m_ui->c1122;
    c.chart = m_ui->c1143;
    SetUpPolygon(c, m_values);
    connect(m_ui->c1140, &QLineEdit::textEdited, this, [this] { OnChangeX0(); });
    connect(m_ui->c1129, &QPushButton::clicked, this, [this] { OnEditMedium2(); });
    // Any change of state, however made: the handler only shows what the state says.
    connect(m_ui->c1246, &QCheckBox::toggled, this, [this] { OnParallel(); });
}

CDlgPgRFPolygon::~CDlgPgRFPolygon() = default;

void CDlgPgRFPolygon::OnInitPage()
{
    ShowMediumDescription(Layer().m_medium2, m_ui->c1128);
    // In C-method stacks medium 2 is the next layer's, and the corrugation is the page's own;
    // elsewhere the layer dialog's thickness is the corrugation.
    const bool cMethod = Context().CMethod();
    for (QWidget* w : {static_cast<QWidget*>(m_ui->c1246), static_cast<QWidget*>(m_ui->c1276),
                       static_cast<QWidget*>(m_ui->c1277), static_cast<QWidget*>(m_ui->c1144)})
        w->setVisible(cMethod);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->c1140), static_cast<QWidget*>(m_ui->c1138),
                       static_cast<QWidget*>(m_ui->c1278)})
        w->setVisible(!cMethod);
}

void CDlgPgRFPolygon::OnSetActive()
{
    m_values.x0 = float(Layer().m_flX0 * Unit());
    m_values.corrugation = Layer().m_flThickness;
    LoadPoints();
    ShowValues();
    UpdatePreview();
    SelectRow(0);
    UpdateShapeCheck();
    if (m_ui->c1367->isChecked() && geometry::ShapeOffered(Rows()))
        OnShapeCheck();
    m_bLoaded = true;
}

void CDlgPgRFPolygon::OnKillActive()
{
    if (!m_bLoaded)
        return;
    StorePageFields(this, kFields, m_values);
    Layer().m_flX0 = float(m_values.x0 / Unit());
    Layer().m_flThickness = m_values.corrugation;
    StorePoints();
}

bool CDlgPgRFPolygon::TakeValues()
{
    return TakePageFields(this, kFields, m_values);
}

void CDlgPgRFPolygon::ShowValues()
{
    platform::ShowFields(this, kFields, m_values);
}

double CDlgPgRFPolygon::Corrugation() const
{
    if (Context().CMethod()) {
        double v = m_values.corrugation;
        platform::ParseWholeDouble(m_ui->c1144->text(), &v);
        return v;
    }
    return DialogThickness(this);
}

void CDlgPgRFPolygon::SetCorrugation(double microns)
{
    if (Context().CMethod())
        m_values.corrugation = float(microns);
    else
        SetDialogThickness(this, microns);
}

void CDlgPgRFPolygon::OnChangeX0()
{
    double x0 = m_values.x0;
    platform::ScanDouble(m_ui->c1140->text(), &x0);
    bool reset = false;
    m_values.x0 = float(geometry::ClampPolygonX0(x0, Unit(), &reset));
    if (reset)
        m_ui->c1140->setText(platform::FormatGeneral(0.0, 6));
    UpdatePreview();
}

void CDlgPgRFPolygon::OnParallel()
{
    // Only hides: the parallel layer itself is a layer type of its own.
    const bool hidden = m_ui->c1246->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_ui->c1130), static_cast<QWidget*>(m_ui->c1143),
          static_cast<QWidget*>(m_ui->c1276), static_cast<QWidget*>(m_ui->c1277),
          static_cast<QWidget*>(m_ui->c1137), static_cast<QWidget*>(m_ui->c1136),
          static_cast<QWidget*>(m_ui->lblPoints), static_cast<QWidget*>(m_ui->c1144),
          static_cast<QWidget*>(m_ui->c1133), static_cast<QWidget*>(m_ui->c1132),
          static_cast<QWidget*>(m_ui->c1049), static_cast<QWidget*>(m_ui->c1134),
          static_cast<QWidget*>(m_ui->c1121), static_cast<QWidget*>(m_ui->c1122),
          static_cast<QWidget*>(m_ui->c1367), static_cast<QWidget*>(m_ui->c1368)})
        w->setVisible(!hidden);
    if (hidden)
        ShowShapeEdits(false);
}

void CDlgPgRFPolygon::OnEditMedium2()
{
    EditMedium(Layer().m_medium2, QStringLiteral("Medium 2 Index Editor"));
    ShowMediumDescription(Layer().m_medium2, m_ui->c1128);
}

}  // namespace stack
