// The stack editor's windows on a laptop: the test screen is 1366 x 768 less a task bar (see
// the test programs' main), and a title bar the offscreen platform does not draw is added
// above each window. Every layer page of every method, every input type of the index editor
// and the stack editor stay within that screen with their OK, Cancel and Help buttons, at the
// size the program gives them and at their smallest.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "board/window/BoardContext.h"
#include "model/RefractionData.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/layer/DlgLayer.h"
#include "stack/refrindex/DlgRefrIndex.h"
#include "support/Controls.h"
#include "support/LayerPages.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/Render.h"
#include "support/TempFileTest.h"

using namespace stack;

namespace {

constexpr int kTitleBar = 30;

class ScreenFit : public support::TempFileTest {
protected:
    ScreenFit() : TempFileTest("stack.tst"), m_board(m_dir.path())
    {
        // A window that opens over the stack editor is placed over it, as in the program.
        m_editor.resize(880, 640);
        m_editor.show();
    }

    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The window, its frame and the title bar above it, and its three buttons lie on the
    // screen; the buttons inside the window.
    static void ExpectOnScreen(const QWidget& window, const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        const QRect seen = window.frameGeometry().adjusted(0, -kTitleBar, 0, 0);
        EXPECT_TRUE(Screen().contains(seen))
            << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height();
        for (const char* name : {"okButton", "cancelButton", "helpButton"}) {
            const auto* button = support::Control<QPushButton>(window, QString::fromLatin1(name));
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->isVisibleTo(&window)) << name;
            const QRect at(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_TRUE(window.rect().contains(at)) << name;
        }
    }

    // The same at the window's smallest size.
    static void ExpectSmallestOnScreen(QWidget& window, const QString& what)
    {
        const QSize size = window.size();
        window.resize(window.minimumSizeHint());
        QCoreApplication::processEvents();
        ExpectOnScreen(window, what + QStringLiteral(" at its smallest"));
        window.resize(size);
    }

    LayerPageContext Context(model::Method method) const
    {
        LayerPageContext c = m_board.Context(method, 1.0f);
        c.periodY = method == model::Method::TwoD ? 1.0f : -1.0f;
        return c;
    }

    static void Choose(CDlgLayer& dlg, int entry)
    {
        support::Control<QComboBox>(dlg, QStringLiteral("layerTypeCombo"))->setCurrentIndex(entry);
        QCoreApplication::processEvents();
    }

    support::MessageRecorder m_messages;
    support::LayerPageBoard m_board;
    QDialog m_editor;
};

}  // namespace

TEST_F(ScreenFit, EveryLayerPageOfEveryMethod)
{
    ASSERT_EQ(Screen().size(), QSize(1366, 728));
    for (model::Method method :
         {model::Method::Classic1D, model::Method::CMethod1D, model::Method::TwoD}) {
        support::MethodScope scope(method);
        // Opened on a thin film, then every type chosen in turn: a page that grows the dialog
        // moves it up rather than off the screen.
        CLayerData film;
        film.m_iListIndex = 1;
        CDlgLayer dlg(&m_editor, &film, Context(method));
        dlg.show();
        QCoreApplication::processEvents();
        for (size_t i = 0; i < dlg.Entries().size(); ++i) {
            const QString what = QStringLiteral("method %1, %2")
                                     .arg(model::MethodNumber(method))
                                     .arg(dlg.Entries()[i].text);
            Choose(dlg, int(i));
            ExpectOnScreen(dlg, what);
            ExpectSmallestOnScreen(dlg, what);
            if (dlg.Entries()[i].page == pgMultiSlice)
                support::SaveRender(dlg, QStringLiteral("laptop-layer-multislice"));

            // Opened on a layer of that type.
            CLayerData layer;
            layer.m_iType = dlg.Entries()[i].layerType;
            layer.m_iListIndex = 1;
            CDlgLayer opened(&m_editor, &layer, Context(method));
            opened.show();
            QCoreApplication::processEvents();
            ExpectOnScreen(opened, what + QStringLiteral(" opened on it"));
        }
    }
}

TEST_F(ScreenFit, PagesThatNameOnlyAFileTakeTheRoomTheyNeed)
{
    support::MethodScope scope(model::Method::Classic1D);
    CLayerData layer;
    CDlgLayer dlg(&m_editor, &layer, Context(model::Method::Classic1D));
    dlg.show();
    for (const char* type : {"Sequence", "RCWA Slice Gradient"}) {
        auto* list = support::Control<QComboBox>(dlg, QStringLiteral("layerTypeCombo"));
        list->setCurrentIndex(list->findText(QString::fromLatin1(type)));
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.height(), dlg.minimumSizeHint().height()) << type;
        support::SaveRender(dlg, QStringLiteral("laptop-layer-%1").arg(list->currentIndex()));
    }
}

TEST_F(ScreenFit, EveryInputTypeOfTheIndexEditor)
{
    write("glass\n3\n400 1.5 0.1\n500 1.45 0.05\n600 1.4 0.01\n", "glass.nk");
    RefrIndexSetup setup;
    setup.nkDataDir = m_dir.path();
    CRefractionData medium;
    CDlgRefrIndex dlg(&medium, &m_editor, QString(), setup);
    dlg.show();
    QCoreApplication::processEvents();
    auto* types = support::Control<QComboBox>(dlg, QStringLiteral("inputTypeCombo"));
    for (int type = 0; type < types->count(); ++type) {
        types->setCurrentIndex(type);
        QCoreApplication::processEvents();
        ExpectOnScreen(dlg, types->itemText(type));
        ExpectSmallestOnScreen(dlg, types->itemText(type));
    }

    // Opened on an n&k file, with its plot.
    CRefractionData file;
    file.m_iType = CRefractionData::riFile;
    file.m_pathIndexFile = path("glass.nk");
    CDlgRefrIndex plotted(&file, &m_editor, QString(), setup);
    plotted.show();
    QCoreApplication::processEvents();
    ExpectOnScreen(plotted, QStringLiteral("n&k file"));
    support::SaveRender(plotted, QStringLiteral("laptop-index-file"));
}

TEST_F(ScreenFit, StackEditor)
{
    CBoardParams params;
    board::BoardContext context;
    context.params = &params;
    context.folders.stack = m_dir.path();
    for (model::Method method :
         {model::Method::Classic1D, model::Method::CMethod1D, model::Method::TwoD}) {
        params.SetMethod(method);
        support::MethodScope scope(method);
        QString name;
        CDlgGitterParam editor(nullptr, context, name);
        editor.show();
        QCoreApplication::processEvents();
        const QString what =
            QStringLiteral("stack editor, method %1").arg(model::MethodNumber(method));
        ExpectOnScreen(editor, what);
        ExpectSmallestOnScreen(editor, what);
    }
}
