#pragma once
// While a modal box or dialog is up, the windows beneath it take no input. Qt's modality stops
// the mouse and the keyboard, but assistive technology presses buttons directly, past
// modality: a handler started that way runs inside the box's own event loop, under the
// handler that opened the box, and may end (and destroy) the dialog whose handler is still on
// the stack, or run that handler a second time. The same holds for a menu item triggered
// through the accessibility interface and for a shortcut. So the buttons, menu items and
// shortcuts of every window beneath a modal box stay silent (their signals blocked) until the
// box has gone; a press then does nothing, as it would on a disabled button.

#include <QPointer>
#include <functional>
#include <vector>

class QDialog;
class QObject;
class QProcess;
class QString;
class QWidget;

namespace platform {

// Silences the buttons, menu items and shortcuts of every window but `except` and the windows
// it owns for its lifetime (windows made later, the box's own among them, are not touched). A
// menu item belongs to the window of its menu, and a menu to the window of its menu bar.
// Freezes nest: a control speaks again when the last freeze that silenced it has ended.
class InputFreeze {
public:
    explicit InputFreeze(const QWidget* except = nullptr);
    ~InputFreeze();
    InputFreeze(const InputFreeze&) = delete;
    InputFreeze& operator=(const InputFreeze&) = delete;

private:
    std::vector<QPointer<QObject>> m_controls;
};

// Whether something runs on top of the window of the widget: a freeze that holds it (a box, a
// file picker or a dialog above it), or a program being waited for. What an assistive tool
// changes in such a window past modality (a list row renamed, a slider moved, a choice made
// in a combo box) ran beneath a handler that has not ended yet: a handler asks this and gives
// the control back what it showed, as a box ticked past modality gets its tick back.
bool Covered(const QWidget* widget);

// Freezes the windows beneath every modal window while it is shown (message boxes, file
// pickers, dialogs run with exec()). Installed once on the application, by main() and by the
// test programs; installing it again does nothing.
void InstallModalGuard();

// Runs the action once nothing runs on top of the window: no program is being waited for and
// no other box or dialog is up. Ending a dialog at once from inside such a nested loop would
// destroy it under the handler that runs the loop; so a Cancel (or a close) while a program
// runs stops the program and ends the window this way. A second request while one is
// pending for the window is dropped.
void WhenUncovered(QWidget* window, std::function<void()> action);
// Ends the dialog with the result once nothing runs on top of it.
void DoneWhenUncovered(QDialog* dialog, int result);

// Waits until a program the user works in (the text editor on a file) has ended. The windows
// keep painting, but what the user types or clicks meanwhile waits until the program has
// ended, and nothing answers a press; a window the user closes meanwhile stays open and a
// note says what the program waits for: what (for example "the text editor") and its command.
// A pending WhenUncovered action waits for its end too.
// A termination signal stops the program (StopProgram) and ends the wait.
void WaitForUserProgram(QProcess& process, const QString& what, const QString& command);
// Whether WaitForUserProgram is waiting.
bool WaitingForUserProgram();

}  // namespace platform
