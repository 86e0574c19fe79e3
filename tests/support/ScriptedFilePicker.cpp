/*
 * Installs a scripted picker as the platform file picker and answers each request from its queues;
 * calls for a single path take the first path of the next answer.
 */
#include "support/ScriptedFilePicker.h"

namespace support {

ScriptedFilePicker& ScriptedFilePicker::Install()
{
    auto picker = std::make_unique<ScriptedFilePicker>();
    ScriptedFilePicker& ref = *picker;
    platform::SetFilePicker(std::move(picker));
    return ref;
}

void ScriptedFilePicker::Uninstall()
{
    platform::SetFilePicker(nullptr);
}

QStringList ScriptedFilePicker::openFiles(const platform::FilePickerRequest& r)
{
    // The request is recorded before the whileUp action runs and before any answer is given, even
    // when the answer turns out to be a cancel.
    m_requests.push_back(r);
    if (!m_whileUp.empty()) {
        const std::function<void()> action = std::move(m_whileUp.front());
        m_whileUp.pop_front();
        action();
    }
    if (m_answers.empty())
        return {};
    QStringList paths = m_answers.front();
    m_answers.pop_front();
    return paths;
}

QString ScriptedFilePicker::One(const platform::FilePickerRequest& r)
{
    const QStringList paths = openFiles(r);
    // An empty answer, or an empty queue, gives an empty QString, as a cancelled dialog does; any
    // paths after the first are dropped.
    return paths.isEmpty() ? QString() : paths.constFirst();
}

}  // namespace support
