#pragma once
// Controls of a dialog by identifier: a control keeps its identifier as object name ("c1198").
// A missing control, or one of another kind, fails the test.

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

template <class T = QWidget>
T* Control(const QWidget& w, int id)
{
    return Control<T>(w, QStringLiteral("c%1").arg(id));
}

}  // namespace support
