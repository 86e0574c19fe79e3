#pragma once
// File and folder pickers. Every picker of the program goes through the installed
// IFilePicker, so tests answer them with paths instead of a desktop dialog.
// An empty result (or empty list) means the user cancelled.

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace platform {

struct FilePickerRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString directory;   // folder the picker starts in
    QString fileName;    // proposed file name (may be empty)
    QString filter;      // Qt filter list, e.g. "Stack files (*.tst *.txt);;All files (*)"
    QString defaultSuffix;  // added by save pickers when the user types none (without '.')
    bool confirmOverwrite = true;  // save pickers only
};

class IFilePicker {
public:
    virtual ~IFilePicker() = default;
    virtual QString openFile(const FilePickerRequest& request) = 0;
    virtual QStringList openFiles(const FilePickerRequest& request) = 0;
    virtual QString saveFile(const FilePickerRequest& request) = 0;
    virtual QString folder(const FilePickerRequest& request) = 0;
};

// The installed picker (the Qt file dialogs unless a test replaced them). While it is up,
// nothing beneath it answers a press (ModalGuard.h).
IFilePicker& FilePicker();

// Installs a picker; nullptr restores the Qt file dialogs. Returns the previous one.
std::unique_ptr<IFilePicker> SetFilePicker(std::unique_ptr<IFilePicker> picker);

}  // namespace platform
