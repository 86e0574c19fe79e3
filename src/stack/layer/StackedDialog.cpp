/*
 * Implements the page framework. The dialog keeps its pages as a list of entries, each with an id,
 * an owned page and created and active flags, and SetActivePage leaves at most one entry marked
 * active. AddPage gives each page a copy of the dialog's context and runs its OnInitPage.
 * SetActivePage leaves the marked page before it shows the target. done ends the dialog first and
 * only then runs DestroyAllPages, which stores and destroys every created page. Field checks run
 * for all tables on OK, or for one control when its edit is left.
 */
#include "stack/layer/StackedDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "board/window/BoardContext.h"
#include "platform/ModalGuard.h"
#include "platform/ProgramRunner.h"
#include "stack/refrindex/RefrIndexEditor.h"

namespace stack {

// ---------------------------------------------------------------------------------------------
// TStackedPage

TStackedPage::TStackedPage(QWidget* parent) : QWidget(parent) {}

TStackedPage::~TStackedPage() = default;

bool TStackedPage::EditMedium(CRefractionData& medium, const QString& caption)
{
    // A page whose context has no board still hands the editor a board: this default-constructed
    // one, shared by every call.
    static const board::BoardContext kNoBoard;
    return EditRefractiveIndex(this, m_context.board ? *m_context.board : kNoBoard, medium,
                               caption);
}

void TStackedPage::ShowDeclaredFields()
{
    for (const Declared& d : m_declared)
        d.show();
}

void TStackedPage::StoreDeclaredFields()
{
    for (const Declared& d : m_declared)
        d.store();
}

bool TStackedPage::CheckDeclaredFields()
{
    for (const Declared& d : m_declared) {
        // A null control asks the table for all of its fields. The first table that refuses ends
        // the loop, so tables declared after it are not checked on this OK.
        if (auto refused = d.check(nullptr)) {
            platform::RefuseField(this, *refused, window()->windowTitle());
            return false;
        }
    }
    return true;
}

void TStackedPage::WatchControls(const std::vector<QByteArray>& controls)
{
    // The framework's check of an edit runs when the user leaves it.
    for (const QByteArray& name : controls) {
        // A name the form holds no line edit for, such as a check box, is skipped here. Such a
        // control is checked only on OK.
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!edit)
            continue;
        connect(edit, &QLineEdit::editingFinished, this, [this, name] { CheckOneField(name); });
    }
}

bool LeavingForCancel(QWidget* dialog)
{
    // The user who presses Cancel wants nothing checked.
    QWidget* focus = QApplication::focusWidget();
    // Only a focus inside this same dialog counts, so a Cancel button in another window does not
    // stop the check.
    return focus && focus->objectName() == QLatin1String("cancelButton") && focus->window() == dialog;
}

void TStackedPage::CheckOneField(const QByteArray& control)
{
    // A page that is not shown (the dialog is switching types or ending) checks nothing.
    if (!isVisible() || LeavingForCancel(window()))
        return;
    // Only the first table that lists the control checks it, into a copy and for that control
    // alone. The loop ends there whether or not it refused.
    for (const Declared& d : m_declared) {
        if (std::find(d.controls.begin(), d.controls.end(), control) == d.controls.end())
            continue;
        if (auto refused = d.check(control.constData()))
            platform::RefuseField(this, *refused, window()->windowTitle());
        return;
    }
}

void TStackedPage::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc inside a page neither confirm nor cancel the dialog.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepting the key keeps it from reaching the dialog, where Return would press the
        // default button and Esc would reject.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------
// TStackedDialog

TStackedDialog::TStackedDialog(QWidget* parent) : QDialog(parent) {}

TStackedDialog::~TStackedDialog() = default;

void TStackedDialog::SetPlaceholder(QWidget* placeholder)
{
    m_pPlaceholder = placeholder;
    // A placeholder without a layout would not lay out the pages; a zero-margin vertical layout
    // lets each added page fill its area.
    if (!placeholder->layout()) {
        auto* layout = new QVBoxLayout(placeholder);
        layout->setContentsMargins(0, 0, 0, 0);
    }
}

TStackedPageInfo* TStackedDialog::Find(int id)
{
    for (TStackedPageInfo& info : m_pages)
        if (info.id == id)
            return &info;
    return nullptr;
}

TStackedPage* TStackedDialog::AddPage(int id)
{
    std::unique_ptr<TStackedPage> page = CreatePage(id);
    if (!page)
        return nullptr;
    TStackedPage* p = page.get();
    p->m_iId = id;
    // The context is copied here, so a later SetPageContext reaches only pages added after it.
    p->m_context = m_context;
    p->hide();
    QWidget* host = m_pPlaceholder ? m_pPlaceholder : this;
    p->setParent(host);
    if (host->layout())
        host->layout()->addWidget(p);
    TStackedPageInfo info;
    info.id = id;
    info.page = std::move(page);
    m_pages.push_back(std::move(info));
    p->OnInitPage();
    // The entry is marked created only once OnInitPage has returned; DestroyAllPages skips any
    // entry that is not.
    m_pages.back().created = true;
    return p;
}

void TStackedDialog::LeaveActive(TStackedPageInfo* active)
{
    if (!active)
        return;
    active->page->OnKillActive();
    active->page->hide();
    active->active = false;
    OnPageChanged(active->id, false);
}

void TStackedDialog::SetActivePage(int id)
{
    TStackedPageInfo* target = nullptr;
    TStackedPageInfo* active = nullptr;
    for (TStackedPageInfo& info : m_pages) {
        if (!target && info.id == id)
            target = &info;
        if (!active && info.active)
            active = &info;
    }
    LeaveActive(active);
    if (!target)
        return;
    target->page->show();
    target->page->OnSetActive();
    target->active = true;
    OnPageChanged(id, true);
}

void TStackedDialog::DeactivateActivePage()
{
    for (TStackedPageInfo& info : m_pages) {
        if (info.active) {
            LeaveActive(&info);
            return;
        }
    }
}

TStackedPage* TStackedDialog::GetActivePage() const
{
    for (const TStackedPageInfo& info : m_pages)
        if (info.active)
            return info.page.get();
    return nullptr;
}

TStackedPage* TStackedDialog::Page(int id) const
{
    for (const TStackedPageInfo& info : m_pages)
        if (info.id == id)
            return info.page.get();
    return nullptr;
}

void TStackedDialog::DestroyAllPages()
{
    for (TStackedPageInfo& info : m_pages) {
        if (!info.created)
            continue;
        // The flags are cleared before the last calls, so a second run of DestroyAllPages finds
        // nothing to do for this entry.
        info.created = false;
        info.active = false;
        info.page->OnKillActive();
        info.page->OnDestroyPage();
        info.page.reset();
    }
    m_pages.clear();
}

void TStackedDialog::reject()
{
    // While outside programs are awaited, the dialog does not end here. It asks them to stop and
    // leaves ending, with the Rejected result, to DoneWhenUncovered.
    if (platform::WaitingForPrograms()) {
        // Ending now would destroy the pages under the page that waits.
        platform::StopWaitedPrograms();
        platform::DoneWhenUncovered(this, QDialog::Rejected);
        return;
    }
    QDialog::reject();
}

void TStackedDialog::done(int result)
{
    // The result is set and the dialog hidden first; only then do the pages store into the record
    // and get destroyed.
    QDialog::done(result);
    DestroyAllPages();
}

}  // namespace stack
