/*
 * Supplies the layer-specific part of a polygon page on top of CPolygonPage: X0, the corrugation,
 * medium 2 and which controls a C-method stack shows. OnSetActive copies the record into m_values
 * and the point list, then shows them. OnKillActive writes them back, but only after at least one
 * activation. Corrugation and SetCorrugation use the page's own field in C-method stacks and the
 * layer dialog's thickness elsewhere.
 */
#include "stack/pages/DlgPgRFPolygon.h"

#include "model/LayerData.h"
#include "platform/NumberText.h"
#include "geometry/PageLists.h"
#include "stack/pages/PageSupport.h"
#include "ui_DlgPgRFPolygon.h"

namespace stack {

namespace {

using V = CDlgPgRFPolygon::Values;
// One table serves declaring, taking, showing and storing the fields. The ranges are checked when
// values are taken: X0 within -100 to 100 and both angles within 0 to 180.
const platform::Field<V> kFields[] = {
    platform::NumberField<V>("xEdit", &V::x),
    platform::NumberField<V>("zEdit", &V::z),
    platform::NumberField<V>("x0Edit", &V::x0).Range(-100.0, 100.0),
    platform::NumberField<V>("corrugationEdit", &V::corrugation),
    platform::NumberField<V>("leftAngleCdEdit", &V::left).Range(0.0, 180.0),
    platform::NumberField<V>("rightAngleSwaEdit", &V::right).Range(0.0, 180.0),
};

}  // namespace

CDlgPgRFPolygon::CDlgPgRFPolygon(QWidget* parent)
    : CPolygonPage(parent), m_ui(std::make_unique<Ui::DlgPgRFPolygon>())
{
    m_ui->setupUi(this);
    DeclareFields(kFields, m_values);
    SetUpPolygon(PolygonControlsOf(*m_ui), m_values);
    connect(m_ui->x0Edit, &QLineEdit::textEdited, this, [this] { OnChangeX0(); });
    connect(m_ui->editMedium2Button, &QPushButton::clicked, this, [this] { OnEditMedium2(); });
    // Any change of state, however made: the handler only shows what the state says.
    connect(m_ui->parallelPreviousCheck, &QCheckBox::toggled, this, [this] { OnParallel(); });
}

CDlgPgRFPolygon::~CDlgPgRFPolygon() = default;

void CDlgPgRFPolygon::OnInitPage()
{
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel);
    // In C-method stacks medium 2 is the next layer's, and the corrugation is the page's own;
    // elsewhere the layer dialog's thickness is the corrugation.
    const bool cMethod = Context().CMethod();
    // C-method stacks show the parallel box and the corrugation field, and hide X0 and medium 2.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->parallelPreviousCheck), static_cast<QWidget*>(m_ui->corrugationLabel),
                       static_cast<QWidget*>(m_ui->corrugationUnitLabel), static_cast<QWidget*>(m_ui->corrugationEdit)})
        w->setVisible(cMethod);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->x0Edit), static_cast<QWidget*>(m_ui->x0Label),
                       static_cast<QWidget*>(m_ui->medium2Group)})
        w->setVisible(!cMethod);
}

void CDlgPgRFPolygon::OnSetActive()
{
    // The record holds X0 as a fraction; the page shows it multiplied by Unit().
    m_values.x0 = float(Layer().m_flX0 * Unit());
    m_values.corrugation = Layer().m_flThickness;
    LoadPoints();
    ShowValues();
    UpdatePreview();
    // The first point is selected after loading. If the angle shape box is checked and
    // ShapeOffered accepts the rows, OnShapeCheck applies the shape again.
    SelectRow(0);
    UpdateShapeCheck();
    if (m_ui->shapeAnglesCheck->isChecked() && geometry::ShapeOffered(Rows()))
        OnShapeCheck();
    // From here on OnKillActive has values to store.
    m_bLoaded = true;
}

void CDlgPgRFPolygon::OnKillActive()
{
    if (!m_bLoaded)
        return;
    StorePageFields(this, kFields, m_values);
    // An X0 left as shown keeps every digit: a shift shown in µm and turned back into a
    // fraction of the period would not be the same number.
    if (m_values.x0 != float(Layer().m_flX0 * Unit()))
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
        // If the text does not parse, the last stored corrugation is returned.
        platform::ParseWholeDouble(m_ui->corrugationEdit->text(), &v);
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
    // Text that does not parse keeps the last X0.
    platform::ScanDouble(m_ui->x0Edit->text(), &x0);
    bool reset = false;
    // When ClampPolygonX0 reports a reset, the box is set to 0 to match.
    m_values.x0 = float(geometry::ClampPolygonX0(x0, Unit(), &reset));
    if (reset)
        m_ui->x0Edit->setText(platform::FormatGeneral(0.0, 6));
    UpdatePreview();
}

void CDlgPgRFPolygon::OnParallel()
{
    // Only hides: the parallel layer itself is a layer type of its own.
    const bool hidden = m_ui->parallelPreviousCheck->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_ui->polygonPointsList), static_cast<QWidget*>(m_ui->layerPreviewChart),
          static_cast<QWidget*>(m_ui->corrugationLabel), static_cast<QWidget*>(m_ui->corrugationUnitLabel),
          static_cast<QWidget*>(m_ui->xLabel), static_cast<QWidget*>(m_ui->zLabel),
          static_cast<QWidget*>(m_ui->lblPoints), static_cast<QWidget*>(m_ui->corrugationEdit),
          static_cast<QWidget*>(m_ui->zEdit), static_cast<QWidget*>(m_ui->xEdit),
          static_cast<QWidget*>(m_ui->insertButton), static_cast<QWidget*>(m_ui->replaceButton),
          static_cast<QWidget*>(m_ui->removeButton), static_cast<QWidget*>(m_ui->loadFileButton),
          static_cast<QWidget*>(m_ui->shapeAnglesCheck), static_cast<QWidget*>(m_ui->absoluteCheck)})
        w->setVisible(!hidden);
    // When hidden, the shape edits are hidden as well; unchecking the box does not show them again
    // here.
    if (hidden)
        ShowShapeEdits(false);
}

void CDlgPgRFPolygon::OnEditMedium2()
{
    EditMedium(Layer().m_medium2, QStringLiteral("Medium 2 Index Editor"));
    // The label is updated after the edit so that it describes the new medium.
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel);
}

}  // namespace stack
