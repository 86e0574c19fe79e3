#include "stack/pages/PageSupport.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

#include "model/RefractionData.h"
#include "platform/NumberText.h"
#include "platform/WindowPlace.h"

namespace stack {

namespace {

QLineEdit* ThicknessField(const QWidget* page)
{
    return page->window()->findChild<QLineEdit*>(QStringLiteral("layerThicknessEdit"));
}

// A layout gives a wrapped label the height of one line when room is short, whatever the
// width it gives it: the label asks for the height of all its lines at the width it has,
// each time that width or its text changes. Only a shown label has the width it is given.
class WrappedLinesKeeper : public QObject {
public:
    explicit WrappedLinesKeeper(QLabel* label) : QObject(label), m_label(label)
    {
        label->installEventFilter(this);
    }

    // The label's keeper, made at its first use.
    static WrappedLinesKeeper* Of(QLabel* label)
    {
        for (QObject* child : label->children()) {
            if (auto* keeper = dynamic_cast<WrappedLinesKeeper*>(child))
                return keeper;
        }
        return new WrappedLinesKeeper(label);
    }

    void Update()
    {
        if (!m_label->wordWrap() || !m_label->isVisible())
            return;
        const int height = std::max(m_label->heightForWidth(m_label->width()), 0);
        if (height == m_label->minimumHeight())
            return;
        m_label->setMinimumHeight(height);
        // The layouts between the label and its window take the new height at once, from
        // the inside out, so that the window has its size before anyone measures or places
        // it; a window that grows stays on the screen.
        QWidget* window = m_label->window();
        const QSize before = window->size();
        for (QWidget* w = m_label->parentWidget(); w; w = w->parentWidget()) {
            if (w->layout())
                w->layout()->activate();
            if (w == window)
                break;
        }
        if (window->size() != before)
            platform::KeepOnScreen(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Update();
        return false;
    }

private:
    QLabel* m_label;
};

}  // namespace

void KeepWrappedLinesWhole(QLabel* label)
{
    WrappedLinesKeeper::Of(label)->Update();
}

void ShowMediumDescription(const CRefractionData& medium, QLabel* label, QLabel* idLabel)
{
    QString description;
    medium.GetDescription(description);
    label->setText(description);
    KeepWrappedLinesWhole(label);
    if (idLabel)
        idLabel->setText(medium.m_strMaterialID);
}

void ShowWholeColumn(QTreeWidget* list, int column, int least)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        item->setToolTip(column, item->text(column));
    }
    list->resizeColumnToContents(column);
    list->setColumnWidth(column, std::max(least, list->columnWidth(column)));
}

double DialogThickness(const QWidget* page)
{
    double value = 0.0;
    if (const QLineEdit* field = ThicknessField(page))
        platform::ParseWholeDouble(field->text(), &value);
    return value;
}

void SetDialogThickness(QWidget* page, double microns)
{
    if (QLineEdit* field = ThicknessField(page))
        field->setText(platform::FormatFixed(microns, 6, 4).trimmed());
}

}  // namespace stack
