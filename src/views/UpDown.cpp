/*
 * Builds a pair of auto-repeating arrow buttons whose clicks call Step, which reports the old
 * position and the change through DeltaPos before moving the position within the range.
 */
#include "views/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

CUpDown::CUpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CUpDown::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // The bounds may come reversed (lower above upper), so clamping uses their min and max: with a
    // range of 10 to 0, position 5 stays 5.
    m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
}

void CUpDown::SetPos(int pos)
{
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

void CUpDown::Step(int delta)
{
    // Emitted before SetPos: at position 5 an up click sends (5, 1), then the position becomes 6,
    // or stays at the upper bound.
    emit DeltaPos(m_pos, delta);
    SetPos(m_pos + delta);
}

void CUpDown::NameArrows(const QString& up, const QString& down)
{
    m_up->setAccessibleName(up);
    m_down->setAccessibleName(down);
}
