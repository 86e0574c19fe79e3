#pragma once
// The pages of the layer types that need no geometry of their own: thin film and the
// C-method's "Parallel to Previous" show nothing (the dialog's common values describe the
// layer); the RCWA gradient page and the sequence page each name one file that the solver
// reads, and let the user pick it and open it in the text editor; the sequence page also
// opens it in the stack editor.

#include <QString>
#include <memory>

#include "stack/layer/StackedDialog.h"

namespace Ui {
class PgEmpty;
class DlgPgRCWACont;
class DlgPgSequence;
}  // namespace Ui

namespace stack {

// Thin film (page 151).
class CDlgPlaneHomogeneous : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPlaneHomogeneous(QWidget* parent = nullptr);
    ~CDlgPlaneHomogeneous() override;

private:
    std::unique_ptr<Ui::PgEmpty> m_ui;
};

// "Parallel to Previous" of C-method stacks (page 185).
class CDlgPgCParallel : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgCParallel(QWidget* parent = nullptr);
    ~CDlgPgCParallel() override;

private:
    std::unique_ptr<Ui::PgEmpty> m_ui;
};

// The file a file page names, as its field shows it.
struct PageFileValues {
    QString file;
};

// RCWA gradient (page 154): the gradient file ".f1d" or ".ngr".
class CDlgPgRCWACont : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgRCWACont(QWidget* parent = nullptr);
    ~CDlgPgRCWACont() override;

    void OnSetActive() override;
    void OnKillActive() override;
    bool ValidatePage() override;

    void OnPickFile();
    void OnNotepad();

    PageFileValues m_values;

private:
    std::unique_ptr<Ui::DlgPgRCWACont> m_ui;
};

// Sequence (page 153): the sequence file ".seq".
class CDlgPgSequence : public TStackedPage {
    Q_OBJECT
public:
    explicit CDlgPgSequence(QWidget* parent = nullptr);
    ~CDlgPgSequence() override;

    void OnSetActive() override;
    void OnKillActive() override;

    void OnPickFile();
    void OnNotepad();
    // Opens the file in the stack editor (in sequence mode for a ".seq" name); a name the
    // editor saved under becomes the page's file.
    void OnEdit();

    PageFileValues m_values;

private:
    std::unique_ptr<Ui::DlgPgSequence> m_ui;
};

}  // namespace stack
