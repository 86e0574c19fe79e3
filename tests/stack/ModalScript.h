#pragma once
// Drives modal dialogs the code under test opens with exec(): each step waits for the active
// modal window to be a dialog of its type and then acts on it (sets controls, presses OK).
// Steps run in order; a step may open the next dialog, whose step then runs inside it. When
// no fitting dialog appears, the test fails and every open modal window is closed, so that
// a test never hangs.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace support {

class ModalScript {
public:
    ModalScript() : m_state(std::make_shared<State>()) {}
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    ~ModalScript()
    {
        EXPECT_TRUE(m_state->steps.empty()) << m_state->steps.size() << " dialog(s) never opened";
        m_state->steps.clear();
    }

    // Acts on the next dialog of type D.
    template <class D>
    ModalScript& Then(std::function<void(D&)> action)
    {
        m_state->steps.push_back({[](QWidget* w) { return qobject_cast<D*>(w) != nullptr; },
                                  [action](QWidget* w) { action(*qobject_cast<D*>(w)); }});
        if (m_state->steps.size() == 1)
            Schedule(m_state, 0);
        return *this;
    }

private:
    struct Step {
        std::function<bool(QWidget*)> fits;
        std::function<void(QWidget*)> act;
    };
    struct State {
        std::deque<Step> steps;
        int tries = 0;
    };
    static constexpr int kMaxTries = 400;

    static void Schedule(const std::shared_ptr<State>& state, int ms)
    {
        QTimer::singleShot(ms, [state] { Poll(state); });
    }
    static void Poll(const std::shared_ptr<State>& state)
    {
        if (state->steps.empty())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && state->steps.front().fits(modal)) {
            Step step = state->steps.front();
            state->steps.pop_front();
            state->tries = 0;
            Schedule(state, 0);  // the next step may wait inside the dialog this one opens
            step.act(modal);
            return;
        }
        if (++state->tries < kMaxTries) {
            Schedule(state, 5);
            return;
        }
        ADD_FAILURE() << "an expected dialog did not open";
        state->steps.clear();
        while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    }

    std::shared_ptr<State> m_state;
};

}  // namespace support
