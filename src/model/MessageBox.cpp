#include "model/MessageBox.h"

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
