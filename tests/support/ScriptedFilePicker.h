#pragma once
// A file picker that answers with the paths a test queued, and remembers each request.
// An empty queue answers like a cancelled dialog.

#include <QStringList>
#include <deque>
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
    const std::vector<platform::FilePickerRequest>& requests() const { return m_requests; }

    QString openFile(const platform::FilePickerRequest& r) override { return One(r); }
    QStringList openFiles(const platform::FilePickerRequest& r) override;
    QString saveFile(const platform::FilePickerRequest& r) override { return One(r); }
    QString folder(const platform::FilePickerRequest& r) override { return One(r); }

private:
    QString One(const platform::FilePickerRequest& r);
    std::deque<QStringList> m_answers;
    std::vector<platform::FilePickerRequest> m_requests;
};

}  // namespace support
