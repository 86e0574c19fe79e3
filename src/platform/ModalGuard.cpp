#include "platform/ModalGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/MessageBox.h"
#include "platform/ProgramRunner.h"
#include "platform/Termination.h"

namespace platform {

namespace {

// How many freezes hold a control, whether its signals were blocked before the first, and
// the tick of a check box or radio button then (-1: not one that ticks).
struct Hold {
    QPointer<QObject> control;
    int count = 0;
    bool wasBlocked = false;
    int wasChecked = -1;
};

int CheckedState(const QObject* control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && button->isCheckable() ? int(button->isChecked()) : -1;
}

std::map<const QObject*, Hold>& Holds()
{
    static std::map<const QObject*, Hold> holds;
    return holds;
}

// What a user or an assistive tool can press to start a handler.
bool Pressable(const QObject* o)
{
    return qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QAction*>(o) ||
           qobject_cast<const QShortcut*>(o);
}

// The window a control acts in: a button's own window, a menu item's menu (a window of its
// own), a shortcut's window. Null for an object that no widget holds.
const QWidget* WindowOf(const QObject* o)
{
    for (const QObject* p = o; p; p = p->parent())
        if (p->isWidgetType())
            return static_cast<const QWidget*>(p)->window();
    return nullptr;
}

// The freezes in force and the window each leaves out (none given: every window is held).
struct ActiveFreeze {
    const InputFreeze* freeze;
    QPointer<const QWidget> except;
    bool exceptGiven;
};

std::vector<ActiveFreeze>& ActiveFreezes()
{
    static std::vector<ActiveFreeze> freezes;
    return freezes;
}

// Keeps one freeze per modal window that is shown, ended when it hides or goes.
class ModalWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Only the program's own showing and hiding: a window the desktop minimises is still
        // up for the program.
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow())
            return false;
        if (type == QEvent::Show && widget->isModal() && !m_freezes.count(widget)) {
            m_freezes[widget] = std::make_unique<InputFreeze>(widget);
            connect(widget, &QObject::destroyed, this,
                    [this, widget] { m_freezes.erase(widget); });
        } else if (type == QEvent::Hide) {
            m_freezes.erase(widget);
        }
        return false;
    }

private:
    std::map<const QWidget*, std::unique_ptr<InputFreeze>> m_freezes;
};

// Whether the window is `outer` or one of the windows it owns.
bool Within(const QWidget* window, const QWidget* outer)
{
    for (const QWidget* w = window; w && outer; w = w->parentWidget())
        if (w == outer)
            return true;
    return false;
}

// The program WaitForUserProgram waits for, and the windows that were there when it started.
struct UserProgramWait {
    QString what;
    QString command;
    std::vector<QPointer<QWidget>> windows;
};
UserProgramWait* g_userWait = nullptr;

// Keeps the windows of the wait open: a close is answered with what the program waits for.
class CloseWhileWaiting : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !g_userWait || !watched->isWidgetType())
            return false;
        const auto& windows = g_userWait->windows;
        if (std::find(windows.begin(), windows.end(), watched) == windows.end())
            return false;
        event->ignore();
        NoteBox(static_cast<QWidget*>(watched),
                QStringLiteral("TALVEN waits for %1 to end:\n%2\n\nSave your work there and "
                               "close it; TALVEN then goes on.")
                    .arg(g_userWait->what, g_userWait->command),
                QStringLiteral("Note"));
        return true;
    }
};

}  // namespace

InputFreeze::InputFreeze(const QWidget* except)
{
    ActiveFreezes().push_back({this, except, except != nullptr});
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden windows too: a handler may be called on a window that was never shown.
        if (Within(window, except))
            continue;
        for (QObject* control : window->findChildren<QObject*>()) {
            // A window owned by this one (a box over it, a menu) has controls of its own.
            if (!Pressable(control) || WindowOf(control) != window)
                continue;
            Hold& hold = Holds()[control];
            if (hold.count == 0 || !hold.control) {
                // A new control, or one born where a gone one lived.
                hold.control = control;
                hold.count = 0;
                hold.wasBlocked = control->signalsBlocked();
                hold.wasChecked = CheckedState(control);
                control->blockSignals(true);
            }
            ++hold.count;
            m_controls.emplace_back(control);
        }
    }
}

InputFreeze::~InputFreeze()
{
    auto& active = ActiveFreezes();
    active.erase(std::remove_if(active.begin(), active.end(),
                                [this](const ActiveFreeze& f) { return f.freeze == this; }),
                 active.end());
    std::vector<Hold> released;
    for (const QPointer<QObject>& control : m_controls) {
        if (!control)
            continue;
        auto it = Holds().find(control.data());
        if (it == Holds().end() || it->second.control != control)
            continue;
        if (--it->second.count == 0) {
            released.push_back(it->second);
            Holds().erase(it);
        }
    }
    // A box ticked past modality ran no handler: it gets its tick back, as a disabled box
    // would have kept it, so that no later handler takes a state nobody acted on. The boxes
    // that were ticked go first: ticking a radio button unticks the others of its group.
    for (const int pass : {1, 0})
        for (const Hold& hold : released)
            if (hold.wasChecked == pass)
                static_cast<QAbstractButton*>(hold.control.data())->setChecked(pass == 1);
    for (const Hold& hold : released)
        hold.control->blockSignals(hold.wasBlocked);
    // Controls gone meanwhile leave entries whose pointer is null: drop them.
    for (auto it = Holds().begin(); it != Holds().end();)
        it = it->second.control ? std::next(it) : Holds().erase(it);
}

bool Covered(const QWidget* widget)
{
    if (WaitingForPrograms() || g_userWait)
        return true;
    const QWidget* window = widget->window();
    for (const ActiveFreeze& f : ActiveFreezes()) {
        // A freeze whose window has gone ends with it.
        if (f.exceptGiven && !f.except)
            continue;
        if (!Within(window, f.except))
            return true;
    }
    return false;
}

void WhenUncovered(QWidget* window, std::function<void()> action)
{
    // Looked at from whatever event loop runs; the check passes only in the window's own.
    const QString name = QStringLiteral("whenUncovered");
    if (window->findChild<QTimer*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* timer = new QTimer(window);
    timer->setObjectName(name);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (WaitingForPrograms() || g_userWait || (modal && modal != window))
            return;
        timer->stop();
        delete timer;  // before the action, which may end the window
        action();
    });
    timer->start();
}

void DoneWhenUncovered(QDialog* dialog, int result)
{
    WhenUncovered(dialog, [dialog, result] { dialog->done(result); });
}

void WaitForUserProgram(QProcess& process, const QString& what, const QString& command)
{
    UserProgramWait wait{what, command, {}};
    for (QWidget* window : QApplication::topLevelWidgets())
        wait.windows.emplace_back(window);
    UserProgramWait* const outer = g_userWait;
    g_userWait = &wait;
    {
        CloseWhileWaiting keepOpen;
        qApp->installEventFilter(&keepOpen);
        // Assistive tools reach controls past the input that waits.
        const InputFreeze freeze;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // A termination signal ends the program too: the board cannot end while it waits.
        QTimer ending;
        ending.setInterval(100);
        QObject::connect(&ending, &QTimer::timeout, &loop, [&ending, &process] {
            if (!TerminationSignal() && !ProgramEnding())
                return;
            ending.stop();
            StopProgram(process);
        });
        ending.start();
        if (process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    g_userWait = outer;
}

bool WaitingForUserProgram()
{
    return g_userWait != nullptr;
}

void InstallModalGuard()
{
    static ModalWatcher* watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new ModalWatcher(qApp);
    qApp->installEventFilter(watcher);
}

}  // namespace platform
