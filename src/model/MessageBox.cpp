#include "model/MessageBox.h"

#include <QFileInfo>

#include "model/BoardHooks.h"
#include "platform/StringTable.h"

int ShowMessageBox(const QString& text, const QString& append, unsigned captionID,
                   unsigned flags)
{
    return platform::ShowPlatformMessageBox(model::MessageOwner(), text + append,
                                            platform::LoadString(captionID), flags);
}

int ShowMessageBox(unsigned textID, const QString& append, unsigned captionID, unsigned flags)
{
    return ShowMessageBox(platform::LoadString(textID), append, captionID, flags);
}

namespace model {

int ShowError(const QString& text, const QString& append)
{
    return ShowError(MessageOwner(), text, append);
}

int ShowError(unsigned textID, const QString& append)
{
    return ShowError(platform::LoadString(textID), append);
}

int ShowError(QWidget* owner, const QString& text, const QString& append)
{
    return platform::ErrorBox(owner, text + append, platform::LoadString(102));
}

int ShowWriteError(const QString& path, const QString& reason)
{
    return ShowError(QStringLiteral("Write Error: could not write\n") +
                         QFileInfo(path).absoluteFilePath() + QLatin1Char('\n') + reason);
}

int ShowWarning(const QString& text)
{
    return platform::WarningBox(MessageOwner(), text, QStringLiteral("Warning"));
}

int ShowNote(const QString& text)
{
    return platform::NoteBox(MessageOwner(), text, QStringLiteral("Note"));
}

}  // namespace model
