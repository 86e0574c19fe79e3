// The stack editor driven offscreen with the real layer dialog: stacks built from nothing,
// saved, reopened, rearranged and saved again, compared with golden files; the C-method's top
// row, a 2D cone, sequence files, the keys and the questions OK asks.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "board/window/BoardContext.h"
#include "board/window/Help.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/files/StackFile.h"
#include "model/TextFile.h"
#include "stack/layer/DlgLayer.h"
#include "support/FileBytes.h"
#include "support/AccessibleNames.h"
#include "support/AssistiveTool.h"
#include "support/Controls.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"
#include "support/Render.h"
#include "support/MethodScope.h"
#include "support/ScriptedFilePicker.h"
#include "support/TempFileTest.h"

using namespace stack;

namespace {

// The layer dialog's answer: a type, a name and a thickness (or distance), then OK.
std::function<void(CDlgLayer&)> Layer(const char* type, const char* name, const char* thickness,
                                      std::function<void(CDlgLayer&)> more = {})
{
    return [=](CDlgLayer& dlg) {
        auto* list = support::Control<QComboBox>(dlg, "layerTypeCombo");
        list->setCurrentIndex(list->findText(QString::fromLatin1(type)));
        dlg.OnTypeChange();
        support::Control<QLineEdit>(dlg, "layerNameEdit")->setText(QString::fromLatin1(name));
        support::Control<QLineEdit>(dlg, "layerThicknessEdit")->setText(QString::fromLatin1(thickness));
        if (more)
            more(dlg);
        EXPECT_TRUE(dlg.OnOK());
    };
}

QString GoldenPath(const char* name)
{
    return QStringLiteral(TALVEN_SOURCE_DIR "/tests/stack/golden/") + QString::fromLatin1(name);
}

QByteArray Golden(const char* name)
{
    return support::ReadFile(GoldenPath(name));
}

// The file byte for byte as the golden file. TALVEN_UPDATE_GOLDEN=1 writes the golden anew.
void ExpectGolden(const QString& path, const char* name)
{
    const QByteArray bytes = support::ReadFile(path);
    if (qEnvironmentVariableIsSet("TALVEN_UPDATE_GOLDEN"))
        support::WriteFile(GoldenPath(name), bytes);
    EXPECT_EQ(bytes.toStdString(), Golden(name).toStdString()) << name;
}

class StackEditorTest : public support::TempFileTest {
protected:
    StackEditorTest() : TempFileTest("stack.tst") {}
    void SetUp() override
    {
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir.path());  // the clipboard file lies in the current folder
        m_context.params = &m_params;
        m_context.folders.stack = m_dir.path();
        m_picker = &support::ScriptedFilePicker::Install();
    }
    void TearDown() override
    {
        support::ScriptedFilePicker::Uninstall();
        QDir::setCurrent(m_oldCurrent);
    }
    void Method(model::Method method)
    {
        m_params.SetMethod(method);
        m_method = std::make_unique<support::MethodScope>(method);
    }
    static QTreeWidget* List(CDlgGitterParam& ed)
    {
        return support::Control<QTreeWidget>(ed, "layersList");
    }
    static void Select(CDlgGitterParam& ed, std::initializer_list<int> rows)
    {
        List(ed)->clearSelection();
        for (int r : rows)
            List(ed)->topLevelItem(r)->setSelected(true);
    }
    static QStringList Names(CDlgGitterParam& ed)
    {
        QStringList names;
        for (int i = 0; i < List(ed)->topLevelItemCount(); ++i)
            names << List(ed)->topLevelItem(i)->text(0);
        return names;
    }
    static QString Column(CDlgGitterParam& ed, int row, int column)
    {
        return List(ed)->topLevelItem(row)->text(column).trimmed();
    }
    template <class W>
    static W* Control(CDlgGitterParam& ed, const char* name)
    {
        return support::Control<W>(ed, QString::fromLatin1(name));
    }
    // Add with the layer dialog answered.
    static void AddLayer(CDlgGitterParam& ed, std::function<void(CDlgLayer&)> answer)
    {
        support::ModalAnswer<CDlgLayer> layer(std::move(answer));
        ed.OnAdd();
    }
    LayerPageContext LayerPageContextFor(model::Method method) const
    {
        LayerPageContext c;
        c.method = method;
        c.periodX = 1.0f;
        c.periodY = method == model::Method::TwoD ? 1.0f : -1.0f;
        c.board = &m_context;
        return c;
    }
    static void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(target, &press);
        // The keys go up again, as from the keyboard: the application keeps the modifiers of a
        // key press as the ones held, and a Ctrl left down would make every later selection
        // in this program a Ctrl-click.
        QTest::keyRelease(target, Qt::Key(key), Qt::NoModifier);
    }

    QString m_oldCurrent;
    CBoardParams m_params;
    board::BoardContext m_context;
    std::unique_ptr<support::MethodScope> m_method;
    support::ScriptedFilePicker* m_picker = nullptr;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(StackEditorTest, OneDStackIsBuiltSavedReopenedRearrangedAndSavedAgain)
{
    Method(model::Method::Classic1D);
    {
        QString name;
        CDlgGitterParam ed(nullptr, m_context, name);
        EXPECT_EQ(List(ed)->topLevelItemCount(), 0);
        Control<QLineEdit>(ed, "periodXEdit")->setText(QStringLiteral("2"));
        AddLayer(ed, Layer("Thin film", "Film", "0.1"));
        AddLayer(ed, Layer("RCWA Slice Gradient", "Gradient", "0.2", [](CDlgLayer& d) {
            support::Control<QLineEdit>(d, "rcwaGradientFileEdit")->setText(QStringLiteral("grad.f1d"));
            support::Control<QLineEdit>(d, "skewAngleEdit")->setText(QStringLiteral("5"));
        }));
        AddLayer(ed, Layer("Sequence", "Seq", "0.3"));
        EXPECT_EQ(Names(ed), (QStringList{"Film", "Gradient", "Seq"}));
        EXPECT_EQ(Control<QLabel>(ed, "numberLayersLabel")->text(), QStringLiteral("3"));
        EXPECT_EQ(Column(ed, 1, 2), QStringLiteral("RCWA-Slice gradient"));
        Control<QPlainTextEdit>(ed, "commentText")->setPlainText(QStringLiteral("three layers"));
        m_picker->answer(path());
        ASSERT_TRUE(ed.OnOK());
        EXPECT_EQ(name, path());  // the name saved under flows back
    }
    QString name = path();
    CDlgGitterParam ed(nullptr, m_context, name);
    EXPECT_EQ(Names(ed), (QStringList{"Film", "Gradient", "Seq"}));
    EXPECT_EQ(Column(ed, 1, 2), QStringLiteral("RCWA-Slice, Soft Transition"));
    Select(ed, {2});
    ed.OnMoveUp();
    EXPECT_EQ(Names(ed), (QStringList{"Film", "Seq", "Gradient"}));
    Select(ed, {0, 1});
    ed.OnCut();
    EXPECT_EQ(Names(ed), (QStringList{"Gradient"}));
    EXPECT_TRUE(Control<QPushButton>(ed, "pasteLayersButton")->isEnabled());
    Select(ed, {});
    ed.OnPaste();
    EXPECT_EQ(Names(ed), (QStringList{"Gradient", "Film", "Seq"}));
    // What an assistive tool does to the editor beneath the question goes into no file.
    m_messages.whileUp([&] { support::TouchEverythingByTool(ed); });
    ASSERT_TRUE(ed.OnOK());
    EXPECT_EQ(m_messages.texts(), QStringList{path() + "\noverwrite?"});
    ExpectGolden(path(), "editor-1d.tst");
}

TEST_F(StackEditorTest, CMethodStackKeepsItsTopRowRules)
{
    Method(model::Method::CMethod1D);
    QString name;
    CDlgGitterParam ed(nullptr, m_context, name);
    EXPECT_EQ(List(ed)->headerItem()->text(0), QStringLiteral("Interface"));
    EXPECT_FALSE(Control<QPushButton>(ed, "saveLayersSequenceButton")->isVisibleTo(&ed));  // no Seq. Save
    // Added into the empty list, the first layer is the top interface: no distance field.
    AddLayer(ed, [](CDlgLayer& d) {
        EXPECT_FALSE(support::Control<QLineEdit>(d, "layerThicknessEdit")->isVisibleTo(&d));
        Layer("CCM_Sinus", "Top", "0")(d);
    });
    AddLayer(ed, Layer("Parallel to Previous", "Parallel", "0.05"));
    AddLayer(ed, Layer("CCM_Polygon", "Blaze", "0.4"));
    EXPECT_EQ(Column(ed, 0, 4), QStringLiteral("0.000"));  // Add fills every column
    EXPECT_EQ(Column(ed, 1, 3), QString());
    EXPECT_EQ(Column(ed, 1, 4), QStringLiteral("50.000"));
    EXPECT_EQ(Column(ed, 2, 4), QStringLiteral("400.000"));

    // Moving the top row down shows its distance again and hides the new top row's.
    Select(ed, {0});
    ed.OnMoveDown();
    EXPECT_EQ(Names(ed), (QStringList{"Parallel", "Top", "Blaze"}));
    EXPECT_EQ(Column(ed, 0, 3) + "|" + Column(ed, 0, 4), QStringLiteral("|"));
    EXPECT_EQ(Column(ed, 1, 4), QStringLiteral("0.000"));
    Select(ed, {0});
    ed.OnDelete();
    EXPECT_EQ(Column(ed, 0, 3), QStringLiteral("1000.000"));  // its thickness, whatever type
    EXPECT_EQ(Column(ed, 0, 4), QString());
    Key(List(ed), Qt::Key_S, Qt::ControlModifier);  // Ctrl+S does nothing in the C-method
    EXPECT_TRUE(m_picker->requests().empty());

    m_picker->answer(path());
    ASSERT_TRUE(ed.OnOK());
    ExpectGolden(path(), "editor-1c.tst");
}

TEST_F(StackEditorTest, TwoDStackWithAConeWritesTheConeSequence)
{
    Method(model::Method::TwoD);
    // A stack as someone saved it: a cone whose sequence file lies beside the stack.
    support::WriteFile(path(), Golden("cone-stack.tst"));
    QString name = path();
    CDlgGitterParam ed(nullptr, m_context, name);
    EXPECT_TRUE(Control<QLineEdit>(ed, "periodYEdit")->isVisibleTo(&ed));
    EXPECT_TRUE(Control<QLineEdit>(ed, "zetaEdit")->isVisibleTo(&ed));
    EXPECT_EQ(Names(ed), (QStringList{"Cone", "Film"}));
    EXPECT_EQ(Column(ed, 0, 2), QStringLiteral("Cone_3D"));
    Select(ed, {0});
    {
        support::ModalAnswer<CDlgLayer> layer([](CDlgLayer& d) { EXPECT_TRUE(d.OnOK()); });
        ed.OnEdit();
    }
    EXPECT_EQ(support::ReadFile(path("cone.seq")).toStdString(), Golden("cone-5.seq").toStdString());

    Select(ed, {});
    AddLayer(ed, Layer("Thin film", "Cap", "0.05"));
    ASSERT_TRUE(ed.OnOK());
    ExpectGolden(path(), "editor-2d.tst");
}

TEST_F(StackEditorTest, SequenceSaveAndSequenceMode)
{
    Method(model::Method::Classic1D);
    support::WriteFile(path(), Golden("editor-1d.tst"));
    QString name = path();
    {
        CDlgGitterParam ed(nullptr, m_context, name);
        Select(ed, {0, 1, 2});  // the sequence layer cannot go into a sequence
        m_picker->answer(path("part.seq"));
        ed.OnSeqSave();
        ASSERT_EQ(m_picker->requests().size(), 1u);
        EXPECT_EQ(m_picker->requests()[0].caption, QStringLiteral("Sequence File save as"));
        EXPECT_EQ(List(ed)->selectedItems().size(), 0);
        ed.reject();
    }
    const QByteArray seq = support::ReadFile(path("part.seq"));
    EXPECT_TRUE(seq.startsWith("'1D_Stack_Sequence'\n2                    // Number of Layers\n"));
    EXPECT_TRUE(seq.contains("0.333333             // Thickness thin film     #####\n"));

    QString seqName = path("part.seq");
    CDlgGitterParam ed(nullptr, m_context, seqName);
    EXPECT_EQ(ed.windowTitle(), QStringLiteral("Edit Sequence"));
    EXPECT_FALSE(Control<QWidget>(ed, "superstrateGroup")->isVisibleTo(&ed));
    EXPECT_FALSE(Control<QWidget>(ed, "periodXEdit")->isVisibleTo(&ed));
    EXPECT_FALSE(Control<QPushButton>(ed, "showCrossSectionButton")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(ed, "saveLayersSequenceButton")->isVisibleTo(&ed));
    EXPECT_EQ(Names(ed), (QStringList{"Gradient", "Film"}));
    // A stack's clipboard is not offered to a sequence.
    EXPECT_FALSE(Control<QPushButton>(ed, "pasteLayersButton")->isEnabled());
    Select(ed, {1});
    ed.OnDelete();
    m_messages.clear();
    ASSERT_TRUE(ed.OnOK());  // a sequence is written without a question
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(support::ReadFile(path("part.seq")).startsWith("'1D_Stack_Sequence'\n1 "));
}

TEST_F(StackEditorTest, KeysEditTextInTextFieldsAndActOnLayersInTheList)
{
    Method(model::Method::Classic1D);
    support::WriteFile(path(), Golden("editor-1d.tst"));
    QString name = path();
    CDlgGitterParam ed(nullptr, m_context, name);
    ed.show();
    const QStringList all{"Gradient", "Film", "Seq"};
    // A layer dialog that a key opens by mistake is closed at once and counted, so that the
    // test fails instead of waiting.
    int strays = 0;
    QTimer stray;
    QObject::connect(&stray, &QTimer::timeout, [&strays] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            ++strays;
        }
    });
    auto* x = Control<QLineEdit>(ed, "periodXEdit");
    auto* comment = Control<QPlainTextEdit>(ed, "commentText");
    Select(ed, {0});
    {
        stray.start(0);
        x->setFocus();
        x->setText(QStringLiteral("2"));
        Key(x, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(x->selectedText(), QStringLiteral("2"));  // selects the text, adds no layer
        Key(x, Qt::Key_C, Qt::ControlModifier);
        Key(x, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(x->text(), QString());
        Key(x, Qt::Key_V, Qt::ControlModifier);
        x->setText(QStringLiteral("2.5"));
        x->setCursorPosition(1);
        Key(x, Qt::Key_Delete);
        EXPECT_EQ(x->text(), QStringLiteral("25"));
        Key(x, Qt::Key_Return);  // ends the entry, is no OK

        comment->setFocus();
        comment->setPlainText(QStringLiteral("one"));
        comment->moveCursor(QTextCursor::End);
        Key(comment, Qt::Key_Return);  // a line break
        EXPECT_EQ(comment->toPlainText(), QStringLiteral("one\n"));
        Key(comment, Qt::Key_A, Qt::ControlModifier);
        Key(comment, Qt::Key_Delete);
        Key(comment, Qt::Key_D, Qt::ControlModifier);
        stray.stop();
    }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(comment->toPlainText(), QString());
    EXPECT_EQ(Names(ed), all);
    EXPECT_FALSE(QFile::exists(CDlgGitterParam::ClipboardPath()));  // Ctrl+C copied text
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
    EXPECT_TRUE(m_picker->requests().empty());
    EXPECT_TRUE(ed.isVisible());

    // Renaming in place: Enter ends the rename only; an empty name is refused.
    List(ed)->setFocus();
    List(ed)->editItem(List(ed)->topLevelItem(1), 0);
    auto* rename = List(ed)->findChild<QLineEdit*>();
    ASSERT_NE(rename, nullptr);
    rename->setText(QStringLiteral("Coat"));
    Key(rename, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Names(ed), (QStringList{"Gradient", "Coat", "Seq"}));
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
    EXPECT_TRUE(ed.isVisible());
    List(ed)->topLevelItem(1)->setText(0, QString());
    EXPECT_EQ(ed.Model().List().Layer(1).m_strName, QStringLiteral("Coat"));

    // With the list focused the keys act on the layers.
    Select(ed, {0});
    Key(List(ed), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Names(ed), (QStringList{"Coat", "Seq"}));
    Select(ed, {1});
    Key(List(ed), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Names(ed), (QStringList{"Seq", "Coat"}));
    Key(List(ed), Qt::Key_Delete);
    EXPECT_EQ(Names(ed), (QStringList{"Coat"}));
    {
        support::ModalAnswer<CDlgLayer> layer([](CDlgLayer& d) { d.reject(); });
        Key(List(ed), Qt::Key_A, Qt::ControlModifier);
    }
    // Enter there is OK: with a cancelled save picker the editor stays, edits kept.
    m_messages.answer(platform::IDNO);
    Key(List(ed), Qt::Key_Return);
    EXPECT_EQ(m_messages.texts(), QStringList{path() + "\noverwrite?"});
    EXPECT_EQ(m_picker->requests().back().caption, QStringLiteral("Stack File save as"));
    EXPECT_EQ(Names(ed), (QStringList{"Coat"}));
    EXPECT_EQ(support::ReadFile(path()), Golden("editor-1d.tst"));
}

// An assistive tool reaches the layer list past a box, a picker or the layer dialog above
// the editor: a name it gives a row there is not taken (the layer dialog may be editing that
// very row) and a row it selects changes nothing the running handler works on.
TEST_F(StackEditorTest, RenamesPastABoxAboveTheEditorAreNotTaken)
{
    Method(model::Method::Classic1D);
    support::WriteFile(path(), Golden("editor-1d.tst"));
    // Renames rows 0 and 1 and selects row 2 through the list's accessible table.
    const auto tool = [](CDlgGitterParam& ed) {
        support::RenameRowByTool(List(ed), 0, QStringLiteral("Tool0"));
        support::RenameRowByTool(List(ed), 1, QStringLiteral("Tool1"));
        support::SelectRowByTool(List(ed), 2);
    };
    struct Case {
        const char* name;
        std::function<void(CDlgGitterParam&)> run;
        QStringList names;
    };
    const Case cases[] = {
        {"the layer dialog edits row 1",
         [&](CDlgGitterParam& ed) {
             Select(ed, {1});
             support::ModalAnswer<CDlgLayer> layer([&](CDlgLayer& d) {
                 tool(ed);
                 support::Control<QLineEdit>(d, "layerNameEdit")->setText(QStringLiteral("Edited"));
                 EXPECT_TRUE(d.OnOK());
             });
             ed.OnEdit();
         },
         {"Gradient", "Edited", "Seq"}},
        {"the layer dialog adds a layer after row 0",
         [&](CDlgGitterParam& ed) {
             Select(ed, {0});
             support::ModalAnswer<CDlgLayer> layer([&](CDlgLayer& d) {
                 tool(ed);
                 Layer("Thin film", "New", "0.1")(d);
             });
             ed.OnAdd();
         },
         {"Gradient", "New", "Film", "Seq"}},
        {"the sequence picker saves rows 0 and 1",
         [&](CDlgGitterParam& ed) {
             Select(ed, {0, 1});
             m_picker->whileUp([&] { tool(ed); });
             m_picker->answer(path("part.seq"));
             ed.OnSeqSave();
             const QByteArray seq = support::ReadFile(path("part.seq"));
             EXPECT_TRUE(seq.contains(" Film #####") && seq.contains(" Gradient #####") &&
                         !seq.contains("Tool"))
                 << seq.toStdString();
         },
         {"Gradient", "Film", "Seq"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString name = path();
        CDlgGitterParam ed(nullptr, m_context, name);
        c.run(ed);
        EXPECT_EQ(Names(ed), c.names);
        EXPECT_EQ(ed.Model().List().Layer(0).m_strName, c.names[0]);
        // With nothing above the editor, the tool's name is taken as the user's.
        support::RenameRowByTool(List(ed), 0, QStringLiteral("Tool0"));
        EXPECT_EQ(ed.Model().List().Layer(0).m_strName, QStringLiteral("Tool0"));
    }
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
}

// What a user cannot get back is not dropped without a question: Cancel, Esc and the window's
// close button ask once anything was changed, and close at once when nothing was.
TEST_F(StackEditorTest, CancelAsksBeforeChangesAreDropped)
{
    Method(model::Method::Classic1D);
    support::WriteFile(path(), Golden("editor-1d.tst"));
    const QString discard = QStringLiteral("The changes have not been saved.\nDiscard them?");
    const struct {
        const char* change;
        bool changes;
        std::function<void(CDlgGitterParam&)> make;
    } cases[] = {
        {"nothing", false, [](CDlgGitterParam&) {}},
        {"grating constant shown", false, [](CDlgGitterParam& ed) {
             Control<QCheckBox>(ed, "showPeriodCheck")->click();
         }},
        {"thickness typed", true, [](CDlgGitterParam& ed) {
             auto* t = Control<QLineEdit>(ed, "superstrateThicknessEdit");
             t->setFocus();
             QTest::keyClick(t, Qt::Key_5);
         }},
        {"comment typed", true, [](CDlgGitterParam& ed) {
             auto* c = Control<QPlainTextEdit>(ed, "commentText");
             c->setFocus();
             QTest::keyClick(c, Qt::Key_Z);
         }},
        {"layer deleted", true, [](CDlgGitterParam& ed) {
             Select(ed, {1});
             ed.OnDelete();
         }},
        {"layers moved", true, [](CDlgGitterParam& ed) {
             Select(ed, {1});
             ed.OnMoveUp();
         }},
        {"layer renamed", true, [](CDlgGitterParam& ed) {
             List(ed)->topLevelItem(0)->setText(0, QStringLiteral("Other"));
         }},
        {"layer edited", true, [](CDlgGitterParam& ed) {
             Select(ed, {1});
             support::ModalAnswer<CDlgLayer> layer([](CDlgLayer& d) { EXPECT_TRUE(d.OnOK()); });
             ed.OnEdit();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        QString name = path();
        CDlgGitterParam ed(nullptr, m_context, name);
        ed.show();
        c.make(ed);
        m_messages.clear();
        if (!c.changes) {
            ed.reject();
            EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
            EXPECT_FALSE(ed.isVisible());
            continue;
        }
        m_messages.answer(platform::IDNO);
        ed.RunCommand(stack::StackCommand::Cancel);
        EXPECT_TRUE(ed.isVisible());
        m_messages.answer(platform::IDNO);
        Key(&ed, Qt::Key_Escape);
        EXPECT_TRUE(ed.isVisible());
        m_messages.answer(platform::IDNO);
        ed.close();
        EXPECT_TRUE(ed.isVisible());
        ASSERT_EQ(m_messages.messages().size(), 3u);
        EXPECT_EQ(m_messages.texts(), (QStringList{discard, discard, discard}));
        EXPECT_EQ(m_messages.messages()[0].caption, ed.windowTitle());
        EXPECT_TRUE(m_messages.messages()[0].flags & platform::MB_DEFBUTTON2);
        m_messages.answer(platform::IDYES);
        ed.close();
        EXPECT_FALSE(ed.isVisible());
        EXPECT_EQ(name, path());
    }
    EXPECT_EQ(support::ReadFile(path()), Golden("editor-1d.tst"));
}

// A file the editor could not read whole is never written over with what was read: the editor
// says so in view, and OK asks for a new name without proposing that file.
TEST_F(StackEditorTest, FileReadOnlyInPartIsNeverTheTargetOfOk)
{
    const QByteArray media = "0 // ''   *Direct Input*\n(1.0,0.0) // n\n0.0 // t\n"
                             "0 // ''   *Direct Input*\n(1.5,0.0) // n\n0.0 // t\n";
    const QByteArray film = "1 // ##### Film #####\n0 // ''   *Direct Input*\n(2.0,0.0) // n\n"
                            "0.1 // t\n";
    const struct {
        const char* what;
        model::Method method;
        const char* file;
        QByteArray bytes;  // empty: a named pipe
        int rowsShown;
    } cases[] = {
        {"1D stack while the board is 2D", model::Method::TwoD, "stack.tst",
         Golden("editor-1d.tst"), 0},
        {"binary garbage", model::Method::Classic1D, "garbage.tst",
         QByteArray("\x7f" "ELF\x02\x01\x00\xff\xfe\n\x00\x01", 12), 0},
        {"more layers than rows", model::Method::Classic1D, "count.tst",
         "'1D_Stack'\n0.5 // x\n40 // n\n" + media + film, 0},
        {"line over the limit", model::Method::Classic1D, "long.tst",
         "'1D_Stack'\n0.5 // x\n1 // n\n" + media + QByteArray(CTextFile::kMaxLineLength + 8, 'x') + "\n", 0},
        {"unreadable second layer", model::Method::Classic1D, "bad.tst",
         "'1D_Stack'\n0.5 // x\n2 // n\n" + media + film + "xx // broken\nmore\nlines\n", 1},
        {"sequence with an unreadable layer", model::Method::Classic1D, "bad.seq",
         "'1D_Stack_Sequence'\n2 // n\n" + film + "xx // broken\nmore\nlines\n", 1},
        {"named pipe", model::Method::Classic1D, "pipe.tst", QByteArray(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Method(c.method);
        const QString file = path(c.file);
        if (c.bytes.isEmpty())
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            support::WriteFile(file, c.bytes);
        m_messages.clear();
        QString name = file;
        CDlgGitterParam ed(nullptr, m_context, name);
        EXPECT_FALSE(m_messages.empty());  // the reader said what failed
        EXPECT_EQ(List(ed)->topLevelItemCount(), c.rowsShown);

        m_messages.clear();
        const size_t asked = m_picker->requests().size();
        EXPECT_FALSE(ed.OnOK());  // the picker is cancelled: the editor stays
        EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
        ASSERT_EQ(m_picker->requests().size(), asked + 1);
        EXPECT_TRUE(m_picker->requests().back().fileName.isEmpty());
        if (c.bytes.isEmpty())
            EXPECT_FALSE(QFileInfo(file).isFile());  // still the pipe
        else
            EXPECT_EQ(support::ReadFile(file), c.bytes);
        EXPECT_EQ(name, file);
        auto* warning = Control<QLabel>(ed, "lblReadWarning");
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->isVisibleTo(&ed));
        EXPECT_TRUE(warning->text().contains(file));

        // Nothing was changed: Cancel closes without a question.
        ed.show();
        ed.reject();
        EXPECT_TRUE(m_messages.empty());
        EXPECT_FALSE(ed.isVisible());
    }

    // In view: the warning over what was read.
    Method(model::Method::Classic1D);
    QString name = path("bad.tst");
    CDlgGitterParam ed(nullptr, m_context, name);
    ed.show();
    support::SaveRender(ed, QStringLiteral("stack-editor-read-warning"));

    // Saved under a new name, the stack read whole has no warning.
    m_picker->answer(path("saved.tst"));
    ASSERT_TRUE(ed.OnOK());
    EXPECT_EQ(name, path("saved.tst"));
    CDlgGitterParam again(nullptr, m_context, name);
    EXPECT_FALSE(Control<QLabel>(again, "lblReadWarning")->isVisibleTo(&again));
    EXPECT_EQ(List(again)->topLevelItemCount(), 1);
}

TEST_F(StackEditorTest, GratingConstantSwitchAndPeriodChecks)
{
    Method(model::Method::Classic1D);
    QString name;
    CDlgGitterParam ed(nullptr, m_context, name);
    auto* x = Control<QLineEdit>(ed, "periodXEdit");
    auto* box = Control<QCheckBox>(ed, "showPeriodCheck");
    EXPECT_EQ(x->text(), QStringLiteral("0.5"));
    box->click();
    EXPECT_EQ(x->text(), QStringLiteral("2000"));
    EXPECT_EQ(box->text(), QStringLiteral("Grating Constant"));
    EXPECT_EQ(Control<QLabel>(ed, "periodXUnitLabel")->text(), QStringLiteral("L/mm"));
    EXPECT_FLOAT_EQ(ed.Model().m_flPeriodX, 0.5f);

    x->setText(QStringLiteral("0"));  // an infinite period is refused
    ed.OnKillFocusPeriod(false);
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_FLOAT_EQ(ed.Model().m_flPeriodX, 0.5f);
    x->setText(QStringLiteral("2000"));
    box->click();
    EXPECT_EQ(x->text(), QStringLiteral("0.5"));
    EXPECT_EQ(box->text(), QStringLiteral("Grating Period"));

    // A change of the box that is no click (a key, assistive technology) switches as well.
    box->toggle();
    EXPECT_EQ(x->text(), QStringLiteral("2000"));
    EXPECT_EQ(box->text(), QStringLiteral("Grating Constant"));
    box->setChecked(false);
    EXPECT_EQ(x->text(), QStringLiteral("0.5"));
    EXPECT_FLOAT_EQ(ed.Model().m_flPeriodX, 0.5f);

    x->setText(QStringLiteral("0"));
    m_picker->answer(path());
    EXPECT_FALSE(ed.OnOK());
    EXPECT_EQ(m_messages.messages().size(), 2u);
    EXPECT_TRUE(m_picker->requests().empty());  // nothing is asked before the values are valid
}

TEST_F(StackEditorTest, HelpOpensTheGuideAtTheEditorAndTheLayerDialog)
{
    Method(model::Method::CMethod1D);
    QUrl opened;
    board::SetHelpOpener([&](const QUrl& url) { opened = url; });
    QString name;
    CDlgGitterParam ed(nullptr, m_context, name);
    ed.RunCommand(stack::StackCommand::Help);
    EXPECT_EQ(opened.fragment(), QStringLiteral("stack-editor"));
    CLayerData layer;
    CDlgLayer dlg(&ed, &layer, LayerPageContextFor(model::Method::CMethod1D));
    dlg.OnHelp();
    EXPECT_EQ(opened.fragment(), QStringLiteral("layer-dialog"));
    board::SetHelpOpener({});
}

// The media groups keep their controls in place whatever a medium's description says: the
// thickness edits line up, and each group starts at the top of its row.
TEST_F(StackEditorTest, MediaGroupsKeepTheirLayoutWhateverTheDescription)
{
    Method(model::Method::TwoD);
    support::WriteFile(path(), "'2D_Stack_n'\n0.5 // x\n0.5 // y\n0.0 // zeta\n1 // n\n"
                               "0 // ''   *Direct Input*\n(1.0,0.0) // n\n0.0 // t\n"
                               "3 // 'Glass'   *Cauchy*\n1.45 // n1\n0.0036 // n2\n0.0 // n3\n"
                               "0.0 // t\n1 // ##### Film #####\n0 // ''   *Direct Input*\n"
                               "(1.5,0.0) // n\n0.1 // t\n");
    QString name = path();
    CDlgGitterParam ed(nullptr, m_context, name);
    ed.show();
    const auto at = [&ed](const char* id) {
        QWidget* w = Control<QWidget>(ed, id);
        return w->mapTo(&ed, QPoint(0, 0));
    };
    EXPECT_TRUE(Control<QLabel>(ed, "substrateIndexLabel")->text().startsWith("Cauchy"));
    EXPECT_TRUE(Control<QLabel>(ed, "superstrateIndexLabel")->text().startsWith("Direct Input"));
    EXPECT_EQ(at("superstrateThicknessEdit").x(), at("substrateThicknessEdit").x());
    EXPECT_EQ(at("superstrateGroup").y(), at("grpPeriod").y());
    EXPECT_EQ(at("substrateGroup").y(), at("grpComment").y());
    // The descriptions are shown whole.
    for (const char* id : {"substrateIndexLabel", "superstrateIndexLabel"}) {
        const QLabel* label = Control<QLabel>(ed, id);
        EXPECT_GE(label->width(), label->sizeHint().width()) << id;
    }
    support::SaveRender(ed, QStringLiteral("stack-editor-media"));
}

// Each medium's summary shows the whole medium, every coefficient of the longest formulas
// included, beside its "Edit" button and not under it, at the editor's first size and at its
// smallest.
TEST_F(StackEditorTest, MediumSummariesShowTheWholeMedium)
{
    Method(model::Method::Classic1D);
    support::WriteFile(path(), "'1D_Stack'\n0.5 // x\n0 // n\n"
                               "7 // 'Glass'   *Sellmeier*\n1.03961212 // n1\n0.231792344 // n2\n"
                               "1.01046945 // n3\n0.00600069867 // n4\n0.0200179144 // n5\n"
                               "0.0 // t\n"
                               "9 // 'BK7'   *Sellmeier_Schott*\n-1234.567891 // n1\n"
                               "-2345.678912 // n2\n-3456.789123 // n3\n-4567.891234 // n4\n"
                               "-5678.912345 // n5\n-6789.123456 // n6\n0.0 // t\n");
    QString name = path();
    CDlgGitterParam ed(nullptr, m_context, name);
    ed.show();
    QLabel* substrate = Control<QLabel>(ed, "substrateIndexLabel");
    QLabel* superstrate = Control<QLabel>(ed, "superstrateIndexLabel");
    // The digits the file holds, never one it does not (a float would give -1234.567871).
    EXPECT_EQ(substrate->text().toStdString(),
              "Sellmeier_Schott, Sellmeier_Schott  n1:-1234.567891  n2:-2345.678912  "
              "n3:-3456.789123  n4:-4567.891234  n5:-5678.912345 n6:-6789.123456");
    EXPECT_EQ(superstrate->text().toStdString(),
              "Sellmeier, Sellmeier  n1:1.03961212  n2:0.231792344  n3:1.01046945  "
              "n4:0.00600069867  n5:0.0200179144");
    const auto whole = [&ed](const QLabel* label, const char* button) {
        const QRect shown(label->mapTo(&ed, QPoint(0, 0)), label->size());
        const QWidget* edit = Control<QWidget>(ed, button);
        const QRect editRect(edit->mapTo(&ed, QPoint(0, 0)), edit->size());
        EXPECT_FALSE(shown.intersects(editRect)) << button;
        EXPECT_TRUE(ed.rect().contains(shown)) << button;
        // All its lines fit the room it has.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << button;
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << button;
    };
    for (const bool smallest : {false, true}) {
        SCOPED_TRACE(smallest);
        if (smallest)
            ed.resize(ed.minimumSizeHint());
        QCoreApplication::processEvents();
        ed.layout()->activate();
        whole(substrate, "editSubstrateIndexButton");
        whole(superstrate, "editSuperstrateIndexButton");
        support::SaveRender(ed, smallest ? QStringLiteral("stack-editor-long-media-smallest")
                                         : QStringLiteral("stack-editor-long-media"));
    }
}

// Pictures of the editor and the layer dialog for every method, to be looked at.
TEST_F(StackEditorTest, LongLayerNamesShowWhole)
{
    // The name column widens for a long name, and every cell says its whole text on hovering.
    Method(model::Method::Classic1D);
    const QString longName = QStringLiteral("silicon pillars on fused silica, 450 nm");
    QByteArray stack = Golden("editor-1d.tst");
    stack.replace("#####                     Film #####",
                  "##### " + longName.toUtf8() + " #####");
    support::WriteFile(path(), stack);
    QString name = path();
    CDlgGitterParam ed(nullptr, m_context, name);
    ed.show();
    QTreeWidget* list = List(ed);
    const int row = int(Names(ed).indexOf(longName));
    ASSERT_GE(row, 0) << Names(ed).join('|').toStdString();
    QTreeWidgetItem* item = list->topLevelItem(row);
    EXPECT_EQ(item->toolTip(0), longName);
    EXPECT_EQ(item->toolTip(1), Column(ed, row, 1));
    EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(longName));
    support::SaveRender(ed, QStringLiteral("stack-editor-long-name"));
}

TEST_F(StackEditorTest, RendersForEachMethod)
{
    const struct {
        model::Method method;
        const char* golden;
        const char* picture;
        int layerType;
    } cases[] = {
        {model::Method::Classic1D, "editor-1d.tst", "stack-editor-1d", CLayerData::ltRCWAGradient},
        {model::Method::CMethod1D, "editor-1c.tst", "stack-editor-1c", CLayerData::ltRFPolygon},
        {model::Method::TwoD, "editor-2d.tst", "stack-editor-2d", CLayerData::ltCone3D},
    };
    for (const auto& c : cases) {
        Method(c.method);
        support::WriteFile(path(), Golden(c.golden));
        QString name = path();
        CDlgGitterParam ed(nullptr, m_context, name);
        ed.show();
        Select(ed, {0});
        support::SaveRender(ed, QLatin1String(c.picture));
        EXPECT_EQ(support::AccessibleNameFaults(&ed), QStringList());

        CLayerData layer;
        layer.m_iType = c.layerType;
        layer.m_iListIndex = 1;
        CDlgLayer dlg(&ed, &layer, LayerPageContextFor(c.method));
        dlg.show();
        support::SaveRender(
            dlg, QStringLiteral("layer-dialog-%1").arg(model::MethodNumber(c.method)));
        EXPECT_EQ(support::AccessibleNameFaults(&dlg), QStringList());
    }
    // The sequence editor.
    Method(model::Method::Classic1D);
    support::WriteFile(path("s.seq"), "'1D_Stack_Sequence'\n1 // n\n1 // ##### Film #####\n"
                                      "0 // ''   *Direct Input*\n(1.5,0.0) // n\n1.0 // t\n");
    QString seq = path("s.seq");
    CDlgGitterParam ed(nullptr, m_context, seq);
    ed.show();
    support::SaveRender(ed, QStringLiteral("sequence-editor"));
}

// A comment nobody edited is saved as it was read, also where the box would change it (a
// no-break space) and where it was written in a Windows code page.
TEST_F(StackEditorTest, AnUneditedCommentIsSavedByteForByte)
{
    Method(model::Method::Classic1D);
    QByteArray stack = Golden("editor-1d.tst");
    stack.replace("three layers\n", "three\xA0layers \xE4\xFF\nsecond line\n");
    stack.replace(" Gradient #####", " Gr\xE4\x80ient #####");
    support::WriteFile(path(), stack);
    QString name = path();
    CDlgGitterParam ed(nullptr, m_context, name);
    EXPECT_EQ(Control<QPlainTextEdit>(ed, "commentText")->toPlainText(),
              QStringLiteral(u"three layers \u00E4\u00FF\nsecond line"));
    EXPECT_EQ(Names(ed).value(0), QStringLiteral(u"Gr\u00E4\u20ACient"));
    ed.show();
    support::SaveRender(ed, QStringLiteral("stack-editor-code-page"));
    ASSERT_TRUE(ed.OnOK());
    EXPECT_EQ(support::ReadFile(path()), stack);
}

// The edits show six significant digits. Opened, a layer edited with OK, the grating
// constant shown and hidden again, and OK: the file is written as it was read, to the last
// digit of every thickness, period and angle. A value typed is taken as typed.
TEST_F(StackEditorTest, OkWithoutAnEditWritesTheFileAsItWasRead)
{
    for (const model::Method method : {model::Method::Classic1D, model::Method::TwoD}) {
        SCOPED_TRACE(int(method));
        m_method.reset();
        Method(method);
        const bool twoD = method == model::Method::TwoD;
        {
            CStackEditorModel m(method, QString());
            m.m_flPeriodX = 100.438599f;  // 1000 / (1000 / p) is not p for these two
            if (twoD) {
                m.m_flPeriodY = 100.804100f;
                m.m_flZeta = 12.345678f;
            }
            m.m_flSuperstrateThickness = 1234.5678f;
            m.m_flSubstrateThickness = 98.765432f;
            CLayerData film;
            film.m_strName = QStringLiteral("Film");
            film.m_flThickness = 12.345678f;
            m.List().Load(std::vector<CLayerData>{film});
            ASSERT_TRUE(m.Save(path()));
        }
        const QByteArray before = support::ReadFile(path());
        CStackEditorModel read(method, path());
        ASSERT_TRUE(read.Open());
        QString name = path();
        {
            CDlgGitterParam ed(nullptr, m_context, name);
            EXPECT_EQ(Control<QLineEdit>(ed, "superstrateThicknessEdit")->text(), "1234.57");
            Select(ed, {0});
            {
                support::ModalAnswer<CDlgLayer> layer([](CDlgLayer& d) {
                    EXPECT_EQ(support::Control<QLineEdit>(d, "layerThicknessEdit")->text(), "12.3457");
                    EXPECT_TRUE(d.OnOK());
                });
                ed.OnEdit();
            }
            auto* box = Control<QCheckBox>(ed, "showPeriodCheck");
            box->click();
            box->click();
            m_messages.clear();
            ASSERT_TRUE(ed.OnOK());
            EXPECT_EQ(m_messages.texts(), QStringList{path() + "\noverwrite?"});
        }
        EXPECT_EQ(support::ReadFile(path()).toStdString(), before.toStdString());

        // What is typed is taken; the rest keeps its digits.
        {
            CDlgGitterParam ed(nullptr, m_context, name);
            Control<QLineEdit>(ed, "substrateThicknessEdit")->setText(QStringLiteral("2.5"));
            ASSERT_TRUE(ed.OnOK());
        }
        CStackEditorModel again(method, path());
        ASSERT_TRUE(again.Open());
        EXPECT_EQ(again.m_flSubstrateThickness, 2.5f);
        EXPECT_EQ(again.m_flSuperstrateThickness, read.m_flSuperstrateThickness);
        EXPECT_EQ(again.m_flPeriodX, read.m_flPeriodX);
        EXPECT_EQ(again.m_flPeriodY, read.m_flPeriodY);
        EXPECT_EQ(again.List().Layer(0).m_flThickness, read.List().Layer(0).m_flThickness);
    }
}

// Two editors (two boards) on one stack file: the second saves first; the first one's OK says
// that the file changed since it was read, and its "No" keeps the other's work on disk.
TEST_F(StackEditorTest, TheSecondOfTwoEditorsOnOneFileIsToldOfTheFirstOnesSave)
{
    Method(model::Method::Classic1D);
    support::WriteFile(path(), Golden("editor-1d.tst"));
    QString name1 = path();
    QString name2 = path();
    CDlgGitterParam board1(nullptr, m_context, name1);
    {
        CDlgGitterParam board2(nullptr, m_context, name2);
        Control<QPlainTextEdit>(board2, "commentText")->setPlainText(QStringLiteral("board 2"));
        ASSERT_TRUE(board2.OnOK());
    }
    const QByteArray saved = support::ReadFile(path());
    ASSERT_TRUE(saved.endsWith("board 2\n"));

    m_messages.clear();
    m_messages.answer(platform::IDNO);
    EXPECT_FALSE(board1.OnOK());  // and the save picker cancelled: the editor stays
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.texts()[0].contains("changed on disk")) << m_messages.texts()[0].toStdString();
    EXPECT_EQ(support::ReadFile(path()), saved);
}

// A comment line ending in "$" would be read as the stack's wildcard line: OK refuses it,
// names the line and puts the cursor there; nothing is written until it is changed.
TEST_F(StackEditorTest, CommentLineEndingInDollarIsRefusedAtOk)
{
    Method(model::Method::Classic1D);
    QByteArray stack = Golden("editor-1d.tst");
    stack.replace("three layers\n", "three layers\nprice 5$\n");
    support::WriteFile(path(), stack);
    QString name = path();
    CDlgGitterParam ed(nullptr, m_context, name);
    auto* box = Control<QPlainTextEdit>(ed, "commentText");
    EXPECT_EQ(box->toPlainText(), QStringLiteral("three layers\nprice 5$"));
    EXPECT_FALSE(ed.OnOK());
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.texts()[0].contains(CStackFile::WildcardCommentText(2)));
    EXPECT_TRUE(m_messages.texts()[0].contains("Line 2 of the comment ends in \"$\""));
    EXPECT_EQ(m_messages.messages()[0].caption, ed.windowTitle());
    EXPECT_EQ(box->textCursor().blockNumber(), 1);
    EXPECT_EQ(support::ReadFile(path()), stack);

    m_messages.clear();
    box->setPlainText(QStringLiteral("three layers\nprice 5$ each"));
    ASSERT_TRUE(ed.OnOK());
    EXPECT_EQ(m_messages.texts(), QStringList{path() + "\noverwrite?"});
    EXPECT_TRUE(support::ReadFile(path()).endsWith("three layers\nprice 5$ each\n"));
}
