#include "platform/MessageBox.h"

#include <QMessageBox>
#include <iterator>
#include <vector>

#include "platform/ModalGuard.h"

namespace platform {
namespace {

int ShowQtMessageBox(QWidget* owner, const QString& text, const QString& caption,
                     unsigned flags)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button {
        QMessageBox::StandardButton qt;
        int id;
    };
    static const Button ok[] = {{QMessageBox::Ok, IDOK}};
    static const Button okCancel[] = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    static const Button abortRetryIgnore[] = {{QMessageBox::Abort, IDABORT},
                                              {QMessageBox::Retry, IDRETRY},
                                              {QMessageBox::Ignore, IDIGNORE}};
    static const Button yesNoCancel[] = {
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    static const Button yesNo[] = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    static const Button retryCancel[] = {{QMessageBox::Retry, IDRETRY},
                                         {QMessageBox::Cancel, IDCANCEL}};
    const Button* first = ok;
    const Button* last = std::end(ok);
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: first = okCancel; last = std::end(okCancel); break;
    case MB_ABORTRETRYIGNORE: first = abortRetryIgnore; last = std::end(abortRetryIgnore); break;
    case MB_YESNOCANCEL: first = yesNoCancel; last = std::end(yesNoCancel); break;
    case MB_YESNO: first = yesNo; last = std::end(yesNo); break;
    case MB_RETRYCANCEL: first = retryCancel; last = std::end(retryCancel); break;
    default: break;
    }
    const std::vector<Button> buttons(first, last);
    QMessageBox::StandardButtons all;
    for (const Button& b : buttons)
        all |= b.qt;
    box.setStandardButtons(all);
    if ((flags & MB_DEFBUTTON2) && buttons.size() > 1)
        box.setDefaultButton(buttons[1].qt);
    else
        box.setDefaultButton(buttons[0].qt);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Button& b : buttons)
        if (b.qt == pressed)
            return b.id;
    // Closing the box with Esc or the title bar counts as Cancel where there is one.
    for (const Button& b : buttons)
        if (b.id == IDCANCEL || b.id == IDNO)
            return b.id;
    return buttons.back().id;
}

MessageBoxHandler& CurrentHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

int ShowPlatformMessageBox(QWidget* owner, const QString& text, const QString& caption,
                           unsigned flags)
{
    // While the box is up, no button beneath it may start a handler (also when a test
    // answers the box without showing it).
    const InputFreeze freeze;
    const MessageBoxHandler& handler = CurrentHandler();
    if (handler)
        return handler(owner, text, caption, flags);
    return ShowQtMessageBox(owner, text, caption, flags);
}

int ErrorBox(QWidget* owner, const QString& text, const QString& caption)
{
    return ShowPlatformMessageBox(owner, text, caption, MB_TASKMODAL | MB_ICONERROR);
}

int WarningBox(QWidget* owner, const QString& text, const QString& caption, unsigned buttons)
{
    return ShowPlatformMessageBox(owner, text, caption, buttons | MB_ICONWARNING);
}

int NoteBox(QWidget* owner, const QString& text, const QString& caption, unsigned buttons)
{
    return ShowPlatformMessageBox(owner, text, caption, buttons | MB_ICONINFORMATION);
}

int QuestionBox(QWidget* owner, const QString& text, const QString& caption, unsigned buttons)
{
    return ShowPlatformMessageBox(owner, text, caption, buttons | MB_ICONQUESTION);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace platform
