// The stack editor reached from the board: "New" builds and saves a stack that the board then
// names, "Edit" opens the active stack, "Show" draws its cross-section.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "board/files/ActiveFile.h"
#include "board/window/BoardViewHooks.h"
#include "model/TextFile.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/layer/DlgLayer.h"
#include "support/BoardWindowTest.h"
#include "support/Controls.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFilePicker.h"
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

}  // namespace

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
