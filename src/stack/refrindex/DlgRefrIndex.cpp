#include "stack/refrindex/DlgRefrIndex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "board/files/ActiveFile.h"
#include "board/settings/PickerFolders.h"
#include "board/settings/RCWA_ColTab.h"
#include "board/window/Help.h"
#include "model/ColorLookup.h"
#include "model/MessageBox.h"
#include "model/NkFile.h"
#include "model/RefractionData.h"
#include "platform/FieldExchange.h"
#include "platform/MessageBox.h"
#include "platform/ModalGuard.h"
#include "platform/Programs.h"
#include "platform/WindowPlace.h"
#include "stack/refrindex/DataSetFile.h"
#include "ui_DlgRefrIndex.h"
#include "views/DgmCtrl.h"

namespace {

const QString kFolderKey = QStringLiteral("RefrIndexFiles");

using R = stack::RefrIndexValues;
const platform::Field<R> kFields[] = {
    platform::NumberField("realPartEdit", &R::n),
    platform::NumberField("imaginaryPartEdit", &R::k),
    platform::TextField("fileLocationEdit", &R::file),
    platform::NumberField("n1Edit", &R::coef1),
    platform::NumberField("n2Edit", &R::coef2),
    platform::NumberField("n3Edit", &R::coef3),
    platform::NumberField("n4Edit", &R::coef4),
    platform::NumberField("n5Edit", &R::coef5),
    platform::NumberField("n6Edit", &R::coef6),
    platform::TextField("materialIdEdit", &R::materialId),
    platform::NumberField("xminEdit", &R::xmin),
    platform::NumberField("xmaxEdit", &R::xmax),
    platform::CheckField("oneMinusNCheck", &R::deltaBeta),
};
constexpr unsigned kNkPlotFlags =
    DGF_VALID | DGF_XY_PAIRS | DGF_Y_FROM_DATA | DGF_X_GRID | DGF_Y_GRID | DGF_ALL_X;

// The window size of the first editor of a run; every later one starts from it.
QSize& InitialSize()
{
    static QSize size;
    return size;
}

void FileError(const char* text)
{
    model::ShowError(QString::fromLatin1(text));
}

}  // namespace

CDlgRefrIndex::CDlgRefrIndex(CRefractionData* data, QWidget* parent, const QString& title,
                             const stack::RefrIndexSetup& setup)
    : QDialog(parent), ui(std::make_unique<Ui::DlgRefrIndex>()), m_pData(data),
      m_setup(setup), m_values(stack::ValuesFromRecord(*data))
{
    ui->setupUi(this);
    // Only a change of the selection is one: the same type chosen again keeps the data-set
    // field as typed. Any change counts, by mouse, keyboard or assistive technology; the
    // dialog's own showing of the record is none. One made past a box above the dialog (the
    // question before a data set is overwritten) is given back: the handler beneath works on
    // the data sets of the type it began with.
    connect(ui->inputTypeCombo, &QComboBox::currentIndexChanged, this, [this](int type) {
        if (m_bShowing || type == m_values.type)
            return;
        if (platform::Covered(this))
            ui->inputTypeCombo->setCurrentIndex(m_values.type);
        else
            OnTypeChange();
    });
    connect(ui->selectNkFileButton, &QPushButton::clicked, this, &CDlgRefrIndex::OnPickNkFile);
    connect(ui->fileLocationEdit, &QLineEdit::editingFinished, this, &CDlgRefrIndex::OnNkFileEdited);
    connect(ui->notePadButton, &QPushButton::clicked, this, &CDlgRefrIndex::OnNotepad);
    connect(ui->showColorTableButton, &QPushButton::clicked, this, &CDlgRefrIndex::OnShowColorTable);
    connect(ui->helpButton, &QPushButton::clicked, this, &CDlgRefrIndex::OnHelp);
    connect(ui->dataSetCombo, qOverload<int>(&QComboBox::activated), this, &CDlgRefrIndex::OnSelectDataSet);
    connect(ui->saveDataSetButton, &QPushButton::clicked, this, &CDlgRefrIndex::OnSaveDataSet);
    connect(ui->deleteDataSetButton, &QPushButton::clicked, this, &CDlgRefrIndex::OnDeleteDataSet);
    connect(ui->materialIdEdit, &QLineEdit::textChanged, this, &CDlgRefrIndex::OnChangeMaterialID);
    connect(ui->colorCodeButton, &QPushButton::clicked, this, &CDlgRefrIndex::OnColorButton);
    for (QLineEdit* range : {ui->xminEdit, ui->xmaxEdit}) {
        connect(range, &QLineEdit::textChanged, this, [this] {
            if (!m_bShowing)
                PlotNk(false);
        });
    }
    // Any change of state, however made; the dialog's own showing of the record is none.
    connect(ui->oneMinusNCheck, &QCheckBox::toggled, this, [this] {
        if (!m_bShowing)
            PlotNk(false);
    });
    connect(ui->okButton, &QPushButton::clicked, this, &CDlgRefrIndex::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CDlgRefrIndex::reject);

    // A file input names its material in the n&k file's header.
    if (m_values.type == CRefractionData::riFile && !m_values.file.isEmpty())
        TakeMaterialFromNkFile(m_values.file);
    LookUpColor();

    ui->colorCodeButton->setToolTip(QStringLiteral("Select a color"));
    ui->inputTypeCombo->setToolTip(
        QStringLiteral("Select the type of refraction input - by value, file or dispersion formula"));
    ui->selectNkFileButton->setToolTip(QStringLiteral("Select a NK-File"));
    ui->showColorTableButton->setToolTip(
        QStringLiteral("Shows the Color Tab for Reference \n - all the contained ID's can be selected from"));
    ui->materialIdEdit->setToolTip(
        QStringLiteral("Select a color ID attached to the material \n Note it does not determine "
                       "the material properties but only the color for plotting"));

    ShowControlsByType();
    ShowValues();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Index Editor") : title);
    OnTypeChange();
    m_values.dataSet = m_pData->m_strDataSet;
    ui->dataSetCombo->setEditText(m_values.dataSet);
}

CDlgRefrIndex::~CDlgRefrIndex() = default;

CDgmCtrl* CDlgRefrIndex::Chart() const
{
    return ui->nkPlotChart;
}

bool CDlgRefrIndex::TakeValues(bool report)
{
    m_values.type = ui->inputTypeCombo->currentIndex();
    m_values.dataSet = ui->dataSetCombo->currentText();
    const auto refused = platform::TakeFields(
        this, kFields, m_values,
        report ? platform::TakeMode::StopAtFirst : platform::TakeMode::TakeAll);
    if (!refused)
        return true;
    if (report)
        platform::RefuseField(this, *refused, windowTitle());
    return false;
}

void CDlgRefrIndex::ShowValues()
{
    m_bShowing = true;
    ui->inputTypeCombo->setCurrentIndex(m_values.type);
    platform::ShowFields(this, kFields, m_values);
    ui->dataSetCombo->setEditText(m_values.dataSet);
    m_bShowing = false;
}

void CDlgRefrIndex::ShowControlsByType()
{
    const bool named = !m_values.file.isEmpty();
    const auto show = [this, named](const char* name) {
        // Every name the logic gives is one the form has: a typo must not pass unnoticed.
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        Q_ASSERT_X(w, "CDlgRefrIndex::ShowControlsByType", name);
        if (w)
            w->setVisible(stack::ShowsControl(m_values.type, named, QLatin1String(name)));
    };
    for (const char* name : stack::kTypeControls)
        show(name);
    for (int i = 0; i < 6; ++i) {
        show(stack::kCoefEdits[i]);
        show(stack::kCoefLabels[i]);
    }
}

void CDlgRefrIndex::OnTypeChange()
{
    TakeValues(true);
    ShowControlsByType();
    m_pDataSetFile.reset();

    if (!InitialSize().isValid())
        InitialSize() = size();
    // On a small screen the plot gets less room; the dialog stays on the screen.
    layout()->activate();
    if (m_values.type == CRefractionData::riFile) {
        platform::ResizeOnScreen(this, QSize(width(), InitialSize().height()));
        if (!m_values.file.isEmpty())
            PlotNk(true);
    } else {
        // Without the plot area the dialog ends below its buttons.
        platform::ResizeOnScreen(this, QSize(width(), 0));
    }

    if (CRefractionData::CoefficientCount(m_values.type) > 0) {
        m_pDataSetFile = std::make_unique<stack::CDataSetFile>(m_setup.nkDataDir, m_values.type);
        FillDataSetList();
    }
}

void CDlgRefrIndex::FillDataSetList()
{
    m_bShowing = true;
    ui->dataSetCombo->clear();
    if (m_pDataSetFile)
        ui->dataSetCombo->addItems(m_pDataSetFile->Names());
    m_bShowing = false;
}

void CDlgRefrIndex::OnPickNkFile()
{
    TakeValues(false);
    const QString path = board::PickFile(
        board::FilePick(this, QStringLiteral("Select Refraction Index File"),
                        QStringLiteral("NDATA Files (*.nk)"), m_values.file, kFolderKey,
                        m_setup.nkDataDir)
            .Remember()
            .Accept([this](const QString& chosen) { return AcceptNkFileName(chosen); }));
    if (!path.isEmpty()) {
        m_values.file = path;
        ShowValues();
        if (QFileInfo::exists(path)) {
            if (TakeMaterialFromNkFile(path))
                LookUpColor();
        } else {
            // The editor offers to create the file; the user picks it again afterwards.
            OpenInEditor(path);
            m_values.file.clear();
            m_values.materialId.clear();
            SetColor(0);
        }
        ShowValues();
        ShowControlsByType();
    }
    if (!m_values.file.isEmpty())
        PlotNk(true);
}

bool CDlgRefrIndex::TakeMaterialFromNkFile(const QString& path)
{
    NkTable header;
    if (!ReadNkFile(path, NkRead::Header, &header) ||
        !header.header.startsWith(QLatin1String("color:")))
        return false;
    m_values.materialId = NkMaterialId(header.header);
    return true;
}

void CDlgRefrIndex::OnNkFileEdited()
{
    // A path typed (relative ones lie in the installation folder) counts as soon as the field
    // is left, as a picked one does: its material, colour and curves follow it.
    const QString typed = ui->fileLocationEdit->text();
    if (typed == m_values.file)
        return;
    TakeValues(false);
    if (m_values.file.isEmpty() || !QFileInfo(m_values.file).isFile())
        return;
    if (TakeMaterialFromNkFile(m_values.file)) {
        LookUpColor();
        ShowValues();
    }
    PlotNk(true);
}

void CDlgRefrIndex::PlotNk(bool automaticRange)
{
    if (!automaticRange && !TakeValues(false))
        return;   // a range being typed: plot when it reads
    // An edited range (or "n/1-n") replots the file that the automatic plot has reported on
    // already: without a file there is nothing to replot, and nothing more to say at each key.
    if (!automaticRange && !QFileInfo(m_values.file).isFile())
        return;
    NkTable table;
    QString quiet;
    if (!ReadNkFile(m_values.file, NkRead::Table, &table, automaticRange ? nullptr : &quiet))
        return;
    m_curves = stack::MakeNkCurves(table, m_values.deltaBeta);
    if (automaticRange) {
        stack::NkRange(table, &m_values.xmin, &m_values.xmax);
        ShowValues();
    }
    CDiagramData d;
    ui->nkPlotChart->GetData(&d);
    d.dwFlags = kNkPlotFlags;
    d.flXmin = m_values.xmin;
    d.flXmax = m_values.xmax;
    d.bFooter = 1;
    d.pColors = stack::kNkColors;
    d.pnPoints = m_curves.points;
    d.nItems = 2;
    d.pData = m_curves.data.data();
    d.pszTitle = m_values.deltaBeta ? QStringLiteral("delta&beta vs. wavelength")
                                    : QStringLiteral("n&k vs. wavelength");
    ui->nkPlotChart->SetData(&d, this);
    ui->nkPlotChart->update();
}

void CDlgRefrIndex::OpenInEditor(const QString& path)
{
    // Nothing in the editor answers while the text editor runs. An editor that cannot be
    // started is reported by the opener itself.
    setEnabled(false);
    platform::OpenInTextEditor(path, true);
    setEnabled(true);
}

void CDlgRefrIndex::OnNotepad()
{
    TakeValues(false);
    OpenInEditor(m_values.file);
}

void CDlgRefrIndex::OnShowColorTable()
{
    OpenInEditor(m_setup.colorTable);
}

void CDlgRefrIndex::OnHelp()
{
    board::OpenHelp(board::kHelpRefrIndex, m_setup.installDir);
}

void CDlgRefrIndex::OnSelectDataSet(int index)
{
    TakeValues(true);
    if (!m_pDataSetFile || index < 0 || index >= m_pDataSetFile->Names().size())
        return;
    const QString name = m_pDataSetFile->Names()[index];
    if (name.isEmpty())
        return;
    float coef[6];
    m_values.GetCoefs(coef);
    m_pDataSetFile->Read(index, coef);
    m_values.SetCoefs(coef);
    m_values.dataSet = name;
    ShowValues();
}

void CDlgRefrIndex::OnSaveDataSet()
{
    if (!TakeValues(true) || !m_pDataSetFile)
        return;
    const QString name = m_values.dataSet;
    float coef[6];
    m_values.GetCoefs(coef);
    if (m_pDataSetFile->Save(name, coef, this) < 0)
        return;
    FillDataSetList();
    ShowValues();
}

void CDlgRefrIndex::OnDeleteDataSet()
{
    // The entry chosen from the list, as long as its text stands in the field.
    const int index = ui->dataSetCombo->currentIndex();
    if (!m_pDataSetFile || index < 0 || ui->dataSetCombo->itemText(index) != ui->dataSetCombo->currentText())
        return;
    if (!m_pDataSetFile->Delete(index, this))
        return;
    FillDataSetList();
}

void CDlgRefrIndex::OnChangeMaterialID()
{
    if (m_bShowing)
        return;
    m_values.materialId = ui->materialIdEdit->text();
    LookUpColor();
}

void CDlgRefrIndex::LookUpColor()
{
    platform::COLORREF color = 0;
    if (LookupMaterialColor(m_setup.colorTable, m_values.materialId, &color))
        SetColor(color);
    else
        SetColor(m_color);
}

void CDlgRefrIndex::SetColor(platform::COLORREF color)
{
    m_color = color;
    CRCWA_ColTab::ShowSwatch(ui->colorCodeButton, color);
}

void CDlgRefrIndex::OnColorButton()
{
    // Shown only: the colour table is edited in the general settings.
    platform::COLORREF color = m_color;
    if (CRCWA_ColTab::ChooseColor(this, &color))
        SetColor(color);
}

bool CDlgRefrIndex::AcceptNkFileName(const QString& path)
{
    // The stack file holds the name in single quotes: a name that would break its line would
    // reach the solver cut short.
    if (board::NameableInControlFile(path))
        return true;
    platform::RefuseField(this, {ui->fileLocationEdit, board::ControlFilePathRefusal(path)},
                          windowTitle());
    return false;
}

bool CDlgRefrIndex::CheckIndexFile()
{
    if (m_values.type != CRefractionData::riFile)
        return true;
    if (!AcceptNkFileName(m_values.file))
        return false;
    if (m_values.file.isEmpty()) {
        FileError("No Refraction Index File selected");
        return false;
    }
    if (!QFileInfo::exists(m_values.file)) {
        model::ShowError(QStringLiteral("File is missed: ") + m_values.file);
        return false;
    }
    // A file whose table does not read gives the solver nothing either: OK is refused with
    // the reader's own message, which names the file and the line.
    NkTable table;
    return ReadNkFile(m_values.file, NkRead::Table, &table);
}

void CDlgRefrIndex::accept()
{
    if (!TakeValues(true) || !CheckIndexFile())
        return;
    stack::StoreValues(m_values, *m_pData);
    m_pDataSetFile.reset();
    QDialog::accept();
}

void CDlgRefrIndex::reject()
{
    m_pDataSetFile.reset();
    QDialog::reject();
}

void CDlgRefrIndex::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred over its opener, the editor with its plot may reach below the screen.
    platform::KeepOnScreen(this);
}

void CDlgRefrIndex::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter and Esc in a field move on to the next field; only OK and Cancel close.
    QWidget* focus = focusWidget();
    if (focus == ui->okButton && key != Qt::Key_Escape)
        accept();
    else if (focus == ui->okButton || focus == ui->cancelButton)
        reject();
    else
        focusNextChild();
}
