/*
 * Shows the layer's raster-fill file name, keeps it in the layer record and draws the file's
 * rectangles in the preview chart. OnSetActive copies the name from the record into the edit and
 * redraws; OnKillActive writes the edit back, so the record changes only when the page is left.
 * Browsing and opening the file in the text editor both end in UpdatePreview, which runs Draw
 * through DrawPreview and so reads the file anew each time.
 */
#include "stack/pages/DlgPgFill2D.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "platform/Programs.h"
#include "stack/files/Fill2DFile.h"
#include "stack/pages/PageFiles.h"
#include "stack/pages/PagePreview.h"
#include "ui_DlgPgFill2D.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

// The last item of a raster-fill preview is only framed, as it has always been drawn.
constexpr unsigned kFillPreviewFlags = DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES;

}  // namespace

CDlgPgFill2D::CDlgPgFill2D(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgFill2D>())
{
    m_ui->setupUi(this);
    m_ui->editRasterFillButton->hide();
    KeepSquareCells(m_ui->rasterPreviewChart);
    connect(m_ui->chooseRasterFillFileButton, &QPushButton::clicked, this, &CDlgPgFill2D::OnBrowse);
    connect(m_ui->openRasterFillFileTextButton, &QPushButton::clicked, this, &CDlgPgFill2D::OnNotepad);
}

CDlgPgFill2D::~CDlgPgFill2D() = default;

void CDlgPgFill2D::OnSetActive()
{
    m_ui->rasterFillFileEdit->setText(Layer().m_pathFill2DFile);
    UpdatePreview();
}

void CDlgPgFill2D::OnKillActive()
{
    Layer().m_pathFill2DFile = m_ui->rasterFillFileEdit->text();
}

void CDlgPgFill2D::OnBrowse()
{
    const QString path = board::PickFile(
        StackFilePick(this, Context(), QStringLiteral("2D Fill File Selection"),
                      QStringLiteral("Sequence Files (*.f2d)"), m_ui->rasterFillFileEdit->text()));
    // A cancelled pick keeps the old name, but the preview is still redrawn.
    if (!path.isEmpty())
        m_ui->rasterFillFileEdit->setText(path);
    UpdatePreview();
}

void CDlgPgFill2D::OnNotepad()
{
    const QString path = m_ui->rasterFillFileEdit->text();
    // An empty name or one that names no regular file returns without opening anything or
    // redrawing.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    platform::OpenInTextEditor(path, true);
    // Redrawn afterwards so the chart reflects the file as it now stands on disk.
    UpdatePreview();
}

void CDlgPgFill2D::UpdatePreview()
{
    DrawPreview(m_ui->rasterPreviewChart, [this] { Draw(); });
}

void CDlgPgFill2D::Draw()
{
    Fill2DPicture picture;
    // The file is read into a fresh picture on each draw. Problems are collected in
    // picture.problem and shown only after the chart is drawn, so the rectangles read before a
    // failure still appear.
    ReadFill2DFile(m_ui->rasterFillFileEdit->text(), picture);
    // Reset so items from an earlier file do not remain; kept as a member so Preview() returns
    // what was drawn last.
    m_preview = geometry::PreviewItems();
    for (const Fill2DItem& item : picture.items)
        m_preview.Add(item.x1, item.y1, item.x2, item.y2, Fill2DColor(item.value));
    ShowPreview(m_ui->rasterPreviewChart, this, m_preview, kFillPreviewFlags,
                QStringLiteral("Layer Fill2D (y vs. x)"));
    if (!picture.problem.isEmpty())
        model::ShowError(picture.problem);
}

}  // namespace stack
