/*
 * Two task-modal message boxes owned by model::MessageOwner(): errors with an error icon and a
 * title from the string table, warnings with a warning icon and the title "Warning".
 */
#include "board/BoardMessages.h"

#include "model/BoardHooks.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace board {

// The appended text follows the main text with no separator, so "Write Error" plus a path reads as
// one run-on line.
int ShowError(const QString& text, const QString& append)
{
    return platform::ShowPlatformMessageBox(model::MessageOwner(), text + append,
                                            platform::LoadString(102),
                                            platform::MB_TASKMODAL | platform::MB_ICONERROR);
}

int ShowWarning(const QString& text)
{
    return platform::ShowPlatformMessageBox(model::MessageOwner(), text, QStringLiteral("Warning"),
                                            platform::MB_TASKMODAL | platform::MB_ICONWARNING);
}

}  // namespace board
