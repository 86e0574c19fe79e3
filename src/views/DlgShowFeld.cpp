#include "views/DlgShowFeld.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "board/output/OutputControl.h"
#include "platform/FieldExchange.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "ui_DlgShowFeld.h"
#include "views/DgmCtrl.h"

namespace {

// The height first: a height that is no number stops the take before the choices.
using F = CDlgShowFeld;
const char* const kQuantityRadios[] = {"intensityRadio", "realRadio", "imagRadio", "phaseRadio"};
const char* const kComponentRadios[] = {"exRadio", "eyRadio", "ezRadio"};
const char* const kPlaneRadios[] = {"zxPlaneRadio", "zyPlaneRadio"};
const platform::Field<F> kFields[] = {
    platform::NumberField("heightEdit", &F::m_flHeight),
    platform::RadioField(kQuantityRadios, &F::m_nQuantity),
    platform::RadioField(kComponentRadios, &F::m_nComponent),
    platform::RadioField(kPlaneRadios, &F::m_nPlane),
    platform::TextField("nearFieldFileEdit", &F::m_strMatrixFile),
    platform::TextField("projectFileEdit", &F::m_strProjectFile),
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
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->chooseNearFieldFileButton, &QPushButton::clicked, this, &CDlgShowFeld::OnBrowseNearField);
    connect(m_ui->chooseProjectFileButton, &QPushButton::clicked, this, &CDlgShowFeld::OnBrowseProject);
    connect(m_ui->refreshButton, &QPushButton::clicked, this, &CDlgShowFeld::OnRefresh);
    for (QRadioButton* r : {m_ui->intensityRadio, m_ui->realRadio, m_ui->imagRadio, m_ui->phaseRadio, m_ui->exRadio,
                            m_ui->eyRadio, m_ui->ezRadio, m_ui->zxPlaneRadio, m_ui->zyPlaneRadio})
        connect(r, &QRadioButton::toggled, this, [this](bool checked) {
            // The choice made, by a click, a key or assistive technology; not the dialog's
            // own showing of its values.
            if (checked && !m_bExchanging)
                OnChoice();
        });
    m_ui->okButton->setDefault(true);
    OnInitDialog();
}

CDlgShowFeld::~CDlgShowFeld() = default;

CDgmCtrl* CDlgShowFeld::Chart() const
{
    return m_ui->nearFieldPlotChart;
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
    const QScopedValueRollback<bool> exchanging(m_bExchanging, true);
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
                                  QStringLiteral("Nearfield Files (*)"), m_ui->nearFieldFileEdit->text());
    if (path.isEmpty())
        return;
    m_strMatrixFile = path;
    m_ui->nearFieldFileEdit->setText(path);
}

void CDlgShowFeld::OnBrowseProject()
{
    // A project file is no matrix file: it goes into its own box and is not read as one.
    const QString path = PickFile(QStringLiteral("Talven Project File Selection"),
                                  QStringLiteral("Talven Project Files (*.tpr)"),
                                  m_ui->projectFileEdit->text());
    if (path.isEmpty())
        return;
    m_strProjectFile = path;
    m_ui->projectFileEdit->setText(path);
}

int OpenNearField(const board::BoardContext& context)
{
    CDlgShowFeld dlg(context, context.owner);
    return dlg.exec();
}
