#pragma once
// A file name typed into Qt's own file picker as a user types it: the picker is the active
// window, its name field has the focus with the proposed name selected, and the name goes in
// one key at a time. Nothing waits on a clock: the activation is delivered by one pass of the
// event loop.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/Keys.h"

namespace support {

class TypedInPicker {
public:
    TypedInPicker(QFileDialog& dialog, const QString& typed)
        : m_dialog(dialog), m_name(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        m_open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        EXPECT_TRUE(m_name && m_open) << "not Qt's own picker";
        if (!m_name || !m_open)
            return;
        dialog.activateWindow();
        QApplication::processEvents();
        m_name->setFocus();
        m_name->selectAll();
        EXPECT_TRUE(m_name->hasFocus());
        TypeKeys(m_name, typed);
        m_liveAtTheEnd = m_open->isEnabled();
    }

    // Whether "Open" was live after the last key.
    bool openLive() const { return m_liveAtTheEnd; }
    // "Open" clicked, or Enter pressed in the name field; whether the picker took the name
    // and closed. One that stayed is cancelled, so that the test goes on.
    bool Take(bool byEnter) const
    {
        if (!m_name || !m_open)
            return false;
        if (byEnter)
            QTest::keyClick(m_name, Qt::Key_Return);
        else
            QTest::mouseClick(m_open, Qt::LeftButton);
        if (!m_dialog.isVisible())
            return true;
        m_dialog.reject();
        return false;
    }

private:
    QFileDialog& m_dialog;
    QLineEdit* m_name = nullptr;
    QPushButton* m_open = nullptr;
    bool m_liveAtTheEnd = false;
};

}  // namespace support
