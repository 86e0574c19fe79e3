/*
 * Installs a message-box handler that logs each box, runs the next queued whileUp action, then
 * returns the next queued answer or else the box's first button; the destructor puts back the
 * handler that was replaced.
 */
#include "support/MessageRecorder.h"

namespace support {
namespace {

// Only the type bits of the flags count here: YESNO and YESNOCANCEL both give Yes, and any other
// type gives OK.
int FirstButton(unsigned flags)
{
    switch (flags & platform::MB_TYPEMASK) {
    case platform::MB_ABORTRETRYIGNORE: return platform::IDABORT;
    case platform::MB_YESNOCANCEL:
    case platform::MB_YESNO: return platform::IDYES;
    case platform::MB_RETRYCANCEL: return platform::IDRETRY;
    default: return platform::IDOK;
    }
}

}  // namespace

MessageRecorder::MessageRecorder()
{
    m_previous = platform::SetMessageBoxHandler(
        [this](QWidget*, const QString& text, const QString& caption, unsigned flags) {
            m_messages.push_back({text, caption, flags});
            if (!m_whileUp.empty()) {
                // The action is moved out and popped before it runs, so a box shown from inside it
                // takes the next queued action, not this one.
                const std::function<void()> action = std::move(m_whileUp.front());
                m_whileUp.pop_front();
                action();
            }
            if (m_answers.empty())
                return FirstButton(flags);
            const int button = m_answers.front();
            m_answers.pop_front();
            return button;
        });
}

MessageRecorder::~MessageRecorder()
{
    platform::SetMessageBoxHandler(std::move(m_previous));
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const RecordedMessage& m : m_messages)
        list << m.text;
    return list;
}

}  // namespace support
