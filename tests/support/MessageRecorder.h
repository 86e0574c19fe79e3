#pragma once
// Records every message box the code under test shows and answers it without a window.
// Answers are taken from a queue; when it is empty the first button of the box is pressed
// (OK, Yes, Abort or Retry). Installing a recorder replaces the previous handler until the
// recorder goes out of scope.
//
// whileUp() runs code at the moment a box is "up", before it is answered: what a user (or
// assistive technology) could do to the windows beneath it then.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/MessageBox.h"

namespace support {

struct RecordedMessage {
    QString text;
    QString caption;
    unsigned flags = 0;
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void answer(int button) { m_answers.push_back(button); }
    // Runs the action while the next box is up (once; actions queue for the boxes after).
    void whileUp(std::function<void()> action) { m_whileUp.push_back(std::move(action)); }
    const std::vector<RecordedMessage>& messages() const { return m_messages; }
    QStringList texts() const;
    bool empty() const { return m_messages.empty(); }
    void clear() { m_messages.clear(); }

private:
    std::vector<RecordedMessage> m_messages;
    std::deque<int> m_answers;
    std::deque<std::function<void()>> m_whileUp;
    platform::MessageBoxHandler m_previous;
};

}  // namespace support
