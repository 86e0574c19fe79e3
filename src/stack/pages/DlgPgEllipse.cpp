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
const platform::Field<L> kFields[] = {
    platform::NumberField("c1179", &L::m_flCDx1).Range(0, 1),
    platform::NumberField("c1136", &L::m_flCDy1).Range(0, 1),
    platform::NumberField("c1135", &L::m_flSx1).Range(-0.5, 0.5),
    platform::NumberField("c1140", &L::m_flSy1).Range(-0.5, 0.5),
    platform::NumberField("c1142", &L::m_flPower1).Range(0.0001, 500),
    platform::NumberField("c1143", &L::m_flAngle1).Range(-90, 90),
    platform::NumberField("c1180", &L::m_flCDx2).Range(0, 1),
    platform::NumberField("c1137", &L::m_flCDy2).Range(0, 1),
    platform::NumberField("c1138", &L::m_flSx2).Range(-0.5, 0.5),
    platform::NumberField("c1141", &L::m_flSy2).Range(-0.5, 0.5),
    platform::NumberField("c1146", &L::m_flPower2).Range(0.0001, 500),
    platform::NumberField("c1147", &L::m_flAngle2).Range(-90, 90),
    platform::CheckField("c1233", &L::m_bOrthogonal),
    platform::CheckField("c1253", &L::m_bSecondEllipse),
    platform::CheckField("c1246", &L::m_bSameIndex2),
};

constexpr platform::COLORREF kRed = 0x0000FF;
constexpr platform::COLORREF kCyan = 0xFFFF00;
constexpr platform::COLORREF kWhite = 0xFFFFFF;
constexpr unsigned kPreviewFlags =
    DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES | DGF_FILL_LAST;

}  // namespace

CDlgPgEllipse::CDlgPgEllipse(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgEllipse>())
{
    m_ui->setupUi(this);
    FillResolutionList(m_ui->c1235);

    const struct {
        QWidget* control;
        const char* tip;
    } tips[] = {
        {m_ui->c1136, "Relative Diameter of the inferior ellipse in y"},
        {m_ui->c1179, "Relative Diameter of the inferior ellipse in x"},
        {m_ui->c1140, "Relative Shift of the inferior ellipse in y"},
        {m_ui->c1135, "Relative Shift of the inferior ellipse in x"},
        {m_ui->c1142, "Power of the inferior ellipse"},
        {m_ui->c1143, "Rotation Angle of the inferior ellipse"},
        {m_ui->c1137, "Relative Diameter of the superior ellipse in y"},
        {m_ui->c1180, "Relative Diameter of the superior ellipse in x"},
        {m_ui->c1141, "Relative Shift of the superior ellipse in y"},
        {m_ui->c1138, "Relative Shift of the superior ellipse in x"},
        {m_ui->c1146, "Power of the superior ellipse"},
        {m_ui->c1147, "Rotation Angle of the superior ellipse"},
        {m_ui->c1233, "Check this if you want an orthogonal ellipse (in real world), otherwise "
                      "the ellipse will be distorted with the non-orthogonal system"},
    };
    for (const auto& t : tips)
        t.control->setToolTip(QString::fromLatin1(t.tip));

    for (QLineEdit* edit : {m_ui->c1179, m_ui->c1136, m_ui->c1135, m_ui->c1140, m_ui->c1142,
                            m_ui->c1143, m_ui->c1180, m_ui->c1137, m_ui->c1138, m_ui->c1141,
                            m_ui->c1146, m_ui->c1147})
        connect(edit, &QLineEdit::textChanged, this, &CDlgPgEllipse::UpdatePreview);
    connect(m_ui->c1235, qOverload<int>(&QComboBox::activated), this,
            &CDlgPgEllipse::OnResolutionChange);
    connect(m_ui->c1253, &QCheckBox::clicked, this, &CDlgPgEllipse::OnSecondEllipse);
    connect(m_ui->c1246, &QCheckBox::clicked, this, &CDlgPgEllipse::OnSameIndex);
    connect(m_ui->c1129, &QPushButton::clicked, this, &CDlgPgEllipse::OnEditMedium2);
    connect(m_ui->c1130, &QPushButton::clicked, this, &CDlgPgEllipse::OnEditMedium3);
}

CDlgPgEllipse::~CDlgPgEllipse() = default;

void CDlgPgEllipse::OnInitPage()
{
    DeclareFields(kFields, Layer());
    ShowMedia();
    m_ui->c1253->setChecked(Layer().m_bSecondEllipse == TRUE);
    m_ui->c1246->setChecked(Layer().m_bSameIndex2 == TRUE);
    ShowMediumControls();
}

void CDlgPgEllipse::OnSetActive()
{
    // Loading the edits would redraw at each text; the picture is drawn once, at the end.
    m_bLoading = true;
    m_ui->c1235->setCurrentIndex(std::clamp(Layer().m_iResolution, 0,
                                            geometry::kResolutionItems - 1));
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
    EditMedium(this, Context(), Layer().m_medium2, QStringLiteral("Medium 2 (Ellipse) Index Editor"));
    ShowMedia();
    UpdatePreview();
}

void CDlgPgEllipse::OnEditMedium3()
{
    EditMedium(this, Context(),
               Layer().m_medium3, QStringLiteral("Medium 3 (Ellipse 2) Index Editor"));
    ShowMedia();
    UpdatePreview();
}

void CDlgPgEllipse::UpdatePreview()
{
    if (!Context().layer || m_bLoading)
        return;
    auto value = [](const QLineEdit* e) { return PreviewNumber(e->text()); };
    // The texts as typed; a text that holds no number counts as 0 (no area).
    const geometry::SuperEllipse e1{value(m_ui->c1179), value(m_ui->c1136), value(m_ui->c1135),
                                    value(m_ui->c1140), value(m_ui->c1143), value(m_ui->c1142)};
    const geometry::SuperEllipse e2{value(m_ui->c1180), value(m_ui->c1137), value(m_ui->c1138),
                                    value(m_ui->c1141), value(m_ui->c1147), value(m_ui->c1146)};
    const int n = geometry::ResolutionSide(m_ui->c1235->currentIndex());
    geometry::RasterizeEllipses(m_ui->c1253->isChecked(), e1, e2, n, m_raster);

    const CLayerData& layer = Layer();
    const platform::COLORREF c1 = MaterialColor(Context(), layer.m_medium2.m_strMaterialID, kRed);
    const platform::COLORREF c2 =
        m_ui->c1246->isChecked() ? c1 : MaterialColor(Context(), layer.m_medium3.m_strMaterialID, kCyan);
    std::optional<platform::COLORREF> background;
    if (!layer.m_medium1.m_strMaterialID.isEmpty())
        background = MaterialColor(Context(), layer.m_medium1.m_strMaterialID, kWhite);
    m_preview = geometry::RasterPreview(m_raster, n, {std::nullopt, background, c1, c2});
    ShowPreview(m_ui->c1182, this, m_preview, kPreviewFlags, QStringLiteral("Layer (y vs. x)"));
}

}  // namespace stack
