#pragma once
// A pair of arrow buttons with a position and a range, as the spin buttons beside the
// result graph's edits: each click reports the position and the change first (so the
// dialog can act on the new position), then the position moves within the range.

#include <QWidget>

class QToolButton;

class CUpDown : public QWidget {
    Q_OBJECT
public:
    explicit CUpDown(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    void SetPos(int pos);
    int Pos() const { return m_pos; }

    // What assistive technology calls the two arrows (they act on something only the dialog
    // knows).
    void NameArrows(const QString& up, const QString& down);

    // Acts as a click on the up (+1) or down (-1) arrow.
    void Step(int delta);

signals:
    void DeltaPos(int pos, int delta);

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_lower = 0, m_upper = 100, m_pos = 0;
};
