/*
 * Builds the file pickers of the layer pages and finds the colour table their previews use. Both
 * pickers start from the board's stack folder, and the control file variant also checks that the
 * chosen path fits a control file line.
 */
#include "stack/pages/PageFiles.h"

#include <QDir>

#include "board/files/ActiveFile.h"
#include "board/settings/BoardParams.h"
#include "board/window/BoardContext.h"
#include "stack/layer/StackedDialog.h"

namespace stack {

namespace {

const QString kStackKey = QStringLiteral("Stack");

QString StackFallback(const LayerPageContext& context)
{
    // The board's stack folder when there is a board and the folder is set, else the process's
    // current folder.
    return context.board && !context.board->folders.stack.isEmpty()
               ? context.board->folders.stack
               : QDir::currentPath();
}

}  // namespace

board::FilePick StackFolderPick(QWidget* owner, const LayerPageContext& context,
                                const QString& caption, const QString& filter,
                                const QString& fileName)
{
    // kStackKey names the stored start folder for the picker; the fallback is used when none is
    // stored.
    return board::FilePick(owner, caption, filter, fileName, kStackKey, StackFallback(context));
}

board::FilePick StackFilePick(QWidget* owner, const LayerPageContext& context,
                              const QString& caption, const QString& filter,
                              const QString& fileName)
{
    // Same start folder, plus the control file path check on the chosen name.
    return StackFolderPick(owner, context, caption, filter, fileName)
        .Accept(board::AcceptControlFilePath);
}

QString PageColorTable(const LayerPageContext& context)
{
    // Without a board, a default CBoardParams gives the table path a board starts with.
    return context.board ? context.board->Params().m_pathColorTab : CBoardParams().m_pathColorTab;
}

}  // namespace stack
