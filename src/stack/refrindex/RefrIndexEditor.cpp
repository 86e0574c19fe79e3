#include "stack/refrindex/RefrIndexEditor.h"

#include "platform/MessageBox.h"

namespace stack {

bool EditRefractiveIndex(QWidget* owner, const board::BoardContext&, CRefractionData&,
                         const QString& caption)
{
    platform::ShowPlatformMessageBox(owner,
                                     QStringLiteral("The refractive-index editor is not available yet."),
                                     caption, platform::MB_OK | platform::MB_ICONINFORMATION);
    return false;
}

}  // namespace stack
