#include "stack/pages/DlgPgFill2D.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "board/files/ActiveFile.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "platform/FilePicker.h"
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
    m_ui->c1250->hide();
    connect(m_ui->c1249, &QPushButton::clicked, this, &CDlgPgFill2D::OnBrowse);
    connect(m_ui->c1251, &QPushButton::clicked, this, &CDlgPgFill2D::OnNotepad);
}

CDlgPgFill2D::~CDlgPgFill2D() = default;

void CDlgPgFill2D::OnSetActive()
{
    m_ui->c1248->setText(Layer().m_pathFill2DFile);
    UpdatePreview();
}

void CDlgPgFill2D::OnKillActive()
{
    Layer().m_pathFill2DFile = m_ui->c1248->text();
}

void CDlgPgFill2D::OnBrowse()
{
    platform::FilePickerRequest r;
    r.owner = this;
    r.caption = QStringLiteral("2D Fill File Selection");
    r.filter = QStringLiteral("Sequence Files (*.f2d)");
    r.defaultSuffix = QStringLiteral("f2d");
    r.fileName = m_ui->c1248->text();
    r.directory = StackPickerFolder(Context());
    const QString path = platform::FilePicker().openFile(r);
    if (!path.isEmpty() && board::AcceptControlFilePath(path))
        m_ui->c1248->setText(path);
    UpdatePreview();
}

void CDlgPgFill2D::OnNotepad()
{
    const QString path = m_ui->c1248->text();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    platform::OpenInTextEditor(path, true);
    UpdatePreview();
}

void CDlgPgFill2D::UpdatePreview()
{
    DrawPreview(m_ui->c1384, [this] { Draw(); });
}

void CDlgPgFill2D::Draw()
{
    Fill2DPicture picture;
    ReadFill2DFile(m_ui->c1248->text(), picture);
    m_preview = geometry::PreviewItems();
    for (const Fill2DItem& item : picture.items)
        m_preview.Add(item.x1, item.y1, item.x2, item.y2, Fill2DColor(item.value));
    ShowPreview(m_ui->c1384, this, m_preview, kFillPreviewFlags,
                QStringLiteral("Layer Fill2D (y vs. x)"));
    if (!picture.problem.isEmpty())
        model::ShowError(picture.problem);
}

}  // namespace stack
