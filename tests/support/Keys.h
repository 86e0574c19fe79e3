#pragma once
// Keys as a user presses them, one at a time, into the widget given (which need not have the
// focus). A letter beyond ASCII comes with its text, as a keyboard that has the letter sends
// it; QTest's own typing of text takes ASCII only.

#include <QString>
#include <QTest>
#include <QWidget>

namespace support {

inline void TypeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// The last letter of a field deleted and typed again: the text ends as it was.
inline void RetypeLastLetter(QWidget* widget, const QString& text)
{
    QTest::keyClick(widget, Qt::Key_End);
    QTest::keyClick(widget, Qt::Key_Backspace);
    TypeKeys(widget, text.right(1));
}

}  // namespace support
