#include "platform/FilePicker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/ModalGuard.h"

namespace platform {
namespace {

class QtFilePicker : public IFilePicker {
public:
    QString openFile(const FilePickerRequest& r) override
    {
        return QFileDialog::getOpenFileName(r.owner, r.caption, StartPath(r), r.filter);
    }
    QStringList openFiles(const FilePickerRequest& r) override
    {
        return QFileDialog::getOpenFileNames(r.owner, r.caption, StartPath(r), r.filter);
    }
    QString saveFile(const FilePickerRequest& r) override
    {
        QFileDialog dialog(r.owner, r.caption, r.directory, r.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!r.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(r.defaultSuffix);
        if (!r.confirmOverwrite)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // A folder proposed as the name (the stack's folder for a new sequence file) is where
        // the picker starts, so that a name typed there lands in it and not beside it.
        if (QFileInfo(StartPath(r)).isDir() && !r.fileName.isEmpty())
            dialog.setDirectory(StartPath(r));
        else if (!r.fileName.isEmpty())
            dialog.selectFile(r.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    QString folder(const FilePickerRequest& r) override
    {
        return QFileDialog::getExistingDirectory(r.owner, r.caption, r.directory);
    }

private:
    // A proposed name with a folder of its own (the active file's full path) starts the
    // picker there; a bare name is looked for in the remembered folder.
    static QString StartPath(const FilePickerRequest& r)
    {
        if (r.fileName.isEmpty())
            return r.directory;
        if (r.directory.isEmpty())
            return r.fileName;
        return QDir(r.directory).filePath(r.fileName);
    }
};

std::unique_ptr<IFilePicker>& Installed()
{
    static std::unique_ptr<IFilePicker> picker = std::make_unique<QtFilePicker>();
    return picker;
}

// Hands every request to the installed picker while nothing beneath it answers a press: a
// desktop's own dialog may not be a window of ours, and a test answers without any window.
class GuardedPicker : public IFilePicker {
public:
    using Request = FilePickerRequest;
    QString openFile(const Request& r) override { return Frozen(&IFilePicker::openFile, r); }
    QStringList openFiles(const Request& r) override { return Frozen(&IFilePicker::openFiles, r); }
    QString saveFile(const Request& r) override { return Frozen(&IFilePicker::saveFile, r); }
    QString folder(const Request& r) override { return Frozen(&IFilePicker::folder, r); }

private:
    template <class Result>
    static Result Frozen(Result (IFilePicker::*pick)(const Request&), const Request& r)
    {
        const InputFreeze freeze;
        return (*Installed().*pick)(r);
    }
};

}  // namespace

IFilePicker& FilePicker()
{
    static GuardedPicker guarded;
    return guarded;
}

std::unique_ptr<IFilePicker> SetFilePicker(std::unique_ptr<IFilePicker> picker)
{
    std::unique_ptr<IFilePicker> previous = std::move(Installed());
    Installed() = picker ? std::move(picker) : std::make_unique<QtFilePicker>();
    return previous;
}

}  // namespace platform
