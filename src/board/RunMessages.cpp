/*
 * Shows a calculation run's messages in the platform message box: errors are task-modal with an
 * error icon and a caption loaded from the string table, warnings use a fixed caption.
 */
#include "board/RunMessages.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace board {

void ShowRunError(QWidget* owner, const QString& text)
{
    platform::ShowPlatformMessageBox(owner, text, platform::LoadString(102),
                                     platform::MB_TASKMODAL | platform::MB_ICONERROR);
}

void ShowRunWarning(QWidget* owner, const QString& text)
{
    // Unlike errors, warnings use MB_OK without MB_TASKMODAL, so they carry no task-modal flag.
    platform::ShowPlatformMessageBox(owner, text, QStringLiteral("Warning"),
                                     platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace board
