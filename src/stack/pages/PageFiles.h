#pragma once
// What the layer pages that name a file share: the folder their pickers start in and the text
// editor that stands in for Notepad.

#include <QString>

class QWidget;

namespace stack {

struct LayerPageContext;

// The folder a page's picker starts in: "Directories"/"Stack", else the Stack folder of the
// installation (the current folder when the page has no board).
QString StackPickerFolder(const LayerPageContext& context);

// Opens the file in the text editor and waits until the editor ends; when no editor can be
// started, says so (the user learns how to choose one). False in that case.
bool EditInNotepad(QWidget* owner, const QString& path);

}  // namespace stack
