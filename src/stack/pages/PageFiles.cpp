#include "stack/pages/PageFiles.h"

#include <QDir>

#include "board/files/ActiveFile.h"
#include "board/window/BoardContext.h"
#include "stack/layer/StackedDialog.h"

namespace stack {

namespace {

const QString kStackKey = QStringLiteral("Stack");

QString StackFallback(const LayerPageContext& context)
{
    return context.board && !context.board->folders.stack.isEmpty()
               ? context.board->folders.stack
               : QDir::currentPath();
}

}  // namespace

QString StackPickerFolder(const LayerPageContext& context)
{
    return board::RememberedFolder(kStackKey, StackFallback(context));
}

board::FilePick StackFilePick(QWidget* owner, const LayerPageContext& context,
                              const QString& caption, const QString& filter,
                              const QString& fileName)
{
    return board::FilePick(owner, caption, filter, fileName, kStackKey, StackFallback(context))
        .Accept(board::AcceptControlFilePath);
}

}  // namespace stack
