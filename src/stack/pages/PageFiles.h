#pragma once
// What the layer pages that name a file share: the folder their pickers start in.

#include <QString>

#include "board/settings/PickerFolders.h"

class QWidget;

namespace stack {

struct LayerPageContext;

// The folder a page's picker starts in: "Directories"/"Stack", else the Stack folder of the
// installation (the current folder when the page has no board).
QString StackPickerFolder(const LayerPageContext& context);

// A pick of a page's file that starts in that folder and does not store the folder back; the
// chosen path must fit a control file's line.
board::FilePick StackFilePick(QWidget* owner, const LayerPageContext& context,
                              const QString& caption, const QString& filter,
                              const QString& fileName);

}  // namespace stack
