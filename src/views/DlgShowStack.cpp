/*
 * Draws the stack editor's layers as a cross-section chart and lets a 2D stack be cut along one
 * lateral axis. The constructor shows the member values in the controls, hides the cut controls
 * unless the stack is 2D, installs the event filter on the chart and the position field, and draws
 * once. DrawStack fetches the layers afresh through the LayerList callback. It joins them with the
 * board's view settings and the current cut into a CrossSectionStack, builds the rectangles and
 * hands the chart a descriptor of them. The position field and the yx box reach the drawing only
 * through UpdateData, and the position is forced into 0 to 1 before it is drawn.
 */
#include "views/DlgShowStack.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolTip>
#include <new>

#include "model/MessageBox.h"
#include "platform/FieldExchange.h"
#include "platform/MessageBox.h"
#include "ui_DlgShowStack.h"
#include "views/DgmCtrl.h"

namespace {

using S = CDlgShowStack;
// UpdateData(true) reads the position edit into m_flCutPosition and the yx box into m_bYX;
// UpdateData(false) writes both back into the controls.
const platform::Field<S> kFields[] = {
    platform::NumberField("yCoordinateEdit", &S::m_flCutPosition),
    platform::CheckField("yxCheck", &S::m_bYX),
};

}  // namespace

// The five settings are taken from the context's params at the moment of the call and returned by
// value, so a dialog built from them does not follow later board changes.
CrossSectionView CrossSectionViewOf(const board::BoardContext& context)
{
    const CBoardParams& p = context.Params();
    CrossSectionView v;
    v.method = p.Method();
    v.colorTable = p.m_pathColorTab;
    v.recessed = p.m_bShowRecessedStack;
    v.substrateHeight = p.m_flSubstrateHeight;
    v.superstratHeight = p.m_flSuperstratHeight;
    return v;
}

CDlgShowStack::CDlgShowStack(LayerList layers, const QString& substrateId, bool twoD,
                             float periodX, float periodY, const CrossSectionView& view,
                             QWidget* parent, LayerCutter cutLayer)
    : QDialog(parent), m_ui(std::make_unique<Ui::DlgShowStack>()), m_layers(std::move(layers)),
      m_strSubstrateId(substrateId), m_b2D(twoD), m_flPeriodX(periodX), m_flPeriodY(periodY),
      m_view(view), m_cutLayer(std::move(cutLayer))
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->refreshButton, &QPushButton::clicked, this, &CDlgShowStack::DrawStack);
    // On every change of the box (a click, a key, assistive technology); putting the shown
    // cut into the box runs nothing.
    connect(m_ui->yxCheck, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked != m_bYX)
            OnYX();
    });
    connect(m_ui->yCoordinateEdit, &QLineEdit::editingFinished, this, &CDlgShowStack::OnKillFocusCut);

    // This shows 0.5 and an unchecked box. Because the box then equals m_bYX, the toggled handler
    // connected above does not call OnYX.
    UpdateData(false);
    // The position and the axis choice only mean something for a 2D stack; a 1D stack shows the
    // chart alone.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->yCoordinateLabel), static_cast<QWidget*>(m_ui->yCoordinateEdit),
                       static_cast<QWidget*>(m_ui->yxCheck)})
        w->setVisible(m_b2D);
    // Both filters are needed for eventFilter: the chart's tooltip and Enter in the position field
    // are handled only for these watched objects.
    m_ui->stackCrossSectionChart->installEventFilter(this);
    m_ui->yCoordinateEdit->installEventFilter(this);
    // The first picture is drawn before the dialog is shown, so the chart is never empty on
    // opening.
    DrawStack();
}

CDlgShowStack::~CDlgShowStack() = default;

bool CDlgShowStack::eventFilter(QObject* watched, QEvent* event)
{
    // The chart's rectangles have no point tips of their own: the chart says what it is.
    if (watched == m_ui->stackCrossSectionChart && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), QStringLiteral("Stack cross section"), m_ui->stackCrossSectionChart);
        return true;
    }
    // Enter in the position field draws the cut there; it does not close the window.
    if (watched == m_ui->yCoordinateEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnKillFocusCut();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

CDgmCtrl* CDlgShowStack::Chart() const
{
    return m_ui->stackCrossSectionChart;
}

bool CDlgShowStack::UpdateData(bool save)
{
    return platform::ExchangeFields(this, kFields, *this, save);
}

void CDlgShowStack::SetCutLabel()
{
    m_ui->yCoordinateLabel->setText(m_bYX ? QStringLiteral("x-Coordinate") : QStringLiteral("y-Coordinate"));
}

void CDlgShowStack::OnYX()
{
    // When the position text is no number, nothing changes: the label, the box and the chart keep
    // their state.
    if (!UpdateData(true))
        return;
    // The label follows the new axis, and UpdateData(false) rewrites the position in its shown
    // form.
    SetCutLabel();
    UpdateData(false);
    DrawStack();
}

void CDlgShowStack::OnKillFocusCut()
{
    // A message about the position takes the focus from the field, which ends its editing
    // once more: that second check would put the same message over the first.
    if (m_bCheckingCut)
        return;
    const QScopedValueRollback<bool> checking(m_bCheckingCut, true);
    if (!UpdateData(true))
        return;
    SetCutLabel();
    // The negated test also refuses NaN. For example, 1.5 brings the warning, becomes 0.5 and is
    // written back into the field before drawing.
    if (!(m_flCutPosition >= 0.0f && m_flCutPosition <= 1.0f)) {
        platform::WarningBox(
            this, QStringLiteral("Value outside valid range - will be set to 0.5"),
            QStringLiteral("Warning"));
        m_flCutPosition = 0.5f;
        UpdateData(false);
    }
    DrawStack();
}

void CDlgShowStack::DrawStack()
{
    CrossSectionStack stack;
    // An empty LayerList leaves stack.layers empty instead of calling a callback that holds no
    // target.
    if (m_layers)
        stack.layers = m_layers();
    stack.substrateId = m_strSubstrateId;
    stack.method = m_view.method;
    stack.colorTable = m_view.colorTable;
    stack.periodX = m_flPeriodX;
    stack.periodY = m_flPeriodY;
    stack.recessed = m_view.recessed;
    stack.substrateHeight = m_view.substrateHeight;
    stack.superstrateHeight = m_view.superstratHeight;
    stack.cutPosition = m_flCutPosition;
    stack.cutAlongY = m_bYX;
    stack.cutLayer = m_cutLayer;
    try {
        // The chart is built into a local first, so m_chart is replaced only when building
        // succeeds.
        CrossSectionChart chart = BuildCrossSection(stack);
        m_chart = std::move(chart);
    } catch (const std::bad_alloc&) {
        // The chart keeps its previous picture.
        model::ShowError(61447);
        return;
    }
    // The descriptor is made from m_chart, which is only replaced when a new build succeeds. The
    // chart widget is then given the data and repainted.
    const CDiagramData d = CrossSectionDescriptor(*m_ui->stackCrossSectionChart, m_chart);
    m_ui->stackCrossSectionChart->SetData(&d, this);
    m_ui->stackCrossSectionChart->update();
}
