#pragma once
// What the layer pages that name a file share: the folder their pickers start in.

#include <QString>

namespace stack {

struct LayerPageContext;

// The folder a page's picker starts in: "Directories"/"Stack", else the Stack folder of the
// installation (the current folder when the page has no board).
QString StackPickerFolder(const LayerPageContext& context);

}  // namespace stack
