/*
 * Drives the ellipse page. The shared ellipse rows and three check boxes are declared over the
 * working record, and the second-ellipse and same-index checks decide which row-2 and medium-3
 * controls are visible. A loading flag is raised while the page fills its controls, so the
 * resolution combo and the two checks trigger no store or redraw then. The preview is drawn once
 * afterwards, from the texts as typed. Each change of a check, the resolution or a medium stores
 * the typed fields, refreshes the controls that depend on it and redraws.
 */
#include "stack/pages/DlgPgEllipse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "model/LayerData.h"
#include "platform/FieldExchange.h"
#include "stack/pages/PagePreview.h"
#include "stack/pages/PageSupport.h"
#include "ui_DlgPgEllipse.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

using L = CLayerData;
// The check states go through a field table like the texts, so storing writes them into the record
// as well.
const platform::Field<L> kChecks[] = {
    platform::CheckField("orthogonalCheck", &L::m_bOrthogonal),
    platform::CheckField("secondEllipseCheck", &L::m_bSecondEllipse),
    platform::CheckField("sameIndexEllipse2Check", &L::m_bSameIndex2),
};

}  // namespace

CDlgPgEllipse::CDlgPgEllipse(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgEllipse>())
{
    m_ui->setupUi(this);
    FillResolutionList(m_ui->previewResolutionCombo);
    KeepSquareCells(m_ui->unitCellPreviewChart);

    SetEllipseTips(*this, QStringLiteral("inferior"), QStringLiteral("superior"));
    m_ui->orthogonalCheck->setToolTip(QStringLiteral(
        "Check this if you want an orthogonal ellipse (in real world), otherwise the ellipse "
        "will be distorted with the non-orthogonal system"));
    RedrawOnEllipseEdits(*this, [this] { UpdatePreview(); });
    connect(m_ui->previewResolutionCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bLoading)
            OnResolutionChange();
    });
    // Any change of state counts (mouse, keyboard, assistive technology), but not the page's
    // own loading of the record.
    connect(m_ui->secondEllipseCheck, &QCheckBox::toggled, this, [this] {
        // The guard matters because OnInitPage and OnSetActive set these checks themselves.
        if (!m_bLoading)
            OnSecondEllipse();
    });
    connect(m_ui->sameIndexEllipse2Check, &QCheckBox::toggled, this, [this] {
        if (!m_bLoading)
            OnSameIndex();
    });
    connect(m_ui->editMedium2Button, &QPushButton::clicked, this, &CDlgPgEllipse::OnEditMedium2);
    connect(m_ui->editMedium3SecondEllipseButton, &QPushButton::clicked, this, &CDlgPgEllipse::OnEditMedium3);
}

CDlgPgEllipse::~CDlgPgEllipse() = default;

void CDlgPgEllipse::OnInitPage()
{
    DeclareFields(EllipseRowFields(), Layer());
    DeclareFields(kChecks, Layer());
    ShowMedia();
    m_bLoading = true;
    // Only a stored value equal to TRUE checks the box; any other value leaves it unchecked.
    m_ui->secondEllipseCheck->setChecked(Layer().m_bSecondEllipse == TRUE);
    m_ui->sameIndexEllipse2Check->setChecked(Layer().m_bSameIndex2 == TRUE);
    m_bLoading = false;
    // This runs after the checks are set, so the visible rows match the record before the page is
    // first shown.
    ShowMediumControls();
}

void CDlgPgEllipse::OnSetActive()
{
    // Loading the edits would redraw at each text; the picture is drawn once, at the end.
    m_bLoading = true;
    m_ui->previewResolutionCombo->setCurrentIndex(
        std::clamp(Layer().m_iResolution, 0, geometry::kResolutionItems - 1));
    ShowDeclaredFields();
    // This comes after the declared fields, because the check states they have just loaded decide
    // what is visible.
    ShowMediumControls();
    m_bLoading = false;
    UpdatePreview();
}

void CDlgPgEllipse::OnKillActive()
{
    StoreDeclaredFields();
    // The resolution lies outside the field tables and is written here by hand.
    Layer().m_iResolution = m_ui->previewResolutionCombo->currentIndex();
}

void CDlgPgEllipse::ShowMedia()
{
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel, m_ui->medium2MaterialLabel);
    ShowMediumDescription(Layer().m_medium3, m_ui->medium3IndexLabel, m_ui->medium3MaterialLabel);
}

void CDlgPgEllipse::ShowMediumControls()
{
    const bool second = m_ui->secondEllipseCheck->isChecked();
    // Medium 3 is shown only for a second ellipse with its own index: second checked and same
    // index unchecked shows it, and every other combination hides it.
    const bool ownMedium = second && !m_ui->sameIndexEllipse2Check->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_ui->medium3Group), static_cast<QWidget*>(m_ui->medium3IndexLabel),
                       static_cast<QWidget*>(m_ui->editMedium3SecondEllipseButton), static_cast<QWidget*>(m_ui->medium3MaterialLabel)})
        w->setVisible(ownMedium);
    // The second row and its same-index check follow the second-ellipse check alone.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->sameIndexEllipse2Check), static_cast<QWidget*>(m_ui->ellipse2DiameterXEdit),
                       static_cast<QWidget*>(m_ui->ellipse2DiameterYEdit), static_cast<QWidget*>(m_ui->ellipse2ShiftXEdit),
                       static_cast<QWidget*>(m_ui->ellipse2ShiftYEdit), static_cast<QWidget*>(m_ui->ellipse2PowerEdit),
                       static_cast<QWidget*>(m_ui->ellipse2AngleEdit), static_cast<QWidget*>(m_ui->lblRow2)})
        w->setVisible(second);
}

void CDlgPgEllipse::OnResolutionChange()
{
    StoreDeclaredFields();
    Layer().m_iResolution = m_ui->previewResolutionCombo->currentIndex();
    UpdatePreview();
}

void CDlgPgEllipse::OnSecondEllipse()
{
    // The store puts the typed texts and the new check state into the record before the controls
    // change.
    StoreDeclaredFields();
    ShowMediumControls();
    // The material label then shows the stored medium-3 material ID.
    m_ui->medium3MaterialLabel->setText(Layer().m_medium3.m_strMaterialID);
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
    // The descriptions and the preview are refreshed whatever the editor returns.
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
    DrawPreview(m_ui->unitCellPreviewChart, [this] { Draw(); });
}

void CDlgPgEllipse::Draw()
{
    // The texts as typed; a text that holds no number counts as 0 (no area).
    const auto [e1, e2] = TypedEllipses(*this);
    const int n = geometry::ResolutionSide(m_ui->previewResolutionCombo->currentIndex());
    // The check box as it stands, not the record, decides whether the second ellipse takes part.
    geometry::RasterizeEllipses(m_ui->secondEllipseCheck->isChecked(), e1, e2, n, m_raster);

    const CLayerData& layer = Layer();
    const platform::COLORREF c1 =
        MaterialColor(Context(), layer.m_medium2.m_strMaterialID, kMedium2Default);
    // With the same index checked, both ellipses take medium 2's colour and look alike in the
    // preview.
    const platform::COLORREF c2 =
        m_ui->sameIndexEllipse2Check->isChecked()
            ? c1
            : MaterialColor(Context(), layer.m_medium3.m_strMaterialID, kMedium3Default);
    const std::optional<platform::COLORREF> background =
        BackgroundColor(Context(), layer.m_medium1);
    // The first slot gets no colour, the second the medium-1 background, and the third and fourth
    // the colours of the two ellipses.
    m_preview = geometry::RasterPreview(m_raster, n, {std::nullopt, background, c1, c2});
    ShowPreview(m_ui->unitCellPreviewChart, this, m_preview, kRasterPreviewFlags,
                QStringLiteral("Layer (y vs. x)"));
}

}  // namespace stack
