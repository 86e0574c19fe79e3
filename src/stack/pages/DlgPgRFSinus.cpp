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
    platform::NumberField("c1140", &V::x0).Range(0.0, 1.0),
    platform::NumberField("c1280", &V::amplitude),
    platform::NumberField("c1179", &V::x1).Range(0.0, 1.0),
    platform::NumberField("c1290", &V::hr).Range(0.0, 1.0),
};

}  // namespace

CDlgPgRFSinus::CDlgPgRFSinus(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgRFSinus>())
{
    m_ui->setupUi(this);
    DeclareFields(kFields, m_values);
    for (QLineEdit* edit : {m_ui->c1140, m_ui->c1280, m_ui->c1179, m_ui->c1290})
        connect(edit, &QLineEdit::textEdited, this, [this] { UpdatePreview(); });
    connect(m_ui->c1129, &QPushButton::clicked, this, [this] { OnEditMedium2(); });
}

CDlgPgRFSinus::~CDlgPgRFSinus() = default;

void CDlgPgRFSinus::OnInitPage()
{
    QString description;
    Layer().m_medium2.GetDescription(description);
    m_ui->c1128->setText(description);
    // In C-method stacks the page carries the amplitude and the second harmonic's shift;
    // medium 2 is the next layer's medium there. Elsewhere the layer dialog's thickness is
    // the amplitude.
    const bool cMethod = Context().CMethod();
    for (QWidget* w : {static_cast<QWidget*>(m_ui->c1280), static_cast<QWidget*>(m_ui->c1287),
                       static_cast<QWidget*>(m_ui->c1288), static_cast<QWidget*>(m_ui->c1179),
                       static_cast<QWidget*>(m_ui->c1289)})
        w->setVisible(cMethod);
    m_ui->c1278->setVisible(!cMethod);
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
    const float x0 = std::clamp(number(m_ui->c1140, m_values.x0), 0.0f, 1.0f);
    const float x1 = std::clamp(number(m_ui->c1179, m_values.x1), 0.0f, 1.0f);
    const float hr = number(m_ui->c1290, m_values.hr);
    const float amplitude = number(m_ui->c1280, m_values.amplitude);

    const std::vector<float> points = geometry::SinePreview(x0, x1, hr, amplitude);
    const unsigned count = geometry::kSinePreviewPoints;
    CDiagramData d;
    m_ui->c1146->GetData(&d);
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
    m_ui->c1146->SetData(&d, this);
    m_ui->c1146->update();
}

void CDlgPgRFSinus::OnEditMedium2()
{
    EditMedium(Layer().m_medium2, QStringLiteral("Medium 2 Index Editor"));
    QString description;
    Layer().m_medium2.GetDescription(description);
    m_ui->c1128->setText(description);
}

}  // namespace stack
