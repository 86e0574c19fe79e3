#pragma once
// What an assistive tool does to a window through the accessibility interface, past modality:
// it gives a list row a name, selects a row, replaces a field's text, opens a combo box's list and picks an entry with
// the keys (which go to an open list whatever window is modal), and sets a slider's value.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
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

}  // namespace support
