#pragma once
// What an assistive tool does to a window through the accessibility interface, past modality:
// it gives a list row a name, selects a row, replaces a field's text, opens a combo box's list and picks an entry with
// the keys (which go to an open list whatever window is modal), and sets a slider's value.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace support {

inline QAccessibleTableInterface* AccessibleTable(QWidget* view)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = a ? a->tableInterface() : nullptr;
    EXPECT_NE(table, nullptr) << view->objectName().toStdString();
    return table;
}

inline void RenameRowByTool(QWidget* view, int row, const QString& name)
{
    if (QAccessibleTableInterface* table = AccessibleTable(view))
        table->cellAt(row, 0)->setText(QAccessible::Name, name);
}

inline void SelectRowByTool(QWidget* view, int row)
{
    if (QAccessibleTableInterface* table = AccessibleTable(view))
        table->selectRow(row);
}

// Opens the box's list ("ShowMenu"), moves to the entry with the arrow keys and takes it with
// Enter, as a tool that drives the keyboard does.
inline void ChooseByTool(QComboBox* combo, int entry)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(combo);
    ASSERT_TRUE(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "the list did not open";
    QAbstractItemView* list = combo->view();
    const int from = list->currentIndex().row();
    const Qt::Key step = entry > from ? Qt::Key_Down : Qt::Key_Up;
    for (int i = from; i != entry; i += entry > from ? 1 : -1)
        QTest::keyClick(list, step);
    QTest::keyClick(list, Qt::Key_Return);
}

// Replaces the text of a field, as a tool that edits text does (no key is typed).
inline void TypeByTool(QWidget* field, const QString& text)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(a && a->editableTextInterface());
    a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), text);
}

inline void SetValueByTool(QWidget* control, double value)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(a && a->valueInterface());
    a->valueInterface()->setCurrentValue(value);
}

// Moves every slider, selects a row of every list and renames it, picks another entry of
// every combo box and edits every field (back to its text afterwards, so that what the window
// holds stays what it was and only its handlers have run) of the window: what a tool can do
// to it past modality besides pressing. Only what the window shows: a hidden control is not
// in the tree a tool walks.
inline void TouchEverythingByTool(QWidget& window)
{
    const auto reached = [&window](const QWidget* w) {
        return w->window() == &window && w->isVisibleTo(&window);
    };
    for (QSlider* slider : window.findChildren<QSlider*>())
        if (reached(slider))
            SetValueByTool(slider, slider->value() < slider->maximum() ? slider->value() + 1
                                                                       : slider->minimum());
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QComboBox*>(view->parentWidget()) || !reached(view) || !view->model() ||
            view->model()->rowCount() == 0)
            continue;
        // A view that offers no table (a header, say) has no rows a tool reaches.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface* table = a ? a->tableInterface() : nullptr;
        if (!table || !table->cellAt(0, 0))
            continue;
        table->selectRow(0);
        QAccessibleInterface* cell = table->cellAt(0, 0);
        cell->setText(QAccessible::Name, cell->text(QAccessible::Name) + QStringLiteral("1"));
    }
    for (QComboBox* combo : window.findChildren<QComboBox*>())
        if (combo->count() > 1 && reached(combo))
            ChooseByTool(combo, (combo->currentIndex() + 1) % combo->count());
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(field->parentWidget()) || !reached(field))
            continue;
        const QString text = field->text();
        TypeByTool(field, text + QStringLiteral("1"));
        TypeByTool(field, text);
    }
}

}  // namespace support
