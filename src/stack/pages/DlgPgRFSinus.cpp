#include "stack/pages/DlgPgRFSinus.h"

#include <algorithm>

#include "model/LayerData.h"
#include "platform/NumberText.h"
#include "geometry/ProfileShapes.h"
#include "stack/pages/PageSupport.h"
#include "ui_DlgPgRFSinus.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

using V = CDlgPgRFSinus::Values;
const platform::Field<V> kFields[] = {
    platform::NumberField("x0Edit", &V::x0).Range(0.0, 1.0),
    platform::NumberField("amplitudeEdit", &V::amplitude),
    platform::NumberField("x1Edit", &V::x1).Range(0.0, 1.0),
    platform::NumberField("hrEdit", &V::hr).Range(0.0, 1.0),
};

}  // namespace

CDlgPgRFSinus::CDlgPgRFSinus(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgRFSinus>())
{
    m_ui->setupUi(this);
    DeclareFields(kFields, m_values);
    for (QLineEdit* edit : {m_ui->x0Edit, m_ui->amplitudeEdit, m_ui->x1Edit, m_ui->hrEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { UpdatePreview(); });
    connect(m_ui->editMedium2Button, &QPushButton::clicked, this, [this] { OnEditMedium2(); });
}

CDlgPgRFSinus::~CDlgPgRFSinus() = default;

void CDlgPgRFSinus::OnInitPage()
{
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel);
    // In C-method stacks the page carries the amplitude and the second harmonic's shift;
    // medium 2 is the next layer's medium there. Elsewhere the layer dialog's thickness is
    // the amplitude.
    const bool cMethod = Context().CMethod();
    for (QWidget* w : {static_cast<QWidget*>(m_ui->amplitudeEdit), static_cast<QWidget*>(m_ui->amplitudeLabel),
                       static_cast<QWidget*>(m_ui->amplitudeUnitLabel), static_cast<QWidget*>(m_ui->x1Edit),
                       static_cast<QWidget*>(m_ui->x1Label)})
        w->setVisible(cMethod);
    m_ui->medium2Group->setVisible(!cMethod);
}

void CDlgPgRFSinus::OnSetActive()
{
    m_values.x0 = Layer().m_flX0;
    m_values.amplitude = Layer().m_flThickness;
    ShowDeclaredFields();
    UpdatePreview();
}

void CDlgPgRFSinus::OnKillActive()
{
    StorePageFields(this, kFields, m_values);
    Layer().m_flX0 = m_values.x0;
    Layer().m_flThickness = m_values.amplitude;
}

bool CDlgPgRFSinus::ValidatePage()
{
    return CheckDeclaredFields();
}

void CDlgPgRFSinus::UpdatePreview()
{
    // The preview reads the texts as they stand and never complains: X0 and X1 are held to
    // one period, HR and the amplitude drawn as typed. A text that does not convert keeps
    // the last value.
    auto number = [](const QLineEdit* edit, float fallback) {
        double v = 0.0;
        return platform::ScanDouble(edit->text(), &v) ? static_cast<float>(v) : fallback;
    };
    const float x0 = std::clamp(number(m_ui->x0Edit, m_values.x0), 0.0f, 1.0f);
    const float x1 = std::clamp(number(m_ui->x1Edit, m_values.x1), 0.0f, 1.0f);
    const float hr = number(m_ui->hrEdit, m_values.hr);
    const float amplitude = number(m_ui->amplitudeEdit, m_values.amplitude);

    const std::vector<float> points = geometry::SinePreview(x0, x1, hr, amplitude);
    const unsigned count = geometry::kSinePreviewPoints;
    CDiagramData d;
    m_ui->layerPreviewChart->GetData(&d);
    d.dwFlags = DGF_VALID | DGF_XY_PAIRS | DGF_Y_FROM_DATA | DGF_X_GRID | DGF_Y_GRID | DGF_ALL_X;
    d.bFooter = 0;
    d.nItems = 1;
    d.pnPoints = &count;
    d.pData = points.data();
    d.pColors = nullptr;
    d.flYmin = -1.0f;
    d.flYmax = 1.0f;
    d.bTickLabels = 1;
    d.pszTitle = QStringLiteral("Layer (z versus x)");
    m_ui->layerPreviewChart->SetData(&d, this);
    m_ui->layerPreviewChart->update();
}

void CDlgPgRFSinus::OnEditMedium2()
{
    EditMedium(Layer().m_medium2, QStringLiteral("Medium 2 Index Editor"));
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel);
}

}  // namespace stack
