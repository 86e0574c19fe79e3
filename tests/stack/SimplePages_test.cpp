// The layer pages without geometry: the RCWA gradient file and the sequence file, picked,
// opened in the text editor and, for a sequence, edited in the stack editor.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "board/window/BoardContext.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/layer/DlgLayer.h"
#include "stack/pages/SimplePages.h"
#include "support/FileBytes.h"
#include "support/AccessibleNames.h"
#include "support/Controls.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"
#include "support/Render.h"
#include "support/MethodScope.h"
#include "support/ScriptedFilePicker.h"
#include "support/TempFileTest.h"

using namespace stack;

namespace {

// Fixture for the gradient and sequence pages under method Classic1D, over a temporary file named
// part.seq. SetUp installs a scripted file picker before any page can ask for a file. TearDown
// removes the picker and unsets TALVEN_EDITOR, which the tests set with qputenv, so that neither
// reaches the next test.
class SimplePagesTest : public support::TempFileTest {
protected:
    SimplePagesTest() : TempFileTest("part.seq") {}
    void SetUp() override
    {
        m_picker = &support::ScriptedFilePicker::Install();
        // The board's method, its parameters and its stack folder all point at the fixture's own
        // objects and temporary folder, which live as long as each test.
        m_params.SetMethod(model::Method::Classic1D);
        m_board.params = &m_params;
        m_board.folders.stack = m_dir.path();
    }
    void TearDown() override
    {
        support::ScriptedFilePicker::Uninstall();
        qunsetenv("TALVEN_EDITOR");
    }
    // Only the method, periodX and the board are set here; every other field keeps the value
    // LayerPageContext gives it.
    LayerPageContext Context()
    {
        LayerPageContext c;
        c.method = model::Method::Classic1D;
        c.periodX = 1.0f;
        c.board = &m_board;
        return c;
    }
    // findText returns -1 for a text that is not listed, which clears the selection. OnTypeChange
    // is called directly, so the page is switched before the next step without processing events.
    static void Choose(CDlgLayer& dlg, const char* text)
    {
        auto* list = support::Control<QComboBox>(dlg, "layerTypeCombo");
        list->setCurrentIndex(list->findText(QString::fromLatin1(text)));
        dlg.OnTypeChange();
    }
    static QLineEdit* Field(CDlgLayer& dlg, const char* name)
    {
        return support::Control<QLineEdit>(dlg, QString::fromLatin1(name));
    }

    // Declared first, so the method scope is entered before the parameters and board are built and
    // is left only after they are destroyed.
    support::MethodScope m_method{model::Method::Classic1D};
    CBoardParams m_params;
    board::BoardContext m_board;
    // Not owned; it is set in SetUp and stays valid until Uninstall in TearDown.
    support::ScriptedFilePicker* m_picker = nullptr;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(SimplePagesTest, SequencePageShowsItsFileAndAPickedNameStaysInTheRecord)
{
    CLayerData layer;
    layer.m_iType = CLayerData::ltSequence;
    CDlgLayer dlg(nullptr, &layer, Context());
    // The cast holds because a layer of type ltSequence opens the dialog on the sequence page.
    auto* page = static_cast<CDlgPgSequence*>(dlg.GetActivePage());
    EXPECT_EQ(Field(dlg, "sequenceFileEdit")->text(), QStringLiteral("sequence.seq"));
    EXPECT_EQ(support::AccessibleNameFaults(&dlg), QStringList());
    dlg.show();
    support::SaveRender(dlg, QStringLiteral("layer-dialog-sequence"));
    EXPECT_TRUE(Field(dlg, "sequenceFileEdit")->isReadOnly());
    // With an editor path that cannot start, reaching the editor would add a second message, so
    // exactly one message means the missing file was reported first.
    qputenv("TALVEN_EDITOR", "/nonexistent/editor");
    page->OnNotepad();  // no such file in the current folder: said, and no editor started
    EXPECT_EQ(m_messages.texts(), QStringList{QStringLiteral("Sequence File does not exist")});
    m_messages.clear();

    m_picker->answer(path());
    page->OnPickFile();
    EXPECT_EQ(m_picker->requests().back().caption, QStringLiteral("Sequence File Selection"));
    EXPECT_EQ(Field(dlg, "sequenceFileEdit")->text(), path());
    // The type is switched away from Sequence before OK, yet the picked sequence file name is
    // still written to the layer record.
    Choose(dlg, "Thin film");
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(layer.m_iType, CLayerData::ltThinFilm);
    EXPECT_EQ(layer.m_pathSequenceFile, path());
}

TEST_F(SimplePagesTest, SequencePageEditsItsFileInTheStackEditorInSequenceMode)
{
    // A one-layer sequence that reads completely.
    support::WriteFile(path(), "'1D_Stack_Sequence'\n1 // Number of layers\n"
                               "1 // ##### Film #####\n0 // ''   *Direct Input*\n"
                               "(1.5,0.0) // Refraction Index\n1.0 // Thickness\n");
    CLayerData layer;
    layer.m_iType = CLayerData::ltSequence;
    layer.m_pathSequenceFile = path();
    CDlgLayer dlg(nullptr, &layer, Context());
    auto* page = static_cast<CDlgPgSequence*>(dlg.GetActivePage());
    const QString renamed = path("renamed.seq");
    {
        // The answer runs while the editor is modal inside OnEdit, and the scope ends once OnEdit
        // returns.
        support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
            EXPECT_TRUE(ed.Model().SequenceMode());
            EXPECT_EQ(ed.windowTitle(), QStringLiteral("Edit Sequence"));
            EXPECT_EQ(support::Control<QTreeWidget>(ed, "layersList")->topLevelItemCount(), 1);
            // The sequence was read whole and nobody edited it: OK keeps it as it was, byte
            // for byte, under its own name...
            EXPECT_TRUE(ed.OnOK());
        });
        page->OnEdit();
    }
    EXPECT_EQ(Field(dlg, "sequenceFileEdit")->text(), path());
    EXPECT_EQ(support::ReadFile(path()), QByteArray("'1D_Stack_Sequence'\n1 // Number of layers\n"
                                                    "1 // ##### Film #####\n0 // ''   *Direct Input*\n"
                                                    "(1.5,0.0) // Refraction Index\n1.0 // Thickness\n"));
    EXPECT_TRUE(m_messages.empty());

    // ...and a sequence that failed to load is saved under a new name only on request.
    support::WriteFile(path(), "'1D_Stack_Sequence'\n2 // Number of layers\n"
                               "1 // ##### Film #####\n0 // ''   *Direct Input*\n"
                               "(1.5,0.0) // Refraction Index\n1.0 // Thickness\nxx\nyy\nzz\n");
    {
        // The editor asks whether to write over the file it could not read. Answering No brings up
        // the picker, and the queued name renamed.seq becomes the new file.
        support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
            m_messages.answer(platform::IDNO);
            m_picker->answer(renamed);
            EXPECT_TRUE(ed.OnOK());
        });
        page->OnEdit();
    }
    // After a save under a new name, the page's field shows the new name.
    EXPECT_EQ(Field(dlg, "sequenceFileEdit")->text(), renamed);
    EXPECT_TRUE(QFileInfo::exists(renamed));
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(layer.m_pathSequenceFile, renamed);
}

TEST_F(SimplePagesTest, GradientFileThatDoesNotExistIsNamedOnlyWhenTheEditorCreatesIt)
{
    CLayerData layer;
    layer.m_iType = CLayerData::ltRCWAGradient;
    CDlgLayer dlg(nullptr, &layer, Context());
    auto* page = static_cast<CDlgPgRCWACont*>(dlg.GetActivePage());
    const QString file = path("new.f1d");

    // The program true exits without creating new.f1d, so the picked name is not kept in the
    // field.
    qputenv("TALVEN_EDITOR", "true");  // the editor is closed without saving
    m_picker->answer(file);
    page->OnPickFile();
    EXPECT_EQ(m_picker->requests().back().caption,
              QStringLiteral("RCWA Soft Slice - File Selection"));
    EXPECT_EQ(Field(dlg, "rcwaGradientFileEdit")->text(), QString());

    // The program touch creates the file, so the same pick is now kept.
    qputenv("TALVEN_EDITOR", "touch");  // the editor saves the new file
    m_picker->answer(file);
    page->OnPickFile();
    EXPECT_EQ(Field(dlg, "rcwaGradientFileEdit")->text(), file);

    qputenv("TALVEN_EDITOR", "/nonexistent/editor");
    page->OnNotepad();  // an editor that cannot start is reported
    // Only the count is checked, so the test does not depend on the wording of the start failure.
    EXPECT_EQ(m_messages.messages().size(), 1u) << m_messages.texts().join("|").toStdString();

    Field(dlg, "rcwaGradientFileEdit")->setText(QStringLiteral("it's.f1d"));  // no control file can name it
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(layer.m_pathGradientFile, QString());  // a refused page stores nothing
    // A name the control file can hold is accepted and stored exactly as typed, without the
    // temporary folder put in front.
    Field(dlg, "rcwaGradientFileEdit")->setText(QStringLiteral("typed.ngr"));
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(layer.m_pathGradientFile, QStringLiteral("typed.ngr"));
}
