#include "views/DlgShowStack.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <new>

#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"
#include "model/MessageBox.h"
#include "platform/MessageBox.h"
#include "ui_DlgShowStack.h"
#include "views/DgmCtrl.h"

CDlgShowStack::CDlgShowStack(LayerList layers, const QString& substrateId, bool twoD,
                             float periodX, float periodY, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DlgShowStack>()), m_layers(std::move(layers)),
      m_strSubstrateId(substrateId), m_b2D(twoD), m_flPeriodX(periodX), m_flPeriodY(periodY)
{
    if (const CRCWADlg* board = theApp.m_pMainWnd) {
        m_bRecessed = board->m_bShowRecessedStack;
        m_flSubstrateHeight = board->m_flSubstrateHeight;
        m_flSuperstratHeight = board->m_flSuperstratHeight;
    }
    m_ui->setupUi(this);
    connect(m_ui->c1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->c3, &QPushButton::clicked, this, &CDlgShowStack::DrawStack);
    connect(m_ui->c1246, &QCheckBox::clicked, this, &CDlgShowStack::OnYX);
    connect(m_ui->c1338, &QLineEdit::editingFinished, this, &CDlgShowStack::OnKillFocusCut);

    UpdateData(false);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->c1342), static_cast<QWidget*>(m_ui->c1338),
                       static_cast<QWidget*>(m_ui->c1246)})
        w->setVisible(m_b2D);
    m_ui->c1337->installEventFilter(this);
    DrawStack();
}

CDlgShowStack::~CDlgShowStack() = default;

bool CDlgShowStack::eventFilter(QObject* watched, QEvent* event)
{
    // The chart's rectangles have no point tips of their own: the chart says what it is.
    if (watched == m_ui->c1337 && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), QStringLiteral("Stack cross section"), m_ui->c1337);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

CDgmCtrl* CDlgShowStack::Chart() const
{
    return m_ui->c1337;
}

bool CDlgShowStack::UpdateData(bool save)
{
    if (!save) {
        m_ui->c1338->setText(QString::number(m_flCutPosition, 'g', 6));
        m_ui->c1246->setChecked(m_bYX);
        return true;
    }
    bool ok = false;
    const float cut = m_ui->c1338->text().trimmed().toFloat(&ok);
    if (!ok) {
        platform::WarningBox(this, QStringLiteral("Please enter a number."), windowTitle());
        m_ui->c1338->setFocus();
        m_ui->c1338->selectAll();
        return false;
    }
    m_flCutPosition = cut;
    m_bYX = m_ui->c1246->isChecked();
    return true;
}

void CDlgShowStack::SetCutLabel()
{
    m_ui->c1342->setText(m_bYX ? QStringLiteral("x-Coordinate") : QStringLiteral("y-Coordinate"));
}

void CDlgShowStack::OnYX()
{
    if (!UpdateData(true))
        return;
    SetCutLabel();
    UpdateData(false);
    DrawStack();
}

void CDlgShowStack::OnKillFocusCut()
{
    if (!UpdateData(true))
        return;
    SetCutLabel();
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
    if (m_layers)
        stack.layers = m_layers();
    stack.substrateId = m_strSubstrateId;
    stack.method = m_b2D ? 3 : 0;
    if (const CRCWADlg* board = theApp.m_pMainWnd) {
        stack.method = board->m_iRCWA_ProgNo;
        stack.colorTable = board->m_pathColorTab;
    } else {
        stack.colorTable = QStringLiteral("ColorTab.txt");
    }
    stack.periodX = m_flPeriodX;
    stack.periodY = m_flPeriodY;
    stack.recessed = m_bRecessed;
    stack.substrateHeight = m_flSubstrateHeight;
    stack.superstrateHeight = m_flSuperstratHeight;
    stack.cutPosition = m_flCutPosition;
    stack.cutAlongY = m_bYX;
    try {
        CrossSectionChart chart = BuildCrossSection(stack);
        m_chart = std::move(chart);
    } catch (const std::bad_alloc&) {
        // The chart keeps its previous picture.
        model::ShowError(61447);
        return;
    }
    const CDiagramData d = CrossSectionDescriptor(*m_ui->c1337, m_chart);
    m_ui->c1337->SetData(&d, this);
    m_ui->c1337->update();
}
