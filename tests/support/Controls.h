#pragma once
// Controls of a dialog by object name. A missing control, or one of another kind, fails the
// test.

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace support {

template <class T = QWidget>
T* Control(const QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

}  // namespace support
