#pragma once
// A file picker that answers with the paths a test queued, and remembers each request.
// An empty queue answers like a cancelled dialog. whileUp() runs code at the moment the
// picker is "up", before it answers: what a user could do to the windows beneath it then.

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/FilePicker.h"

namespace support {

class ScriptedFilePicker : public platform::IFilePicker {
public:
    // Installs a new picker and returns it; it stays installed until Uninstall() or the
    // next Install().
    static ScriptedFilePicker& Install();
    static void Uninstall();

    void answer(const QString& path) { m_answers.push_back(QStringList{path}); }
    void answerMany(const QStringList& paths) { m_answers.push_back(paths); }
    // Runs the action while the next picker is up (once; actions queue for the pickers after).
    void whileUp(std::function<void()> action) { m_whileUp.push_back(std::move(action)); }
    const std::vector<platform::FilePickerRequest>& requests() const { return m_requests; }

    QString openFile(const platform::FilePickerRequest& r) override { return One(r); }
    QStringList openFiles(const platform::FilePickerRequest& r) override;
    QString saveFile(const platform::FilePickerRequest& r) override { return One(r); }
    QString folder(const platform::FilePickerRequest& r) override { return One(r); }

private:
    QString One(const platform::FilePickerRequest& r);
    std::deque<QStringList> m_answers;
    std::vector<platform::FilePickerRequest> m_requests;
    std::deque<std::function<void()>> m_whileUp;
};

}  // namespace support
