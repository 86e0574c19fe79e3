/*
 * Sends the board's errors to the model's message box and its warnings straight to the platform
 * box under a "Warning" caption; both are task-modal and carry an icon.
 */
#include "board/window/BoardMessages.h"

#include "model/BoardHooks.h"
#include "model/MessageBox.h"
#include "platform/MessageBox.h"

namespace board {

int ShowError(const QString& text, const QString& append)
{
    return ShowMessageBox(text, append, 102, platform::MB_TASKMODAL | platform::MB_ICONERROR);
}

int ShowWarning(const QString& text)
{
    return platform::ShowPlatformMessageBox(model::MessageOwner(), text, QStringLiteral("Warning"),
                                            platform::MB_TASKMODAL | platform::MB_ICONWARNING);
}

}  // namespace board
