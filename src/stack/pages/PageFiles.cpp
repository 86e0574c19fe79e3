#include "stack/pages/PageFiles.h"

#include <QDir>

#include "board/settings/PickerFolders.h"
#include "board/window/BoardContext.h"
#include "stack/layer/StackedDialog.h"

namespace stack {

QString StackPickerFolder(const LayerPageContext& context)
{
    const QString fallback = context.board && !context.board->folders.stack.isEmpty()
                                 ? context.board->folders.stack
                                 : QDir::currentPath();
    return board::RememberedFolder(QStringLiteral("Stack"), fallback);
}

}  // namespace stack
