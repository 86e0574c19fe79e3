#include "platform/FilePicker.h"

#include <QAbstractItemView>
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
// holds, and opens the rows selected in that listing in preference to the name typed. A
// folder it listed once keeps hidden the files that the "Files of type" of that moment did
// not match; a listing arrives some time after the folder is shown; and once a partial name
// greyed "Open", nothing later made it live again. So a name typed key by key was refused
// unless Enter was pressed, whatever the listing held. The picker goes by the name field
// whenever it changed after the last press in the listing (a file chosen there is put into
// the field as well; a folder is not): every name in it (relative ones lie in the folder
// shown) that is a file on the disk is opened, whatever the listing holds, and "Open" is
// live for it after every key; a folder named there is gone into. A folder chosen in the
// listing is Qt's to open.
class OpenPicker : public QFileDialog {
public:
    OpenPicker(const FilePickerRequest& r, const QString& start, FileMode mode)
        : QFileDialog(r.owner, r.caption, start, r.filter)
    {
        setFileMode(mode);
        Attach();
    }

    // The files chosen, once the picker was accepted.
    QStringList Chosen() const { return m_chosen.isEmpty() ? selectedFiles() : m_chosen; }

    void accept() override
    {
        const QStringList typed = TypedNames();
        if (!m_named || typed.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        if (typed.size() == 1 && QFileInfo(typed.constFirst()).isDir()) {
            setDirectory(typed.constFirst());
            m_edit->clear();
            return;
        }
        if (!TypedFilesExist(typed)) {
            QFileDialog::accept();   // Qt says which name it cannot find
            return;
        }
        m_chosen = typed;
        QDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        Attach();   // a dialog that gave up a desktop's own picker builds its controls now
        QFileDialog::showEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::EnabledChange:
            if (watched == m_open.data())
                KeepOpenLive();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            if (watched != m_open.data())
                m_named = false;
            break;
        default:
            break;
        }
        return QFileDialog::eventFilter(watched, event);
    }

private:
    void Attach()
    {
        if (m_edit && m_open)
            return;
        auto* buttons = findChild<QDialogButtonBox*>();
        m_open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        m_edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!m_edit || !m_open)
            return;
        // After Qt's own handling of the same change, which may grey the button.
        connect(m_edit, &QLineEdit::textChanged, this, [this] {
            m_named = true;
            KeepOpenLive();
        });
        m_open->installEventFilter(this);
        // A file chosen with the mouse or the keys in the listing is the user's latest word.
        for (const char* name : {"listView", "treeView"}) {
            if (auto* view = findChild<QAbstractItemView*>(QLatin1String(name))) {
                view->installEventFilter(this);
                view->viewport()->installEventFilter(this);
            }
        }
    }

    // The names in the name field as Qt reads them: one name, or several each in double
    // quotes; relative ones in the folder shown.
    QStringList TypedNames() const
    {
        const QString text = m_edit ? m_edit->text() : QString();
        QStringList names;
        if (!text.contains(QLatin1Char('"'))) {
            names << text;
        } else {
            const QStringList tokens = text.split(QLatin1Char('"'));
            for (qsizetype i = 1; i < tokens.size(); i += 2)
                names << tokens[i];
        }
        QStringList paths;
        const QDir shown = directory();
        for (const QString& name : std::as_const(names)) {
            if (name.isEmpty())
                continue;
            paths << QDir::cleanPath(shown.absoluteFilePath(name));
        }
        return paths;
    }

    bool TypedFilesExist(const QStringList& typed) const
    {
        if (typed.isEmpty() || (fileMode() != ExistingFiles && typed.size() != 1))
            return false;
        return std::all_of(typed.cbegin(), typed.cend(),
                           [](const QString& f) { return QFileInfo(f).isFile(); });
    }

    void KeepOpenLive()
    {
        if (m_open && m_named && !m_open->isEnabled() && TypedFilesExist(TypedNames()))
            m_open->setEnabled(true);
    }

    QPointer<QLineEdit> m_edit;
    QPointer<QWidget> m_open;   // as a widget: its filter sees it while it is being destroyed
    bool m_named = false;       // the name field changed after the last press in the listing
    QStringList m_chosen;
};

// An open picker: one existing file, or several.
QStringList PickExisting(const FilePickerRequest& r, const QString& start,
                         QFileDialog::FileMode mode)
{
    OpenPicker dialog(r, start, mode);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.Chosen();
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
