#include "stack/layer/DlgLayer.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "board/window/BoardContext.h"
#include "board/window/Help.h"
#include "platform/FieldExchange.h"
#include "platform/ModalGuard.h"
#include "platform/MessageBox.h"
#include "platform/WindowPlace.h"
#include "stack/layer/ConeSlicing.h"
#include "stack/pages/PageFactory.h"
#include "stack/pages/PageSupport.h"
#include "stack/refrindex/RefrIndexEditor.h"
#include "ui_DlgLayer.h"

namespace stack {

namespace {

using V = CDlgLayer::Values;
const platform::Field<V> kFields[] = {
    platform::TextField("layerNameEdit", &V::name).MaxChars(31),
    // A thickness or distance below 0 describes no layer; the stack editor keeps the same
    // bounds for the superstrate and the substrate.
    platform::NumberField("layerThicknessEdit", &V::thickness).Range(0, 1000000),
    platform::NumberField("skewAngleEdit", &V::skew),
    platform::TextField("medium1MaterialLabel", &V::materialID).ShowOnly(),
};

// The dialog template's size in dialog units; pages that need more room grow it.
constexpr int kTemplateWidth = 339;
constexpr int kTemplateHeight = 281;

// The template's size in pixels, taken at the first resize of the run: every later layer
// dialog starts from it.
QSize& TemplateSize()
{
    static QSize size;
    return size;
}

// A record nobody named yet carries the record's or the reader's default name.
bool Unnamed(const QString& name)
{
    return name.isEmpty() || name == QLatin1String("no name") ||
           name == QLatin1String("No Name");
}

}  // namespace

CDlgLayer::CDlgLayer(QWidget* parent, CLayerData* layer, const LayerPageContext& context)
    : TStackedDialog(parent), m_layer(*layer), m_ui(std::make_unique<Ui::DlgLayer>()),
      m_pLayer(layer), m_context(context)
{
    m_ui->setupUi(this);
    m_context.layer = &m_layer;
    SetPageContext(m_context);
    SetPlaceholder(m_ui->layerTypePageFrame);

    m_entries = TypeEntries(m_context.method, m_context.sequenceMode);
    for (const TypeEntry& e : m_entries)
        m_ui->layerTypeCombo->addItem(e.text);
    const int entry = EntryForType(m_entries, m_layer.m_iType);
    m_values.name = Unnamed(m_layer.m_strName) && entry >= 0 ? m_entries[entry].name
                                                              : m_layer.m_strName;
    m_values.thickness = FieldIsDistance(m_context.method, m_layer.m_iType)
                             ? m_layer.m_flDistance
                             : m_layer.m_flThickness;
    m_values.skew = m_layer.m_flSkewAngle;

    for (int page : PagesToCreate(m_context.method))
        AddPage(page);

    if (m_context.CMethod()) {
        m_ui->layerThicknessLabel->setText(QStringLiteral("Distance"));
        m_ui->layerThicknessEdit->setToolTip(QStringLiteral("Distance to the Layer above (Center to Center)"));
        m_ui->medium1Group->setTitle(CMethodTop()
                                  ? QStringLiteral("Refractive Index above set to nk_Superstrate")
                                  : QStringLiteral("Refractive Index above the interface"));
        m_ui->editMedium1Button->setEnabled(!CMethodTop());
    } else {
        m_ui->layerThicknessEdit->setToolTip(QStringLiteral("Layer Thickness"));
    }
    m_ui->skewAngleEdit->setToolTip(QStringLiteral("Skew Angle in deg"));

    connect(m_ui->editMedium1Button, &QPushButton::clicked, this, &CDlgLayer::OnEditMedium1);
    connect(m_ui->layerThicknessEdit, &QLineEdit::editingFinished, this, &CDlgLayer::OnKillFocusThickness);
    for (QLineEdit* edit : {m_ui->layerNameEdit, m_ui->skewAngleEdit}) {
        const QByteArray name = edit->objectName().toLatin1();
        connect(edit, &QLineEdit::editingFinished, this, [this, name] {
            if (LeavingForCancel(this))
                return;
            Values copy = m_values;
            if (auto refused = platform::TakeOneField(this, kFields, name.constData(), copy))
                platform::RefuseField(this, *refused, windowTitle());
        });
    }
    connect(m_ui->helpButton, &QPushButton::clicked, this, &CDlgLayer::OnHelp);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CDlgLayer::OnOK);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The page of the record's type; the record keeps its name.
    m_ui->layerTypeCombo->setCurrentIndex(entry);
    m_iShownEntry = entry;
    // Any change of the type, by mouse, keyboard or assistive technology, shows its page;
    // one made past a box above the dialog, or while OK waits for the slicing program, is
    // given back: the page that opened the box, or that OK checked, stays the one stored.
    connect(m_ui->layerTypeCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (SelectedEntry() == m_iShownEntry)
            return;
        if (platform::Covered(this))
            m_ui->layerTypeCombo->setCurrentIndex(m_iShownEntry);
        else
            OnTypeChange();
    });
    ShowMedium();
    ShowValues();
    if (entry >= 0 && m_entries[entry].page != pgNone) {
        SetActivePage(m_entries[entry].page);
    } else {
        ApplyLayout(LayoutForPage(pgNone, CMethodTop()));
        ApplySize(pgNone);
    }
}

CDlgLayer::~CDlgLayer()
{
    // The pages store into m_layer: they go before it does.
    DestroyAllPages();
}

void CDlgLayer::showEvent(QShowEvent* event)
{
    TStackedDialog::showEvent(event);
    // Centred over the stack editor, a tall page may reach below the screen.
    platform::KeepOnScreen(this);
}

std::unique_ptr<TStackedPage> CDlgLayer::CreatePage(int id)
{
    return CreateLayerPage(id);
}

int CDlgLayer::SelectedEntry() const
{
    return m_ui->layerTypeCombo->currentIndex();
}

int CDlgLayer::SelectedType() const
{
    const int entry = SelectedEntry();
    return entry >= 0 ? m_entries[static_cast<size_t>(entry)].layerType : m_layer.m_iType;
}

bool CDlgLayer::CMethodTop() const
{
    return m_context.CMethod() && m_layer.m_iListIndex == 0;
}

bool CDlgLayer::TakeValues()
{
    return platform::ExchangeFields(this, kFields, m_values, true);
}

void CDlgLayer::ShowValues()
{
    platform::ShowFields(this, kFields, m_values);
}

void CDlgLayer::ShowMedium()
{
    ShowMediumDescription(m_layer.m_medium1, m_ui->medium1IndexLabel);
    m_values.materialID = m_layer.m_medium1.m_strMaterialID;
}

void CDlgLayer::OnTypeChange()
{
    // Values that do not convert were refused when their field was left; the rest is taken.
    platform::TakeFields(this, kFields, m_values, platform::TakeMode::TakeAll);
    const int entry = SelectedEntry();
    if (entry < 0) {
        DeactivateActivePage();
        m_iShownEntry = entry;
        ShowValues();
        return;
    }
    const TypeEntry& chosen = m_entries[static_cast<size_t>(entry)];
    // A name the user typed survives a change of type; one that only named the old type
    // follows the new type.
    const QString oldName =
        m_iShownEntry >= 0 ? m_entries[static_cast<size_t>(m_iShownEntry)].name : QString();
    if (Unnamed(m_values.name) || m_values.name == oldName)
        m_values.name = chosen.name;
    m_iShownEntry = entry;
    if (chosen.page == pgNone) {
        DeactivateActivePage();
        ApplyLayout(LayoutForPage(pgNone, CMethodTop()));
        ApplySize(pgNone);
    } else {
        SetActivePage(chosen.page);
    }
    ShowValues();
}

void CDlgLayer::ApplyLayout(const CommonLayout& l)
{
    m_ui->medium1Group->setVisible(l.mediumGroup);
    m_ui->medium1IndexLabel->setVisible(l.mediumEdit && l.mediumDescription);
    m_ui->editMedium1Button->setVisible(l.mediumEdit);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->skewAngleLabel), static_cast<QWidget*>(m_ui->skewAngleEdit),
                       static_cast<QWidget*>(m_ui->skewAngleUnitLabel)})
        w->setVisible(l.skew);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->layerThicknessLabel), static_cast<QWidget*>(m_ui->layerThicknessEdit),
                       static_cast<QWidget*>(m_ui->layerThicknessUnitLabel)})
        w->setVisible(l.thicknessShown);
    m_ui->layerThicknessEdit->setEnabled(l.thicknessEnabled);
}

void CDlgLayer::ApplySize(int page)
{
    // The template's size, grown for the pages that need more room, in the dialog's own
    // units; never smaller than what the shown controls need, and never larger than the
    // screen, on which the dialog stays with its buttons.
    const QFontMetrics fm(font());
    const double unitX = fm.averageCharWidth() / 4.0;
    const double unitY = fm.height() / 8.0;
    if (!TemplateSize().isValid())
        TemplateSize() = QSize(static_cast<int>(kTemplateWidth * unitX),
                               static_cast<int>(kTemplateHeight * unitY));
    const DialogGrowth g = GrowthForPage(page);
    QSize target = TemplateSize() + QSize(static_cast<int>(g.width * unitX),
                                          static_cast<int>(g.height * unitY));
    if (g.fitHeight)
        target.setHeight(0);
    if (layout())
        layout()->activate();
    platform::ResizeOnScreen(this, target);
}

void CDlgLayer::OnPageChanged(int id, bool activated)
{
    if (!activated)
        return;
    const CommonLayout l = LayoutForPage(id, CMethodTop());
    ApplyLayout(l);
    if (!l.thicknessEnabled) {
        // The slicing decides the thicknesses.
        m_values.thickness = 1.0f;
        platform::ShowFields(this, kFields, m_values);
    }
    ApplySize(id);
}

void CDlgLayer::StoreThickness(int layerType)
{
    if (FieldIsDistance(m_context.method, layerType))
        m_layer.m_flDistance = m_values.thickness;
    else
        m_layer.m_flThickness = m_values.thickness;
}

void CDlgLayer::OnKillFocusThickness()
{
    if (LeavingForCancel(this))
        return;
    Values copy = m_values;
    if (auto refused = platform::TakeOneField(this, kFields, "layerThicknessEdit", copy)) {
        platform::RefuseField(this, *refused, windowTitle());
        return;
    }
    m_values.thickness = copy.thickness;
    StoreThickness(SelectedType());
    // The profile pages scale their previews with the thickness: store and load them again.
    TStackedPage* page = GetActivePage();
    if (page && (page->PageId() == pgRFPolygon || page->PageId() == pgSlicingPolygon))
        SetActivePage(page->PageId());
}

void CDlgLayer::OnEditMedium1()
{
    platform::TakeFields(this, kFields, m_values, platform::TakeMode::TakeAll);
    static const board::BoardContext kNoBoard;
    EditRefractiveIndex(this, m_context.board ? *m_context.board : kNoBoard, m_layer.m_medium1,
                        QStringLiteral("Medium 1 Index Editor"));
    ShowMedium();
    ShowValues();
    // The page shows medium 1 in its preview: store and load it again.
    if (TStackedPage* page = GetActivePage())
        SetActivePage(page->PageId());
}

void CDlgLayer::OnHelp()
{
    board::OpenHelp(LayerDialogHelpContext(m_context.method));
}

bool CDlgLayer::OnOK()
{
    // Every check first: nothing is stored while a value is refused.
    if (!TakeValues())
        return false;
    TStackedPage* page = GetActivePage();
    if (page && !page->ValidatePage())
        return false;
    const int entry = SelectedEntry();
    const int entryPage = entry >= 0 ? m_entries[static_cast<size_t>(entry)].page : pgNone;
    if (page && (entryPage == pgSlicingPolygon || entryPage == pgSlicingFourier) &&
        page->RunSlicing() != 0)
        return false;

    DeactivateActivePage();
    m_layer.m_iType = SelectedType();
    m_layer.m_strName = m_values.name;
    StoreThickness(m_layer.m_iType);
    m_layer.m_flSkewAngle = m_values.skew;

    if (m_context.TwoD() && m_layer.m_iType == CLayerData::ltCone3D &&
        WriteConeSequence(this, m_layer, m_context.periodX, m_context.periodY,
                          m_context.stackFolder) != ConeWriteResult::Written) {
        // The user has been told why; the cone stays on screen to be corrected.
        SetActivePage(entryPage);
        return false;
    }

    *m_pLayer = m_layer;
    if (BreaksOnePartitionRule(m_context.method, *m_pLayer)) {
        platform::WarningBox(this, QStringLiteral("For only one partition z has to be 1 ! "),
                             QStringLiteral("Warning"));
        platform::WarningBox(
            this,
            QStringLiteral("Now z is automatically set to 1 which acts like a homogeneous layer ! "),
            QStringLiteral("Warning"));
        m_pLayer->m_arrAreas[0].m_flXPos = 1.0f;
    }
    accept();
    return true;
}

}  // namespace stack
