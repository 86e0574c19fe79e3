#pragma once
// What the layer pages that name a file share: the folder their pickers start in, and the
// colour table their previews colour materials from.

#include <QString>

#include "board/settings/PickerFolders.h"

class QWidget;

namespace stack {

struct LayerPageContext;

// A pick of a page's file that starts in "Directories"/"Stack", else the Stack folder of the
// installation (the current folder when the page has no board), and does not store the
// folder back.
board::FilePick StackFolderPick(QWidget* owner, const LayerPageContext& context,
                                const QString& caption, const QString& filter,
                                const QString& fileName);

// The same pick for a file the layer block names: the chosen path must fit a control file's
// line.
board::FilePick StackFilePick(QWidget* owner, const LayerPageContext& context,
                              const QString& caption, const QString& filter,
                              const QString& fileName);

// The board's colour table; without a board, the name the board starts with.
QString PageColorTable(const LayerPageContext& context);

}  // namespace stack
