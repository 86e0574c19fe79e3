#pragma once
// The page framework of the layer dialog: a dialog that owns one page per layer type, places
// them all at one placeholder and shows at most one at a time. Pages are created once, when
// the dialog adds them, and live until the dialog ends; choosing another type only hides one
// page and shows another, so a page keeps its own control state (check boxes, list
// selections) while it lives.
//
// Writing a page
// --------------
// A page is a TStackedPage with a Designer form of its own (resources/<Page>.ui, set up in
// the constructor with setupUi(this)), a field table and its own logic. The page factory
// (stack/pages/PageFactory.cpp) creates it for its page id. Everything the page needs of the
// layer dialog comes through Context(): the working record Layer() that the page loads from
// and stores into, the method, the periods, the folder of the stack file, the board's
// context. A page holds no copy of the record.
//
// The protocol, in the order the framework drives it:
//   OnInitPage()      once, after the page was created and placed: set up lists, tooltips,
//                     charts, connect buttons. Context() is valid from here on.
//   OnSetActive()     each time the page is shown: load the controls from Layer().
//   OnKillActive()    each time the page is left (another type chosen, the same page shown
//                     anew, OK pressed) and once more for every page when the dialog ends,
//                     also for pages never shown: store the controls into Layer(). Must be
//                     harmless for a page that was never shown.
//   OnDestroyPage()   once, before the page is deleted.
//   ValidatePage()    OK was pressed on this page: check what OK would store. Return false
//                     after telling the user (the dialog then stays open and stores nothing).
//   RunSlicing()      OK was pressed on a slicing page: run or check the slicing; nonzero
//                     keeps the dialog open (the page has said why), 0 lets OK go on.
//
// Fields: a page declares its field tables once (DeclareFields) over the record they edit:
// a values struct of the page (in the constructor or OnInitPage), or Layer() itself (in
// OnInitPage: Context() and Layer() are not there before).
// Then the defaults of the protocol move them: OnSetActive() shows every declared table,
// OnKillActive() takes every value that converts (silently: a value the user typed wrongly
// was refused when the field was left, and keeps the record's value), and ValidatePage()
// checks every declared field as OK does, with the refusal message and the focus on the
// field, into a copy so that a refused OK stores nothing. When a declared edit loses the
// focus, its field is checked at once (the same message). A page that overrides
// OnSetActive/OnKillActive calls ShowDeclaredFields()/StoreDeclaredFields() itself where
// it needs them (for a values struct: fill the struct from Layer(), then show; store, then
// write the struct into Layer()).
//
// Previews read the texts at every change and never show a message: take the fields into a
// copy with platform::TakeFields(this, table, copy, platform::TakeMode::TakeAll) and draw
// what converted.
//
// Enter and Esc inside a page do nothing (they do not close the dialog).

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/Method.h"
#include "platform/FieldExchange.h"

class CLayerData;
class CRefractionData;
namespace board {
struct BoardContext;
}

namespace stack {

// What a layer page may use of the layer dialog.
struct LayerPageContext {
    CLayerData* layer = nullptr;   // the dialog's working record (never null for a page)
    model::Method method = model::Method::Classic1D;
    bool sequenceMode = false;     // the stack editor edits a sequence file
    float periodX = 1.0f;          // the stack's periods in µm (period y -1 in 1D)
    float periodY = -1.0f;
    QString stackFolder;           // folder of the stack file; empty for a new stack
    const board::BoardContext* board = nullptr;  // the board's parameters and folders

    bool CMethod() const { return method == model::Method::CMethod1D; }
    bool TwoD() const { return method == model::Method::TwoD; }
};

class TStackedDialog;

class TStackedPage : public QWidget {
    Q_OBJECT
public:
    explicit TStackedPage(QWidget* parent = nullptr);
    ~TStackedPage() override;

    // The page's id (its template number), set when the dialog adds it.
    int PageId() const { return m_iId; }
    const LayerPageContext& Context() const { return m_context; }
    CLayerData& Layer() const { return *m_context.layer; }

    virtual void OnInitPage() {}
    virtual void OnSetActive() { ShowDeclaredFields(); }
    virtual void OnKillActive() { StoreDeclaredFields(); }
    virtual void OnDestroyPage() {}
    virtual bool ValidatePage() { return CheckDeclaredFields(); }
    virtual int RunSlicing() { return 0; }

protected:
    // Runs the refractive-index editor on a medium of the record with this page as owner.
    // True when the user accepted a change.
    bool EditMedium(CRefractionData& medium, const QString& caption);

    // Declares a field table over a record that outlives the page (Layer() or a member of the
    // page). May be called more than once, for tables over different records.
    template <class Table, class R>
    void DeclareFields(const Table& table, R& record);

    void ShowDeclaredFields();
    void StoreDeclaredFields();
    // Checks every declared field into a copy; false after the refusal message.
    bool CheckDeclaredFields();

    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TStackedDialog;
    struct Declared {
        std::function<void()> show;
        std::function<void()> store;
        // Takes the fields (all, or the one named) into a copy of the record.
        std::function<std::optional<platform::FieldRefusal>(const char* control)> check;
        std::vector<QByteArray> controls;
    };
    void WatchControls(const std::vector<QByteArray>& controls);
    void CheckOneField(const QByteArray& control);

    int m_iId = 0;
    LayerPageContext m_context;
    std::vector<Declared> m_declared;
};

template <class Table, class R>
void TStackedPage::DeclareFields(const Table& table, R& record)
{
    Declared d;
    d.show = [this, table, &record] { platform::ShowFields(this, table, record); };
    d.store = [this, table, &record] {
        platform::TakeFields(this, table, record, platform::TakeMode::TakeAll);
    };
    d.check = [this, table, &record](const char* control) {
        R copy = record;
        return control ? platform::TakeOneField(this, table, control, copy)
                       : platform::TakeFields(this, table, copy);
    };
    for (const auto& row : table)
        d.controls.push_back(QByteArray(row.desc.control));
    WatchControls(d.controls);
    m_declared.push_back(std::move(d));
}

// Whether the focus has just gone to the dialog's Cancel button: a field that is left for
// Cancel is not checked.
bool LeavingForCancel(QWidget* dialog);

// One entry of the page list.
struct TStackedPageInfo {
    bool created = false;
    bool active = false;
    int id = 0;
    std::unique_ptr<TStackedPage> page;
};

class TStackedDialog : public QDialog {
    Q_OBJECT
public:
    explicit TStackedDialog(QWidget* parent = nullptr);
    // Deletes pages still there without running their protocol: a derived dialog whose pages
    // store into its members runs DestroyAllPages() in its own destructor.
    ~TStackedDialog() override;

    // Creates the page for id (CreatePage), places it at the placeholder and runs its
    // OnInitPage. Null when CreatePage knows no such id; then no page is added.
    TStackedPage* AddPage(int id);
    // Leaves the shown page (OnKillActive, hidden, OnPageChanged(id, false)) and shows the
    // page with this id (shown, OnSetActive, OnPageChanged(id, true)). Asking for the shown
    // page stores and loads it again; an id without a page only leaves the shown one.
    void SetActivePage(int id);
    void DeactivateActivePage();
    // The shown page, or null.
    TStackedPage* GetActivePage() const;
    TStackedPage* Page(int id) const;
    // OnKillActive and OnDestroyPage on every created page in the order they were added,
    // then the pages are deleted. Runs when the dialog ends (done) and may run again.
    void DestroyAllPages();

    void done(int result) override;
    // Cancel. While a page waits for an outside program (the slicing), Cancel stops the
    // program and the dialog ends once the page's run has come back.
    void reject() override;

protected:
    // The widget whose area the pages take (the placeholder control).
    void SetPlaceholder(QWidget* placeholder);
    // What every page gets of the dialog.
    void SetPageContext(const LayerPageContext& context) { m_context = context; }

    virtual std::unique_ptr<TStackedPage> CreatePage(int id) = 0;
    virtual void OnPageChanged(int id, bool activated) = 0;

private:
    TStackedPageInfo* Find(int id);
    void LeaveActive(TStackedPageInfo* active);

    QWidget* m_pPlaceholder = nullptr;
    LayerPageContext m_context;
    std::vector<TStackedPageInfo> m_pages;
};

}  // namespace stack
