#include "platform/FilePicker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "platform/ModalGuard.h"

namespace platform {
namespace {

// Qt's own file dialog makes "Open" live only for a name that its listing of the folders
// holds. A folder it listed once keeps hidden the files that the "Files of type" of that
// moment did not match, also after another type is chosen while another folder is shown; and
// a dialog lists the folder the previous picker showed when it opens. So the full path of a
// project that a run wrote into the results folder after the result picker showed it, typed
// into the stack picker, left "Open" grey for good. The dialog's own Open looks at the disk,
// not at its listing: "Open" stays live while every name typed is a file that exists.
class OpenLiveForTypedFiles : public QObject {
public:
    explicit OpenLiveForTypedFiles(QFileDialog& dialog) : QObject(&dialog), m_dialog(dialog)
    {
        dialog.installEventFilter(this);
        Attach();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The dialog may build its controls only when it is shown.
        if (watched == &m_dialog && event->type() == QEvent::Show)
            Attach();
        else if (event->type() == QEvent::EnabledChange && watched == m_open.data() &&
                 !m_open->isEnabled() && TypedFilesExist())
            m_open->setEnabled(true);
        return false;
    }

private:
    void Attach()
    {
        if (m_open)
            return;
        auto* buttons = m_dialog.findChild<QDialogButtonBox*>();
        m_edit = m_dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        m_open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!m_open || !m_edit)
            return;
        m_open->installEventFilter(this);
        if (!m_open->isEnabled() && TypedFilesExist())
            m_open->setEnabled(true);
    }

    bool TypedFilesExist() const
    {
        if (m_edit->text().trimmed().isEmpty())
            return false;
        const QStringList files = m_dialog.selectedFiles();
        return !files.isEmpty() && std::all_of(files.cbegin(), files.cend(), [](const QString& f) {
            return QFileInfo(f).isFile();
        });
    }

    QFileDialog& m_dialog;
    QPointer<QLineEdit> m_edit;
    QPointer<QWidget> m_open;   // as a widget: its filter sees it while it is being destroyed
};

// An open picker: one existing file, or several.
QStringList PickExisting(const FilePickerRequest& r, const QString& start,
                         QFileDialog::FileMode mode)
{
    QFileDialog dialog(r.owner, r.caption, start, r.filter);
    dialog.setFileMode(mode);
    new OpenLiveForTypedFiles(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

class QtFilePicker : public IFilePicker {
public:
    QString openFile(const FilePickerRequest& r) override
    {
        return PickExisting(r, StartPath(r), QFileDialog::ExistingFile).value(0);
    }
    QStringList openFiles(const FilePickerRequest& r) override
    {
        return PickExisting(r, StartPath(r), QFileDialog::ExistingFiles);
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
