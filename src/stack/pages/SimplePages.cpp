/*
 * Builds the four simple layer pages: two only set up an empty form, and two each tie one
 * file-name field to a PageFileValues struct through a one-entry field table. Each file page
 * copies the layer's path into m_values when shown and writes m_values back to the layer when
 * left. The gradient page first stores what its field shows. The sequence field is show-only, so
 * its m_values changes only through the picker or the editor. Pickers and the text editor work on
 * m_values, and ShowDeclaredFields redraws the field after each change.
 */
#include "stack/pages/SimplePages.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "board/files/ActiveFile.h"
#include "model/LayerData.h"
#include "platform/FieldExchange.h"
#include "platform/MessageBox.h"
#include "platform/Programs.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/pages/PageFiles.h"
#include "ui_DlgPgRCWACont.h"
#include "ui_DlgPgSequence.h"
#include "ui_PgEmpty.h"

namespace stack {

namespace {

using F = PageFileValues;
// The table ties the form's field name to PageFileValues::file; DeclareFields, TakeFields and the
// show, store and check calls all go through it.
const platform::Field<F> kGradientFields[] = {platform::TextField("rcwaGradientFileEdit", &F::file)};
// The sequence file's field is read-only: the name comes from the picker or the stack editor.
const platform::Field<F> kSequenceFields[] = {platform::TextField("sequenceFileEdit", &F::file).ShowOnly()};

}  // namespace

CDlgPlaneHomogeneous::CDlgPlaneHomogeneous(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::PgEmpty>())
{
    m_ui->setupUi(this);
}

CDlgPlaneHomogeneous::~CDlgPlaneHomogeneous() = default;

CDlgPgCParallel::CDlgPgCParallel(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::PgEmpty>())
{
    m_ui->setupUi(this);
}

CDlgPgCParallel::~CDlgPgCParallel() = default;

// ---------------------------------------------------------------------------------------------

CDlgPgRCWACont::CDlgPgRCWACont(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgRCWACont>())
{
    m_ui->setupUi(this);
    // Binds the table to m_values, so ShowDeclaredFields and StoreDeclaredFields move text between
    // the field and m_values.file.
    DeclareFields(kGradientFields, m_values);
    connect(m_ui->chooseRcwaGradientFileButton, &QPushButton::clicked, this, &CDlgPgRCWACont::OnPickFile);
    connect(m_ui->openRcwaGradientFileTextButton, &QPushButton::clicked, this, &CDlgPgRCWACont::OnNotepad);
}

CDlgPgRCWACont::~CDlgPgRCWACont() = default;

void CDlgPgRCWACont::OnSetActive()
{
    // The layer's path is copied in before showing, so the field shows this layer's gradient file
    // and not a name left from an earlier layer.
    m_values.file = Layer().m_pathGradientFile;
    ShowDeclaredFields();
}

void CDlgPgRCWACont::OnKillActive()
{
    // A name typed into the field counts as much as a picked one.
    StoreDeclaredFields();
    Layer().m_pathGradientFile = m_values.file;
}

bool CDlgPgRCWACont::ValidatePage()
{
    // The text is read into a local struct, so validating leaves m_values as it was until
    // OnKillActive stores the field.
    if (!CheckDeclaredFields())
        return false;
    PageFileValues typed;
    platform::TakeFields(this, kGradientFields, typed);
    return board::AcceptControlFilePath(typed.file);
}

void CDlgPgRCWACont::OnPickFile()
{
    // The user may name a file that does not exist yet, so the picker is a save picker that
    // does not ask about existing files.
    const QString path = board::PickFile(
        StackFilePick(this, Context(), QStringLiteral("RCWA Soft Slice - File Selection"),
                      QStringLiteral("RCWA Soft Slice (*.f1d *.ngr)"), m_values.file)
            .MayBeNew());
    // An empty result leaves the named file as it was.
    if (path.isEmpty())
        return;
    m_values.file = path;
    ShowDeclaredFields();
    // An existing file is taken as it is, without opening the editor.
    if (QFileInfo::exists(path))
        return;
    // Notepad offers to create the file; a file that still does not exist is not named.
    platform::OpenInTextEditor(path, true);
    // Checked again once the editor call returns; only a file that now exists keeps its name.
    if (!QFileInfo::exists(path)) {
        m_values.file.clear();
        ShowDeclaredFields();
    }
}

void CDlgPgRCWACont::OnNotepad()
{
    // Reads what the field shows now, so a typed name that has not been stored yet is the one
    // opened.
    platform::TakeFields(this, kGradientFields, m_values);
    platform::OpenInTextEditor(m_values.file, true);
}

// ---------------------------------------------------------------------------------------------

CDlgPgSequence::CDlgPgSequence(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgSequence>())
{
    m_ui->setupUi(this);
    DeclareFields(kSequenceFields, m_values);
    connect(m_ui->chooseSequenceFileButton, &QPushButton::clicked, this, &CDlgPgSequence::OnPickFile);
    connect(m_ui->openSequenceFileTextEditorButton, &QPushButton::clicked, this, &CDlgPgSequence::OnNotepad);
    connect(m_ui->editSequenceStackEditorButton, &QPushButton::clicked, this, &CDlgPgSequence::OnEdit);
}

CDlgPgSequence::~CDlgPgSequence() = default;

void CDlgPgSequence::OnSetActive()
{
    m_values.file = Layer().m_pathSequenceFile;
    ShowDeclaredFields();
}

void CDlgPgSequence::OnKillActive()
{
    // Nothing is read from the field here: it is show-only, so m_values.file already holds the
    // name set by OnSetActive, the picker or the editor.
    Layer().m_pathSequenceFile = m_values.file;
}

void CDlgPgSequence::OnPickFile()
{
    const QString path = board::PickFile(StackFilePick(this, Context(),
                                                       QStringLiteral("Sequence File Selection"),
                                                       QStringLiteral("Sequence Files (*.seq)"),
                                                       m_values.file));
    if (path.isEmpty())
        return;
    m_values.file = path;
    ShowDeclaredFields();
}

void CDlgPgSequence::OnNotepad()
{
    // A button that does nothing would leave the user guessing: a missing file says so.
    if (!QFileInfo(m_values.file).isFile()) {
        platform::WarningBox(this, QStringLiteral("Sequence File does not exist"),
                             QStringLiteral("Warning"));
        return;
    }
    platform::OpenInTextEditor(m_values.file, true);
}

void CDlgPgSequence::OnEdit()
{
    // Without a board in the context the stack editor is not opened and the button does nothing.
    if (!Context().board)
        return;
    CDlgGitterParam editor(this, *Context().board, m_values.file);
    editor.exec();
    // Redraws the field from m_values.file once the modal editor has closed.
    ShowDeclaredFields();
}

}  // namespace stack
