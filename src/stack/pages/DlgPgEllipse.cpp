#include "stack/pages/DlgPgEllipse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "model/LayerData.h"
#include "platform/FieldExchange.h"
#include "stack/pages/PagePreview.h"
#include "ui_DlgPgEllipse.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

using L = CLayerData;
const platform::Field<L> kChecks[] = {
    platform::CheckField("c1233", &L::m_bOrthogonal),
    platform::CheckField("c1253", &L::m_bSecondEllipse),
    platform::CheckField("c1246", &L::m_bSameIndex2),
};

}  // namespace

CDlgPgEllipse::CDlgPgEllipse(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgEllipse>())
{
    m_ui->setupUi(this);
    FillResolutionList(m_ui->c1235);
    // Square raster cells: a circle in the cell is drawn round.
    m_ui->c1182->SetPlotAspect(1.0);

    SetEllipseTips(*this, QStringLiteral("inferior"), QStringLiteral("superior"));
    m_ui->c1233->setToolTip(QStringLiteral(
        "Check this if you want an orthogonal ellipse (in real world), otherwise the ellipse "
        "will be distorted with the non-orthogonal system"));
    RedrawOnEllipseEdits(*this, [this] { UpdatePreview(); });
    connect(m_ui->c1235, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bLoading)
            OnResolutionChange();
    });
    // Any change of state counts (mouse, keyboard, assistive technology), but not the page's
    // own loading of the record.
    connect(m_ui->c1253, &QCheckBox::toggled, this, [this] {
        if (!m_bLoading)
            OnSecondEllipse();
    });
    connect(m_ui->c1246, &QCheckBox::toggled, this, [this] {
        if (!m_bLoading)
            OnSameIndex();
    });
    connect(m_ui->c1129, &QPushButton::clicked, this, &CDlgPgEllipse::OnEditMedium2);
    connect(m_ui->c1130, &QPushButton::clicked, this, &CDlgPgEllipse::OnEditMedium3);
}

CDlgPgEllipse::~CDlgPgEllipse() = default;

void CDlgPgEllipse::OnInitPage()
{
    DeclareFields(EllipseRowFields(), Layer());
    DeclareFields(kChecks, Layer());
    ShowMedia();
    m_bLoading = true;
    m_ui->c1253->setChecked(Layer().m_bSecondEllipse == TRUE);
    m_ui->c1246->setChecked(Layer().m_bSameIndex2 == TRUE);
    m_bLoading = false;
    ShowMediumControls();
}

void CDlgPgEllipse::OnSetActive()
{
    // Loading the edits would redraw at each text; the picture is drawn once, at the end.
    m_bLoading = true;
    m_ui->c1235->setCurrentIndex(
        std::clamp(Layer().m_iResolution, 0, geometry::kResolutionItems - 1));
    ShowDeclaredFields();
    ShowMediumControls();
    m_bLoading = false;
    UpdatePreview();
}

void CDlgPgEllipse::OnKillActive()
{
    StoreDeclaredFields();
    Layer().m_iResolution = m_ui->c1235->currentIndex();
}

void CDlgPgEllipse::ShowMedia()
{
    m_ui->c1128->setText(Description(Layer().m_medium2));
    m_ui->c1131->setText(Description(Layer().m_medium3));
    m_ui->c1331->setText(Layer().m_medium2.m_strMaterialID);
    m_ui->c1332->setText(Layer().m_medium3.m_strMaterialID);
}

void CDlgPgEllipse::ShowMediumControls()
{
    const bool second = m_ui->c1253->isChecked();
    const bool ownMedium = second && !m_ui->c1246->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_ui->c1252), static_cast<QWidget*>(m_ui->c1131),
                       static_cast<QWidget*>(m_ui->c1130), static_cast<QWidget*>(m_ui->c1332)})
        w->setVisible(ownMedium);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->c1246), static_cast<QWidget*>(m_ui->c1180),
                       static_cast<QWidget*>(m_ui->c1137), static_cast<QWidget*>(m_ui->c1138),
                       static_cast<QWidget*>(m_ui->c1141), static_cast<QWidget*>(m_ui->c1146),
                       static_cast<QWidget*>(m_ui->c1147), static_cast<QWidget*>(m_ui->lblRow2)})
        w->setVisible(second);
}

void CDlgPgEllipse::OnResolutionChange()
{
    StoreDeclaredFields();
    Layer().m_iResolution = m_ui->c1235->currentIndex();
    UpdatePreview();
}

void CDlgPgEllipse::OnSecondEllipse()
{
    StoreDeclaredFields();
    ShowMediumControls();
    m_ui->c1332->setText(Layer().m_medium3.m_strMaterialID);
    UpdatePreview();
}

void CDlgPgEllipse::OnSameIndex()
{
    StoreDeclaredFields();
    ShowMediumControls();
    UpdatePreview();
}

void CDlgPgEllipse::OnEditMedium2()
{
    EditMedium(Layer().m_medium2,
               QStringLiteral("Medium 2 (Ellipse) Index Editor"));
    ShowMedia();
    UpdatePreview();
}

void CDlgPgEllipse::OnEditMedium3()
{
    EditMedium(Layer().m_medium3,
               QStringLiteral("Medium 3 (Ellipse 2) Index Editor"));
    ShowMedia();
    UpdatePreview();
}

void CDlgPgEllipse::UpdatePreview()
{
    if (!Context().layer || m_bLoading)
        return;
    DrawPreview(m_ui->c1182, [this] { Draw(); });
}

void CDlgPgEllipse::Draw()
{
    // The texts as typed; a text that holds no number counts as 0 (no area).
    const auto [e1, e2] = TypedEllipses(*this);
    const int n = geometry::ResolutionSide(m_ui->c1235->currentIndex());
    geometry::RasterizeEllipses(m_ui->c1253->isChecked(), e1, e2, n, m_raster);

    const CLayerData& layer = Layer();
    const platform::COLORREF c1 =
        MaterialColor(Context(), layer.m_medium2.m_strMaterialID, kMedium2Default);
    const platform::COLORREF c2 =
        m_ui->c1246->isChecked()
            ? c1
            : MaterialColor(Context(), layer.m_medium3.m_strMaterialID, kMedium3Default);
    const std::optional<platform::COLORREF> background =
        BackgroundColor(Context(), layer.m_medium1);
    m_preview = geometry::RasterPreview(m_raster, n, {std::nullopt, background, c1, c2});
    ShowPreview(m_ui->c1182, this, m_preview, kRasterPreviewFlags,
                QStringLiteral("Layer (y vs. x)"));
}

}  // namespace stack
