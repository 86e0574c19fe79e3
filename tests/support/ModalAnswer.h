#pragma once
// Answers the next modal dialog a test opens: once the dialog runs its own event loop, the
// answer is called with it (OK, Cancel, fields typed...). A dialog must close in the answer,
// or the test waits for ever.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace support {

inline void AnswerNextDialog(std::function<void(QWidget* dialog)> answer)
{
    QTimer::singleShot(0, [answer = std::move(answer)] { answer(QApplication::activeModalWidget()); });
}

// Closes the next modal dialog as its Cancel does.
inline void CancelNextDialog()
{
    AnswerNextDialog([](QWidget* dialog) {
        if (dialog)
            dialog->close();
    });
}

}  // namespace support
