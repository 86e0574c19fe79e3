#pragma once
// Answering modal dialogs and acting during a local event loop, with timers that belong to the
// test: a timer never outlives the scope that set it, so it cannot fire into a later test.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace support {

// Runs the action once, from the event loop, the given milliseconds after construction (0: at
// the first pass of whatever loop runs next). Destroyed first, it never runs.
class Later {
public:
    Later(int milliseconds, std::function<void()> action) : m_action(std::move(action))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_ran = true;
            m_action();
        });
        m_timer.start(milliseconds);
    }
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;
    bool ran() const { return m_ran; }

private:
    QTimer m_timer;
    std::function<void()> m_action;
    bool m_ran = false;
};

// Runs the action once, from the event loop, as soon as the condition holds (looked at every
// few milliseconds: a program has started, say). Destroyed first, it never runs.
class WhenTrue {
public:
    WhenTrue(std::function<bool()> condition, std::function<void()> action)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, condition, action] {
            if (!condition())
                return;
            m_timer.stop();
            action();
        });
        m_timer.start(5);
    }
    WhenTrue(const WhenTrue&) = delete;
    WhenTrue& operator=(const WhenTrue&) = delete;

private:
    QTimer m_timer;
};

// Answers the first modal dialog of type Dialog that opens while the guard lives, from inside
// that dialog's own event loop. When none appeared by the end of the scope, the test fails at
// the line that set the guard.
template <class Dialog>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Dialog&)> answer, const char* file = __builtin_FILE(),
                         int line = __builtin_LINE())
        : m_answer(std::move(answer)), m_file(file), m_line(line)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            m_timer.stop();
            m_answered = true;
            m_answer(*dlg);
        });
        m_timer.start(0);
    }
    ~ModalAnswer()
    {
        m_timer.stop();
        if (!m_answered)
            ADD_FAILURE_AT(m_file, m_line) << "the expected dialog never appeared";
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    bool answered() const { return m_answered; }

private:
    QTimer m_timer;
    std::function<void(Dialog&)> m_answer;
    const char* m_file;
    int m_line;
    bool m_answered = false;
};

}  // namespace support
