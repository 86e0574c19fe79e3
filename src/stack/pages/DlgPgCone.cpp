/*
 * Drives the Cone_3D page. Two field tables over the working record, the shared ellipse rows and
 * the cone's own fields, move the texts, while the page handles the resolution list, the shown
 * slice and the preview itself. A loading flag is raised whenever the page fills its controls, so
 * the combo handler and the redraws do nothing midway; the preview is drawn once afterwards. The
 * two spins only report a step of +1 or -1, which the page applies to the shown slice or to the
 * slice count within their bounds.
 */
#include "stack/pages/DlgPgCone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "board/files/ActiveFile.h"
#include "model/LayerData.h"
#include "platform/FieldExchange.h"
#include "platform/NumberText.h"
#include "stack/pages/PageFiles.h"
#include "stack/pages/PagePreview.h"
#include "stack/pages/PageSupport.h"
#include "ui_DlgPgCone.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

// These bounds are shared by the field's range check and by the slice spin, so both keep the count
// between 2 and 20.
constexpr int kMinSlices = 2;
constexpr int kMaxSlices = 20;

using L = CLayerData;
// The ranges apply on OK and when an edit is left: a power of 0.05 or 150, or a slice count of 1
// or 21, is refused.
const platform::Field<L> kConeFields[] = {
    platform::NumberField("verticalPowerEdit", &L::m_flPowerVertical).Range(0.1, 100),
    platform::IntField("numberSlicesEdit", &L::m_iSlices).Range(kMinSlices, kMaxSlices),
    platform::TextField("slicingFileEdit", &L::m_pathSequenceFile),
    platform::CheckField("orthogonalCheck", &L::m_bOrthogonal),
};

}  // namespace

CDlgPgCone::CDlgPgCone(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgCone>())
{
    m_ui->setupUi(this);
    FillResolutionList(m_ui->previewResolutionCombo);
    KeepSquareCells(m_ui->crossSectionPreviewChart);
    // The spin buttons only report clicks; the page keeps the numbers.
    for (CUpDown* spin : {m_ui->changeShownSliceSpin, m_ui->changeNumberSlicesSpin}) {
        spin->SetRange(-1, 1);
        spin->SetPos(0);
    }
    m_ui->changeShownSliceSpin->NameArrows(QStringLiteral("Show the slice above"),
                            QStringLiteral("Show the slice below"));
    m_ui->changeNumberSlicesSpin->NameArrows(QStringLiteral("One slice more"), QStringLiteral("One slice less"));

    SetEllipseTips(*this, QStringLiteral("bottom"), QStringLiteral("top"));
    m_ui->orthogonalCheck->setToolTip(QStringLiteral(
        "Check this if you want an orthogonal Cone (in real world), otherwise the Cone will be "
        "distorted with the non-orthogonal system"));
    m_ui->verticalPowerEdit->setToolTip(QStringLiteral(
        "Power of the cone in vertical direction, for linear interpolation choose 1"));
    m_ui->numberSlicesEdit->setToolTip(QStringLiteral("Total number of slices (vertical discretization)"));
    // "Power vertical" and "# of Slices" do not redraw by themselves.
    RedrawOnEllipseEdits(*this, [this] { UpdatePreview(); });
    // Any change of the choice (mouse, keyboard, assistive technology), not the page's own
    // loading of the record.
    connect(m_ui->previewResolutionCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bLoading)
            OnResolutionChange();
    });
    connect(m_ui->changeShownSliceSpin, &CUpDown::DeltaPos, this,
            [this](int, int delta) { OnShownSliceSpin(delta); });
    connect(m_ui->changeNumberSlicesSpin, &CUpDown::DeltaPos, this, [this](int, int delta) { OnSlicesSpin(delta); });
    connect(m_ui->editMedium2Button, &QPushButton::clicked, this, &CDlgPgCone::OnEditMedium2);
    connect(m_ui->chooseSlicingFileButton, &QPushButton::clicked, this, &CDlgPgCone::OnBrowseSlicingFile);
}

CDlgPgCone::~CDlgPgCone() = default;

void CDlgPgCone::OnInitPage()
{
    // Both tables work over the record itself, so storing writes straight into the dialog's
    // working record.
    DeclareFields(EllipseRowFields(), Layer());
    DeclareFields(kConeFields, Layer());
    ShowMedium();
}

void CDlgPgCone::ShowMedium()
{
    ShowMediumDescription(Layer().m_medium2, m_ui->medium2IndexLabel, m_ui->medium2MaterialLabel);
}

void CDlgPgCone::OnSetActive()
{
    m_bLoading = true;
    // The stored index is clamped into the list: a record value below 0 shows the first item, and
    // one past the end shows the last.
    m_ui->previewResolutionCombo->setCurrentIndex(
        std::clamp(Layer().m_iResolution, 0, geometry::kResolutionItems - 1));
    ShowDeclaredFields();
    m_bLoading = false;
    // Drawn once here, after the flag is lowered, because UpdatePreview does nothing while the
    // flag is raised.
    UpdatePreview();
}

void CDlgPgCone::OnKillActive()
{
    StoreDeclaredFields();
    // The resolution is written by hand because no field table covers it.
    Layer().m_iResolution = m_ui->previewResolutionCombo->currentIndex();
}

bool CDlgPgCone::ValidatePage()
{
    if (!CheckDeclaredFields())
        return false;
    // The name goes into the sequence file's writer and the stack file's line.
    return board::AcceptControlFilePath(m_ui->slicingFileEdit->text());
}

int CDlgPgCone::SlicesTyped() const
{
    // The record's count is the starting value handed to ParseWholeInt, and the typed text is used
    // without the 2 to 20 range.
    int slices = Layer().m_iSlices;
    platform::ParseWholeInt(m_ui->numberSlicesEdit->text(), &slices);
    return slices;
}

void CDlgPgCone::OnShownSliceSpin(int delta)
{
    // The shown slice runs from 0 to slices + 1. With 5 slices, 0 is the bottom, 1 to 5 are the
    // slices and 6 is the top, and a step up at 6 does nothing.
    if (delta > 0) {
        if (m_iShownSlice < SlicesTyped() + 1)
            ++m_iShownSlice;
    } else if (m_iShownSlice > 0) {
        --m_iShownSlice;
    }
    UpdatePreview();
}

void CDlgPgCone::OnSlicesSpin(int delta)
{
    // The typed texts are stored first, so the step starts from the count as typed and the other
    // typed values survive the reload below.
    StoreDeclaredFields();
    int& slices = Layer().m_iSlices;
    if (delta > 0) {
        // At 20 a step up, and at 2 a step down, leaves the count as it is.
        if (slices < kMaxSlices)
            ++slices;
    } else if (slices > kMinSlices) {
        --slices;
    }
    // The reload puts the new count into its field; the raised flag keeps UpdatePreview from
    // drawing while the texts are set.
    m_bLoading = true;
    ShowDeclaredFields();
    m_bLoading = false;
}

void CDlgPgCone::OnResolutionChange()
{
    // Storing first keeps the typed values in the record along with the new resolution.
    StoreDeclaredFields();
    Layer().m_iResolution = m_ui->previewResolutionCombo->currentIndex();
    UpdatePreview();
}

void CDlgPgCone::OnEditMedium2()
{
    // The description and the preview are refreshed whether or not the editor reports a change.
    EditMedium(Layer().m_medium2, QStringLiteral("Medium 2 (Cone) Index Editor"));
    ShowMedium();
    UpdatePreview();
}

void CDlgPgCone::OnBrowseSlicingFile()
{
    // The slices are written when the dialog is confirmed, so the file may not exist yet.
    const QString path = board::PickFile(
        StackFilePick(this, Context(), QStringLiteral("Slicing-File Selection"),
                      QStringLiteral("Slicing files (*.seq)"), m_ui->slicingFileEdit->text())
            .MayBeNew(QStringLiteral("seq")));
    // An empty path, as when the picker is closed, leaves the field's text as it was.
    if (path.isEmpty())
        return;
    m_ui->slicingFileEdit->setText(path);
}

void CDlgPgCone::UpdatePreview()
{
    // Before the dialog has set the context there is no record to draw from.
    if (!Context().layer || m_bLoading)
        return;
    DrawPreview(m_ui->crossSectionPreviewChart, [this] { Draw(); });
}

void CDlgPgCone::Draw()
{
    geometry::Cone cone;
    // The preview reads the texts as typed, not the record, so it follows edits that have not been
    // stored yet.
    const auto [bottom, top] = TypedEllipses(*this);
    cone.bottom = bottom;
    cone.top = top;
    cone.verticalPower = PreviewNumber(m_ui->verticalPowerEdit->text());
    cone.slices = SlicesTyped();

    const int s = m_iShownSlice;
    // With 3 slices, s = 0 reads Bottom, s = 4 reads Top and s = 2 reads 2.
    m_ui->shownSliceLabel->setText(s == 0                 ? QStringLiteral("Bottom")
                         : s == cone.slices + 1 ? QStringLiteral("Top")
                                                : QString::number(s));
    const int n = geometry::ResolutionSide(m_ui->previewResolutionCombo->currentIndex());
    // Only the one cross-section at slice s is rasterized, on a grid whose side ResolutionSide
    // gives for the chosen item.
    geometry::RasterizeEllipse(geometry::ConeSliceEllipse(cone, s), n, m_raster);

    const CLayerData& layer = Layer();
    const std::optional<platform::COLORREF> background =
        BackgroundColor(Context(), layer.m_medium1);
    const platform::COLORREF cone2 =
        MaterialColor(Context(), layer.m_medium2.m_strMaterialID, kMedium2Default);
    // The first slot gets no colour, the second the medium-1 background, the third the cone's
    // medium-2 colour and the fourth none.
    m_preview =
        geometry::RasterPreview(m_raster, n, {std::nullopt, background, cone2, std::nullopt});
    QString title;
    if (m_preview.Count() == 0) {
        // Nothing to draw: the whole cell in white says so.
        title = QStringLiteral("Area = ZERO !");
        m_preview.Add(0.0f, 1.0f, 1.0f, 0.0f, kWhite);
    }
    ShowPreview(m_ui->crossSectionPreviewChart, this, m_preview, kRasterPreviewFlags, title);
}

}  // namespace stack
