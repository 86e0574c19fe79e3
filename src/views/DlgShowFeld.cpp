#include "views/DlgShowFeld.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include "board/output/OutputControl.h"
#include "platform/FieldExchange.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "ui_DlgShowFeld.h"
#include "views/DgmCtrl.h"

namespace {

// The height first: a height that is no number stops the take before the choices.
using F = CDlgShowFeld;
const char* const kQuantityRadios[] = {"c1275", "c1276", "c1277", "c1278"};
const char* const kComponentRadios[] = {"c1381", "c1382", "c1383"};
const char* const kPlaneRadios[] = {"c1354", "c1355"};
const platform::Field<F> kFields[] = {
    platform::NumberField("c1352", &F::m_flHeight),
    platform::RadioField(kQuantityRadios, &F::m_nQuantity),
    platform::RadioField(kComponentRadios, &F::m_nComponent),
    platform::RadioField(kPlaneRadios, &F::m_nPlane),
    platform::TextField("c1338", &F::m_strMatrixFile),
    platform::TextField("c1339", &F::m_strProjectFile),
};

}  // namespace

QString FirstNamedMatrixFile(const QString& outputControlFile)
{
    // A line that holds no quoted text has no name to read: it is passed over like "0"
    // instead of sending an empty name to the reader.
    for (const QString& name : ReadOutCtrMatrixFiles(outputControlFile))
        if (name != QLatin1String("0") && !name.isEmpty())
            return name;
    return {};
}

CDlgShowFeld::CDlgShowFeld(const board::BoardContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_ui(std::make_unique<Ui::DlgShowFeld>())
{
    m_ui->setupUi(this);
    connect(m_ui->c1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->c1049, &QPushButton::clicked, this, &CDlgShowFeld::OnBrowseNearField);
    connect(m_ui->c1050, &QPushButton::clicked, this, &CDlgShowFeld::OnBrowseProject);
    connect(m_ui->c1357, &QPushButton::clicked, this, &CDlgShowFeld::OnRefresh);
    for (QRadioButton* r : {m_ui->c1275, m_ui->c1276, m_ui->c1277, m_ui->c1278, m_ui->c1381,
                            m_ui->c1382, m_ui->c1383, m_ui->c1354, m_ui->c1355})
        connect(r, &QRadioButton::clicked, this, &CDlgShowFeld::OnChoice);
    m_ui->c1->setDefault(true);
    OnInitDialog();
}

CDlgShowFeld::~CDlgShowFeld() = default;

CDgmCtrl* CDlgShowFeld::Chart() const
{
    return m_ui->c1351;
}

void CDlgShowFeld::OnInitDialog()
{
    m_nQuantity = 0;
    m_nPlane = 0;
    m_nComponent = 0;
    if (m_context.params)
        m_strMatrixFile = FirstNamedMatrixFile(m_context.Params().m_pathOutCtrFile);
    UpdateData(false);
    if (!m_strMatrixFile.isEmpty())
        m_initialRead = ReadMatrixFile();
}

bool CDlgShowFeld::UpdateData(bool save)
{
    return platform::ExchangeFields(this, kFields, *this, save);
}

MatrixColumn CDlgShowFeld::ReadMatrixFile()
{
    return ReadMatrixColumn(m_strMatrixFile);
}

void CDlgShowFeld::OnRefresh()
{
    // Reads the name the box shows, also when the user typed it there.
    if (UpdateData(true))
        ReadMatrixFile();
}

void CDlgShowFeld::OnChoice()
{
    UpdateData(true);
}

QString CDlgShowFeld::PickFile(const QString& caption, const QString& filter,
                               const QString& current)
{
    platform::FilePickerRequest request;
    request.owner = this;
    request.caption = caption;
    request.filter = filter;
    // Names in the output-control file are relative to the installation folder, where the
    // solvers run.
    if (current.isEmpty()) {
        request.directory = m_context.folders.install;
    } else {
        const QFileInfo info(current);
        request.directory = info.absolutePath();
        request.fileName = info.fileName();
    }
    return platform::FilePicker().openFile(request);
}

void CDlgShowFeld::OnBrowseNearField()
{
    const QString path = PickFile(QStringLiteral("NearField File Selection"),
                                  QStringLiteral("Nearfield Files (*)"), m_ui->c1338->text());
    if (path.isEmpty())
        return;
    m_strMatrixFile = path;
    m_ui->c1338->setText(path);
}

void CDlgShowFeld::OnBrowseProject()
{
    // A project file is no matrix file: it goes into its own box and is not read as one.
    const QString path = PickFile(QStringLiteral("Talven Project File Selection"),
                                  QStringLiteral("Talven Project Files (*.tpr)"),
                                  m_ui->c1339->text());
    if (path.isEmpty())
        return;
    m_strProjectFile = path;
    m_ui->c1339->setText(path);
}

int OpenNearField(const board::BoardContext& context)
{
    CDlgShowFeld dlg(context, context.owner);
    return dlg.exec();
}
