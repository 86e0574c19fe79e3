/*
 * Combines text, appended text and caption for the platform's message boxes, and routes
 * board-owned errors through a counter of live OneErrorBox objects. While that counter is above
 * zero, errors are stored as texts instead of shown; the outermost destructor joins them with
 * blank lines into one box.
 */
#include "model/MessageBox.h"

#include <QFileInfo>
#include <QStringList>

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

namespace {

// The errors held while a OneErrorBox lives, and how many live.
struct HeldErrors {
    int depth = 0;
    QStringList texts;
};

HeldErrors& Held()
{
    static HeldErrors held;
    return held;
}

}  // namespace

OneErrorBox::OneErrorBox()
{
    ++Held().depth;
}

OneErrorBox::~OneErrorBox()
{
    HeldErrors& held = Held();
    // Inner boxes return here, and so does an outermost box that held nothing, so no empty error
    // box appears.
    if (--held.depth > 0 || held.texts.isEmpty())
        return;
    const QString text = held.texts.join(QStringLiteral("\n\n"));
    // The depth is already 0, so the ShowError below shows at once instead of holding the joined
    // text again.
    held.texts.clear();
    ShowError(text);
}

int ShowError(const QString& text, const QString& append)
{
    if (Held().depth > 0) {
        // The caller gets OK as if the box had been dismissed; errors with their own owner are
        // never held.
        Held().texts.append(text + append);
        return platform::IDOK;
    }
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
