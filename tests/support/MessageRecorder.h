#pragma once
// Records every message box the code under test shows and answers it without a window.
// Answers are taken from a queue; when it is empty the first button of the box is pressed
// (OK, Yes, Abort or Retry). Installing a recorder replaces the previous handler until the
// recorder goes out of scope.

#include <QString>
#include <QStringList>
#include <deque>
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
    const std::vector<RecordedMessage>& messages() const { return m_messages; }
    QStringList texts() const;
    bool empty() const { return m_messages.empty(); }
    void clear() { m_messages.clear(); }

private:
    std::vector<RecordedMessage> m_messages;
    std::deque<int> m_answers;
    platform::MessageBoxHandler m_previous;
};

}  // namespace support
