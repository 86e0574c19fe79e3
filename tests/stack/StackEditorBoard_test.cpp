// The stack editor reached from the board: "New" builds and saves a stack that the board then
// names, "Edit" opens the active stack, "Show" draws its cross-section. Nothing of the board
// answers while a box, a picker or one of its dialogs is up.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include "board/files/ActiveFile.h"
#include "board/window/BoardViewHooks.h"
#include "board/settings/RCWA_Settings.h"
#include "model/RefractionData.h"
#include "model/TextFile.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/layer/DlgLayer.h"
#include "stack/refrindex/DlgRefrIndex.h"
#include "support/AssistiveTool.h"
#include "support/BoardWindowTest.h"
#include "support/Controls.h"
#include "support/Keys.h"
#include "support/ModalAnswer.h"
#include "support/RecordingProgram.h"
#include "support/Render.h"
#include "support/ScriptedFilePicker.h"
#include "support/StandinInstall.h"
#include "views/DlgShowStack.h"

using namespace stack;

namespace {

class StackEditorFromBoard : public support::BoardWindowTest {
protected:
    void SetUp() override
    {
        board::SetStackEditorHook(&RunStackEditor);
        m_picker = &support::ScriptedFilePicker::Install();
    }
    void TearDown() override
    {
        support::ScriptedFilePicker::Uninstall();
        board::SetStackEditorHook({});
        support::BoardWindowTest::TearDown();
    }
    QString CtrStackLine()
    {
        CTextFile ctr(board->m_pathCtrFile, CTextFile::modeRead);
        QString line;
        ctr.ReadValue(board::kCtrStackLine, valString, &line);
        return line;
    }
    support::ScriptedFilePicker* m_picker = nullptr;
};

// Whether the object belongs to the window itself or to one of its menus, not to a dialog
// that the window owns.
bool OfWindow(const QObject* o, const QWidget& window)
{
    for (; o && o != &window; o = o->parent()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && w->isWindow() && !qobject_cast<const QMenu*>(w))
            return false;
    }
    return o == &window;
}

// Presses everything on the window that a user or an assistive tool can press past modality:
// its menu items, its shortcuts and its push buttons (check boxes and radios are left alone).
void PressEverything(QWidget& window)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (OfWindow(action, window))
            action->trigger();
    for (QShortcut* shortcut : window.findChildren<QShortcut*>())
        if (OfWindow(shortcut, window))
            emit shortcut->activated();
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (OfWindow(button, window) && !button->isCheckable())
            button->click();
}

// While it lives, closes every popup and every modal window that opens and is not one of the
// expected ones, and keeps its class name.
class Strays {
public:
    explicit Strays(std::vector<const QWidget*> expected) : m_expected(std::move(expected))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A menu popped up (the menu bar's extension button) is closed too.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                m_names << QString::fromLatin1(popup->metaObject()->className());
                popup->close();
                return;
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || std::count(m_expected.begin(), m_expected.end(), modal))
                return;
            m_names << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start(0);
    }
    const QStringList& names() const { return m_names; }

private:
    std::vector<const QWidget*> m_expected;
    QTimer m_timer;
    QStringList m_names;
};

}  // namespace

TEST_F(StackEditorFromBoard, NothingOfTheBoardAnswersUnderABoxAPickerOrADialog)
{
    OpenBoard();
    // A press that got through would open this stand-in rather than a desktop editor.
    const support::RecordingEditor editorProgram(install.path(QStringLiteral("editor.sh")));
    int ends = 0;
    QObject scope;
    QObject::connect(board.get(), &QDialog::finished, &scope, [&] { ++ends; });
    // Presses everything on the board (and on the windows given) while the expected windows
    // are up; nothing may open, ask or end.
    QStringList strays;
    const auto pressAll = [&](std::vector<const QWidget*> expected, std::vector<QWidget*> also) {
        const Strays watch(expected);
        const size_t picks = m_picker->requests().size();
        const size_t messages = recorder.messages().size();
        PressEverything(*board);
        support::TouchEverythingByTool(*board);
        for (QWidget* w : also) {
            PressEverything(*w);
            support::TouchEverythingByTool(*w);
        }
        strays << watch.names();
        EXPECT_EQ(m_picker->requests().size(), picks);
        EXPECT_EQ(recorder.messages().size(), messages) << recorder.texts().join('|').toStdString();
    };

    {
        SCOPED_TRACE("message box");
        recorder.whileUp([&] { pressAll({}, {}); });
        board->OnEditStack();  // no stack file: says so
        EXPECT_EQ(recorder.texts(), QStringList{"No stack file is selected"});
    }
    {
        SCOPED_TRACE("file picker");
        m_picker->whileUp([&] { pressAll({}, {}); });
        Click("selectOutputControlFileButton");  // cancelled
        EXPECT_EQ(m_picker->requests().size(), 1u);
    }
    {
        SCOPED_TRACE("stack editor and layer dialog");
        support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
            pressAll({&ed}, {});
            {
                support::ModalAnswer<CDlgLayer> layer([&](CDlgLayer& d) {
                    pressAll({&ed, &d}, {&ed});
                    d.reject();
                });
                ed.OnAdd();
            }
            EXPECT_EQ(support::Control<QTreeWidget>(ed, "layersList")->topLevelItemCount(), 0);
            ed.reject();
        });
        Click("newStackButton");  // "New"
    }
    {
        SCOPED_TRACE("settings");
        support::ModalAnswer<CRCWA_Settings> settings([&](CRCWA_Settings& dlg) {
            pressAll({&dlg}, {});
            dlg.reject();
        });
        Click("settingsButton");
    }
    EXPECT_TRUE(strays.isEmpty()) << strays.join('|').toStdString();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(m_picker->requests().size(), 1u);
    EXPECT_EQ(recorder.texts().join('|'), "No stack file is selected");
    EXPECT_TRUE(editorProgram.log().isEmpty());
}

// A "New" cancelled leaves the board without a stack file while "Show Angles" and "NotePad"
// stay enabled: each says that no stack is selected, on every press, and neither opens an
// editor on nothing nor shows a report of an earlier stack.
TEST_F(StackEditorFromBoard, AfterACancelledNewShowAnglesAndNotePadSayNoStackIsSelected)
{
    OpenBoard();
    const support::RecordingEditor editorProgram(install.path(QStringLiteral("editor.sh")));
    const QString report = install.path(QStringLiteral("Talven_Diff_Angles.txt"));
    {
        support::ModalAnswer<CDlgGitterParam> editor([](CDlgGitterParam& ed) { ed.reject(); });
        Click("newStackButton");
    }
    ASSERT_TRUE(board->m_pathGitterFile.isEmpty());
    ASSERT_TRUE(Enabled("showAnglesButton"));
    ASSERT_TRUE(Enabled("stackNotepadButton"));
    for (const char* button : {"showAnglesButton", "stackNotepadButton"}) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            recorder.clear();
            Click(button);
            EXPECT_EQ(recorder.texts(), QStringList{"No stack file is selected"}) << button;
        }
    }
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_TRUE(editorProgram.log().isEmpty());
}

TEST_F(StackEditorFromBoard, NewSavesAStackTheBoardNamesEditOpensItShowDrawsIt)
{
    OpenBoard();
    const QString stack = install.path(QStringLiteral("film.tst"));
    {
        support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
            EXPECT_EQ(support::Control<QTreeWidget>(ed, "layersList")->topLevelItemCount(), 0);
            {
                support::ModalAnswer<CDlgLayer> layer([](CDlgLayer& d) {
                    support::Control<QLineEdit>(d, "layerNameEdit")->setText(QStringLiteral("Film"));
                    support::Control<QLineEdit>(d, "layerThicknessEdit")->setText(QStringLiteral("0.25"));
                    EXPECT_TRUE(d.OnOK());
                });
                ed.OnAdd();
            }
            m_picker->answer(stack);
            EXPECT_TRUE(ed.OnOK());
        });
        Click("newStackButton");  // "New"
    }
    EXPECT_EQ(Text("activeStackFileLabel"), stack);
    EXPECT_EQ(CtrStackLine(), stack);
    EXPECT_TRUE(Enabled("stackEditorButton"));
    EXPECT_TRUE(support::TempInstall::Read(stack).contains("0.250000             // Thickness thin film"));

    // "Edit" opens the active stack; "Show" draws it over the substrate.
    support::TempInstall::Write(install.path(board->m_pathColorTab), "'Air' 255\n");
    int drawn = 0;
    {
        support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
            auto* list = support::Control<QTreeWidget>(ed, "layersList");
            EXPECT_EQ(list->topLevelItemCount(), 1);
            EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Film"));
            {
                support::ModalAnswer<CDlgShowStack> show([&](CDlgShowStack& dlg) {
                    drawn = static_cast<int>(dlg.Drawn().Count());
                    EXPECT_FLOAT_EQ(dlg.Drawn().top, 0.25f);
                    dlg.accept();
                });
                ed.OnShow();
            }
            ed.reject();
        });
        Click("stackEditorButton");  // "Edit", cancelled: the board keeps its file
    }
    EXPECT_EQ(drawn, 3);  // the film, the substrate band and the closing rectangle
    EXPECT_EQ(Text("activeStackFileLabel"), stack);

    // Saved under another name, the board works on the new file ("Use New File after Edit").
    const QString other = install.path(QStringLiteral("other.tst"));
    {
        support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
            recorder.answer(platform::IDNO);  // not over the old file
            m_picker->answer(other);
            EXPECT_TRUE(ed.OnOK());
        });
        Click("stackEditorButton");
    }
    EXPECT_EQ(Text("activeStackFileLabel"), other);
    EXPECT_EQ(CtrStackLine(), other);
}

// Every try in the editor the board opened says why it fails: "Show" without a colour table,
// OK of the index editor with an n&k file that is not there, each pressed twice.
TEST_F(StackEditorFromBoard, EachTryInTheEditorSaysWhyItFails)
{
    OpenBoard();
    const QString table = install.path(board->m_pathColorTab);
    QFile::remove(table);
    const QString nk = install.path(QStringLiteral("gone.nk"));
    {
        support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
            support::Control<QPushButton>(ed, "showCrossSectionButton")->click();
            support::Control<QPushButton>(ed, "showCrossSectionButton")->click();
            {
                support::ModalAnswer<CDlgRefrIndex> index([&](CDlgRefrIndex& d) {
                    auto* type = support::Control<QComboBox>(d, "inputTypeCombo");
                    type->setCurrentIndex(CRefractionData::riFile);
                    emit type->activated(CRefractionData::riFile);
                    support::Control<QLineEdit>(d, "fileLocationEdit")->setText(nk);
                    support::Control<QPushButton>(d, "okButton")->click();
                    support::Control<QPushButton>(d, "okButton")->click();
                    d.reject();
                });
                support::Control<QPushButton>(ed, "editSuperstrateIndexButton")->click();
            }
            ed.reject();
        });
        Click("newStackButton");  // "New"
    }
    const QString missing = "Color Table File does not exist\n" + table +
                            "\n\nChoose the colour table in General Settings.";
    EXPECT_EQ(recorder.texts().join('|').toStdString(),
              QStringList({missing, missing, "File is missed: " + nk, "File is missed: " + nk})
                  .join('|')
                  .toStdString());
}

TEST_F(StackEditorFromBoard, EditNeedsAStackAndNeverWritesOverOneItCouldNotRead)
{
    OpenBoard();
    // No active file: nothing to edit. An editor that opened all the same is closed at once.
    {
        support::Later stray(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        board->OnEditStack();
        EXPECT_FALSE(stray.ran());
    }
    EXPECT_EQ(recorder.texts(), QStringList{"No stack file is selected"});

    // A 1D stack edited while the board is set to 2D: the editor cannot read it and must not
    // offer to replace it with the empty 2D stack it shows.
    const QString stack = install.path(QStringLiteral("film.tst"));
    const QByteArray bytes = "'1D_Stack'\n0.5 // x\n1 // n\n0 // ''   *Direct Input*\n"
                             "(1.0,0.0) // n\n0.0 // t\n0 // ''   *Direct Input*\n"
                             "(1.5,0.0) // n\n0.0 // t\n1 // ##### Film #####\n"
                             "0 // ''   *Direct Input*\n(2.0,0.0) // n\n0.1 // t\n";
    QFile f(stack);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    m_picker->answer(stack);
    Click("selectStackFileWorkButton");  // "Select"
    Click("solver2DRadio");  // "2D"
    recorder.clear();
    {
        support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
            auto* warning = support::Control<QLabel>(ed, QStringLiteral("lblReadWarning"));
            EXPECT_TRUE(warning->isVisibleTo(&ed));
            // A screen reader hears the whole warning, the file's name among it.
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(warning);
            ASSERT_NE(heard, nullptr);
            EXPECT_EQ(heard->text(QAccessible::Name).toStdString(),
                      ("Read warning: this file could not be read completely: " + stack).toStdString());
            EXPECT_EQ(heard->text(QAccessible::Description), warning->text());
            EXPECT_TRUE(warning->text().contains("Only what was read is shown."));
            ed.resize(ed.sizeHint());
            support::SaveRender(ed, QStringLiteral("stack-editor-read-warning"));
            EXPECT_EQ(support::Control<QTreeWidget>(ed, "layersList")->topLevelItemCount(), 0);
            EXPECT_FALSE(ed.OnOK());  // asks for a name, proposes none; cancelled
            EXPECT_TRUE(m_picker->requests().back().fileName.isEmpty());
            ed.reject();
        });
        Click("stackEditorButton");  // "Edit"
    }
    ASSERT_EQ(recorder.texts().size(), 1);  // the reader's message, no question
    EXPECT_TRUE(recorder.texts()[0].contains("expected:\n'2D_Stack'"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(Text("activeStackFileLabel"), stack);
}

// Start refuses a stack whose n&k file name was saved on Windows in its code page and names
// no file for the solver, and says to retype the name in the stack editor. Following that
// advice mends it: the last letter deleted and typed again, or the whole name typed again,
// both end on the letters the field showed and are saved in UTF-8, and Start runs. An index
// editor opened and confirmed without a key keeps the name's bytes, and Start still refuses.
TEST_F(StackEditorFromBoard, RetypingACodePageNameAsStartAdvisesMendsIt)
{
    support::InstallStandinSolvers(install.home());
    const QString log = install.path(QStringLiteral("standin.log"));
    qputenv("TALVEN_STANDIN_LOG", QFile::encodeName(log));
    OpenBoard();
    const QString name = QStringLiteral(u"NKData/S\u00FCd.nk");
    support::TempInstall::Write(install.path(name), "S\xC3\xBC" "d\n2\n500 1.5 0\n600 1.5 0\n");
    const QString stack = install.path(QStringLiteral("Stack/south.tst"));
    const QByteArray codePage = "'1D_Stack'\n"
                                "0.500000             // Grating Periode x in um\n"
                                "1                    // Number of layers\n"
                                "0                    // ''   *Direct Input*\n"
                                "(1.000000,0.000000)  // Refraction Index\n"
                                "1.000000             // Thickness Superstrat#####\n"
                                "1                    // ''   *File Location*\n"
                                "'NKData/S\xFC" "d.nk'      // Refraction Index File\n"
                                "1.000000             // Thickness Substrat#####\n"
                                "1                    // #####                     Film #####\n"
                                "0                    // ''   *Direct Input*\n"
                                "(1.460000,0.000000)  // Refraction Index\n"
                                "0.100000             // Thickness thin film     #####\n";
    const QByteArray utf8 = QByteArray(codePage).replace("S\xFC" "d", "S\xC3\xBC" "d");
    const QString advice = QStringLiteral("Retype the name in the stack editor (\"Edit\")");

    const struct {
        const char* what;
        std::function<void(QLineEdit&)> keys;
        bool mended;
    } tries[] = {
        {"nothing typed", [](QLineEdit&) {}, false},
        {"last letter deleted and typed again",
         [](QLineEdit& e) { support::RetypeLastLetter(&e, e.text()); }, true},
        {"whole name typed again",
         [&name](QLineEdit& e) {
             QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
             support::TypeKeys(&e, name);
         },
         true},
    };
    for (const auto& t : tries) {
        SCOPED_TRACE(t.what);
        support::TempInstall::Write(stack, codePage);
        QFile::remove(log);
        m_picker->answer(stack);
        Click("selectStackFileWorkButton");  // "Select"
        m_picker->answer(install.path(QStringLiteral("Results/south")));
        Click("selectResultFileButton");  // "...", which makes "Start" live
        recorder.clear();
        Click("startButton");
        ASSERT_EQ(recorder.texts().size(), 1);
        ASSERT_TRUE(recorder.texts()[0].contains(advice)) << recorder.texts()[0].toStdString();
        EXPECT_FALSE(QFile::exists(log));

        recorder.clear();
        recorder.answer(platform::IDYES);  // "overwrite?"
        {
            support::ModalAnswer<CDlgGitterParam> editor([&](CDlgGitterParam& ed) {
                {
                    support::ModalAnswer<CDlgRefrIndex> index([&](CDlgRefrIndex& d) {
                        auto* field = support::Control<QLineEdit>(d, "fileLocationEdit");
                        ASSERT_EQ(field->text(), name);
                        t.keys(*field);
                        EXPECT_EQ(field->text(), name);
                        support::Control<QPushButton>(d, "okButton")->click();
                        if (d.isVisible())
                            d.reject();
                    });
                    support::Control<QPushButton>(ed, "editSubstrateIndexButton")->click();
                }
                if (!ed.OnOK()) {
                    ADD_FAILURE() << "OK refused: " << recorder.texts().join('|').toStdString();
                    ed.reject();
                }
            });
            Click("stackEditorButton");  // "Edit"
        }
        EXPECT_EQ(recorder.texts().size(), 1) << recorder.texts().join('|').toStdString();
        EXPECT_EQ(support::ReadAll(stack), t.mended ? utf8 : codePage);

        recorder.clear();
        Click("startButton");
        if (t.mended) {
            EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
            EXPECT_FALSE(support::StandinInstall::ReadCalls(log).isEmpty());
        } else {
            ASSERT_EQ(recorder.texts().size(), 1);
            EXPECT_TRUE(recorder.texts()[0].contains(advice));
            EXPECT_FALSE(QFile::exists(log));
        }
    }
    support::ClearStandinVariables();
}
