#include "stack/pages/PageFiles.h"

#include <QDir>

#include "board/settings/PickerFolders.h"
#include "board/window/BoardContext.h"
#include "platform/MessageBox.h"
#include "platform/Programs.h"
#include "stack/layer/StackedDialog.h"

namespace stack {

QString StackPickerFolder(const LayerPageContext& context)
{
    const QString fallback = context.board && !context.board->folders.stack.isEmpty()
                                 ? context.board->folders.stack
                                 : QDir::currentPath();
    return board::RememberedFolder(QStringLiteral("Stack"), fallback);
}

bool EditInNotepad(QWidget* owner, const QString& path)
{
    if (platform::OpenInTextEditor(path, true))
        return true;
    platform::ErrorBox(owner,
                       QStringLiteral("The text editor cannot be started: ") +
                           platform::TextEditorProgram() +
                           QStringLiteral("\nName the editor of your choice in the environment "
                                          "variable TALVEN_EDITOR."),
                       QStringLiteral("Error"));
    return false;
}

}  // namespace stack
