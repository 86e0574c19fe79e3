// The stack editor's windows on a laptop: the test screen is 1366 x 768 less a task bar (see
// the test programs' main), and a title bar the offscreen platform does not draw is added
// above each window. Every layer page of every method, every input type of the index editor
// and the stack editor stay within that screen with their OK, Cancel and Help buttons, at the
// size the program gives them and at their smallest; there, every place that sums up a medium
// in one line shows the whole line.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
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

    // The whole summary is in sight where the control shows it: a label's every line within
    // its height (or, unwrapped, its text within its width), a list cell's text within its
    // column, which says it whole on hovering too.
    static void ExpectWholeSummary(const QWidget& window, const QWidget& control,
                                   const QString& summary, const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(control.isVisibleTo(&window));
        const QRect at(control.mapTo(&window, QPoint(0, 0)), control.size());
        EXPECT_TRUE(window.rect().contains(at))
            << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        if (const auto* label = qobject_cast<const QLabel*>(&control)) {
            EXPECT_EQ(label->text(), summary);
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            else
                EXPECT_GE(label->contentsRect().width(),
                          label->fontMetrics().horizontalAdvance(summary));
        } else {
            const auto* list = qobject_cast<const QTreeWidget*>(&control);
            ASSERT_TRUE(list && list->topLevelItemCount() > 0);
            const QTreeWidgetItem* row = list->topLevelItem(0);
            int column = 0;
            while (column < list->columnCount() && row->text(column) != summary)
                ++column;
            ASSERT_LT(column, list->columnCount()) << "no cell shows the medium";
            // A cell's text has its column less the style's margin on each side.
            const int margin =
                list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            EXPECT_GE(list->columnWidth(column) - 2 * margin,
                      list->fontMetrics().horizontalAdvance(summary));
            EXPECT_EQ(row->toolTip(column), summary);
        }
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

TEST_F(ScreenFit, EveryPlaceShowsAMediumWhole)
{
    // The longest summary a medium has: six coefficients with four digits before the point,
    // as a stack file gives them.
    const QByteArray block = "9 // 'BK7'   *Sellmeier_Schott*\n-1234.567891 // n1\n"
                             "-2345.678912 // n2\n-3456.789123 // n3\n-4567.891234 // n4\n"
                             "-5678.912345 // n5\n-6789.123456 // n6\n";
    write("'1D_Stack'\n0.5 // x\n0 // n\n" + block + "0.0 // t\n" + block + "0.0 // t\n");
    const QString summary = QStringLiteral(
        "Sellmeier_Schott, Sellmeier_Schott  n1:-1234.567891  n2:-2345.678912  "
        "n3:-3456.789123  n4:-4567.891234  n5:-5678.912345 n6:-6789.123456");
    CRefractionData medium;
    {
        CBoardParams params;
        board::BoardContext context;
        context.params = &params;
        context.folders.stack = m_dir.path();
        support::MethodScope scope(model::Method::Classic1D);
        QString name = path();
        CDlgGitterParam editor(nullptr, context, name);
        editor.show();
        QCoreApplication::processEvents();
        for (const bool smallest : {false, true}) {
            if (smallest)
                editor.resize(editor.minimumSizeHint());
            QCoreApplication::processEvents();
            const QString what = smallest ? QStringLiteral("stack editor at its smallest")
                                          : QStringLiteral("stack editor");
            ExpectOnScreen(editor, what);
            for (const char* label : {"superstrateIndexLabel", "substrateIndexLabel"})
                ExpectWholeSummary(editor, *support::Control<QLabel>(editor, label), summary,
                                   what + QLatin1Char(' ') + QLatin1String(label));
        }
        medium = editor.Model().m_substrate;
    }

    // The layer dialog's medium 1, and the media of the pages, each in its own window; the
    // areas and patches of the two list pages are that medium too. A page's media are shown
    // under a short medium 1, which leaves the dialog its narrow template width.
    constexpr const char* kDialog = "medium1IndexLabel";
    const struct {
        model::Method method;
        int layerType;
        const char* control;
    } places[] = {
        {model::Method::Classic1D, CLayerData::ltThinFilm, kDialog},
        {model::Method::Classic1D, CLayerData::ltRFPolygon, "medium2IndexLabel"},
        {model::Method::Classic1D, CLayerData::ltRFSinus, "medium2IndexLabel"},
        {model::Method::Classic1D, CLayerData::ltRCWADiscrete, "partitionsList"},
        {model::Method::Classic1D, CLayerData::ltSlicingPolygon, "medium2IndexLabel"},
        {model::Method::Classic1D, CLayerData::ltSlicingFourier, "medium2IndexLabel"},
        {model::Method::Classic1D, CLayerData::ltSlicingFourier, kDialog},
        {model::Method::CMethod1D, CLayerData::ltRFSinus, kDialog},
        {model::Method::TwoD, CLayerData::ltPatch, "patchesList"},
        {model::Method::TwoD, CLayerData::ltPatch, kDialog},
        {model::Method::TwoD, CLayerData::ltEllipse, "medium2IndexLabel"},
        {model::Method::TwoD, CLayerData::ltEllipse, "medium3IndexLabel"},
        {model::Method::TwoD, CLayerData::ltCone3D, "medium2IndexLabel"},
        {model::Method::TwoD, CLayerData::ltCone3D, kDialog},
    };
    for (const auto& p : places) {
        support::MethodScope scope(p.method);
        CLayerData layer;
        layer.m_iType = p.layerType;
        layer.m_iListIndex = 1;
        layer.m_medium2 = layer.m_medium3 = medium;
        if (p.control == kDialog)
            layer.m_medium1 = medium;
        layer.m_bSecondEllipse = TRUE;
        CRefractionData area = medium;
        area.m_flXPos = 1.0f;
        layer.m_arrAreas = {area};
        CDlgLayer dlg(&m_editor, &layer, Context(p.method));
        dlg.show();
        QCoreApplication::processEvents();
        // Every page has labels of its own: the one of the page shown.
        const QString name = QString::fromLatin1(p.control);
        const QWidget& control = p.control == kDialog
                                     ? *support::Control<QWidget>(dlg, name)
                                     : *support::Control<QWidget>(*dlg.GetActivePage(), name);
        for (const bool smallest : {false, true}) {
            if (smallest)
                dlg.resize(dlg.minimumSizeHint());
            QCoreApplication::processEvents();
            const QString what = QStringLiteral("method %1, layer type %2, %3%4")
                                     .arg(model::MethodNumber(p.method))
                                     .arg(p.layerType)
                                     .arg(name, smallest ? QStringLiteral(" at its smallest")
                                                         : QString());
            ExpectOnScreen(dlg, what);
            ExpectWholeSummary(dlg, control, summary, what);
            support::SaveRender(dlg, QStringLiteral("laptop-medium-%1-%2-%3%4")
                                         .arg(model::MethodNumber(p.method))
                                         .arg(p.layerType)
                                         .arg(name, smallest ? QStringLiteral("-smallest")
                                                             : QString()));
        }
    }
}
