// Buttons pressed past modality (as assistive technology presses them) while a box or a child
// dialog is up do nothing to the dialogs beneath: no handler runs twice, no dialog ends under
// the handler that opened the box. And the slicing program can be stopped with Cancel.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "board/window/BoardContext.h"
#include "model/RefractionData.h"
#include "platform/ProgramRunner.h"
#include "platform/Termination.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/layer/DlgLayer.h"
#include "stack/pages/DlgPgRFPolygon.h"
#include "stack/pages/DlgPgSlcFourier.h"
#include "stack/refrindex/DlgRefrIndex.h"
#include "support/AssistiveTool.h"
#include "support/CaughtSignals.h"
#include "support/Controls.h"
#include "support/LayerPages.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFilePicker.h"
#include "support/SlicingStandin.h"
#include "support/TempFileTest.h"

using namespace stack;

namespace {

void Click(const QWidget& w, const char* name)
{
    support::Control<QPushButton>(w, QString::fromLatin1(name))->click();
}

// Counts how often the dialog ended (a rejected dialog's result is 0, as an open one's).
class Ends {
public:
    explicit Ends(QDialog& dialog)
    {
        QObject::connect(&dialog, &QDialog::finished, &m_scope, [this] { ++m_count; });
    }
    int count() const { return m_count; }

private:
    QObject m_scope;
    int m_count = 0;
};

// Gives the index editor a direct index n and accepts it.
void AcceptIndex(CDlgRefrIndex& editor, const char* n)
{
    auto* type = support::Control<QComboBox>(editor, QStringLiteral("inputTypeCombo"));
    type->setCurrentIndex(CRefractionData::riDirect);
    emit type->activated(CRefractionData::riDirect);
    support::Control<QLineEdit>(editor, QStringLiteral("realPartEdit"))->setText(QString::fromLatin1(n));
    Click(editor, "okButton");
}

// Runs the action once the stand-in slicing program has logged its call, that is while it runs.
class WhenSlicingRuns : public support::WhenTrue {
public:
    WhenSlicingRuns(const support::SlicingStandin& standin, std::function<void()> action)
        : WhenTrue([&standin] { return !standin.calls().isEmpty(); }, std::move(action))
    {
    }
};

class NestedLoops : public support::TempFileTest {
protected:
    NestedLoops() : TempFileTest("prof.seq"), m_board(m_standin.dir()) {}
    ~NestedLoops() override
    {
        support::ScriptedFilePicker::Uninstall();
        qunsetenv("TALVEN_STANDIN_DELAY_MS");
    }

    // A slicing layer on the fixture's file whose program never ends on its own; the record
    // holds "DeltaX" 0.05.
    CLayerData StuckSlicingLayer() const
    {
        qputenv("TALVEN_STANDIN_DELAY_MS", "-1");
        CLayerData layer;
        layer.m_iType = CLayerData::ltSlicingFourier;
        layer.m_pathSequenceFile = path();
        layer.m_flSliceStep1 = 0.05f;
        return layer;
    }
    // Types another "DeltaX" into the page: the record shows whether the page was stored.
    static void TypeDeltaX(CDlgPgSlcFourier& page)
    {
        support::Control<QLineEdit>(page, QStringLiteral("deltaXEdit"))->setText(QStringLiteral("0.1"));
    }

    support::SlicingStandin m_standin;
    support::LayerPageBoard m_board;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(NestedLoops, IndexEditorOkUnderItsFileMissedBox)
{
    RefrIndexSetup setup;
    setup.colorTable = path("none.txt");
    setup.installDir = m_dir.path();
    setup.nkDataDir = m_dir.path();
    CRefractionData record;
    record.m_flN = 1.25f;
    CDlgRefrIndex editor(&record, nullptr, QString(), setup);
    auto* type = support::Control<QComboBox>(editor, QStringLiteral("inputTypeCombo"));
    type->setCurrentIndex(CRefractionData::riFile);
    emit type->activated(CRefractionData::riFile);
    support::Control<QLineEdit>(editor, QStringLiteral("fileLocationEdit"))->setText(path("late.nk"));
    const Ends ends(editor);

    // While "File is missed" is up the file appears and OK is pressed again.
    m_messages.whileUp([&] {
        write("header\n1\n500 1.5 0\n", "late.nk");
        Click(editor, "okButton");
        Click(editor, "cancelButton");
        support::TouchEverythingByTool(editor);
    });
    Click(editor, "okButton");
    EXPECT_EQ(m_messages.texts(), QStringList{"File is missed: " + path("late.nk")});
    EXPECT_EQ(ends.count(), 0);  // still open
    EXPECT_EQ(record.m_iType, CRefractionData::riDirect);
    EXPECT_EQ(record.m_flN, 1.25f);

    // Afterwards OK works.
    Click(editor, "okButton");
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(record.m_iType, CRefractionData::riFile);
}

TEST_F(NestedLoops, LayerDialogUnderTheIndexEditor)
{
    struct Case {
        const char* name;
        bool fromPage;   // medium 2 on the page, or medium 1 of the dialog
        const char* pressed;  // the layer dialog's OK or Cancel
    };
    const Case cases[] = {
        {"page's medium 2, OK", true, "okButton"},
        {"page's medium 2, Cancel", true, "cancelButton"},
        {"medium 1, OK", false, "okButton"},
        {"medium 1, Cancel", false, "cancelButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayerData layer;
        layer.m_iType = CLayerData::ltRFPolygon;
        layer.m_medium1.m_flN = 1.5f;
        layer.m_medium2.m_flN = 1.5f;
        {
            support::OpenLayerPage<CDlgPgRFPolygon> p(
                layer, m_board.Context(model::Method::Classic1D, 1.0f));
            const Ends ends(p.dialog());
            {
                support::ModalAnswer<CDlgRefrIndex> answer([&](CDlgRefrIndex& editor) {
                    Click(p.dialog(), c.pressed);
                    support::TouchEverythingByTool(p.dialog());
                    AcceptIndex(editor, "2.5");
                });
                if (c.fromPage)
                    Click(p.page(), "editMedium2Button");
                else
                    Click(p.dialog(), "editMedium1Button");
            }
            EXPECT_EQ(ends.count(), 0);  // still open, its pages in place
            ASSERT_EQ(p.dialog().GetActivePage(), &p.page());
            EXPECT_EQ(layer.m_medium1.m_flN, 1.5f);  // nothing stored yet
            EXPECT_EQ(layer.m_medium2.m_flN, 1.5f);
            EXPECT_TRUE(p.dialog().OnOK());
        }
        EXPECT_EQ(c.fromPage ? layer.m_medium2.m_flN : layer.m_medium1.m_flN, 2.5f);
    }
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
}

TEST_F(NestedLoops, StackEditorUnderTheLayerDialog)
{
    const support::MethodScope method(model::Method::Classic1D);
    CBoardParams params;
    board::BoardContext context;
    context.params = &params;
    context.folders.stack = m_dir.path();
    support::ScriptedFilePicker::Install();
    for (const char* pressed : {"okButton", "cancelButton"}) {
        SCOPED_TRACE(pressed);
        QString fileName;
        CDlgGitterParam editor(nullptr, context, fileName);
        const Ends ends(editor);
        {
            support::ModalAnswer<CDlgLayer> answer([&](CDlgLayer& dlg) {
                Click(editor, pressed);
                EXPECT_TRUE(dlg.OnOK());
            });
            editor.OnAdd();
        }
        EXPECT_EQ(ends.count(), 0);  // still open, with the new layer
        EXPECT_EQ(support::Control<QTreeWidget>(editor, "layersList")->topLevelItemCount(), 1);
    }
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
}

TEST_F(NestedLoops, CancelStopsTheSlicingProgram)
{
    CLayerData layer = StuckSlicingLayer();
    const QString inputFile = path("prof.se$");
    support::OpenLayerPage<CDlgPgSlcFourier> p(layer,
                                               m_board.Context(model::Method::Classic1D, 1.0f));
    const Ends ends(p.dialog());
    TypeDeltaX(p.page());

    bool cancelLive = false;
    bool okLive = true;
    bool pageLive = true;
    bool inputWritten = false;
    const WhenSlicingRuns running(m_standin, [&] {
        cancelLive = support::Control<QWidget>(p.dialog(), QStringLiteral("cancelButton"))->isEnabled();
        okLive = support::Control<QWidget>(p.dialog(), QStringLiteral("okButton"))->isEnabled();
        pageLive = support::Control<QWidget>(p.page(), QStringLiteral("calculateSlicingButton"))->isEnabled();
        inputWritten = QFile::exists(inputFile);
        Click(p.dialog(), "okButton");  // silent: OK runs already
        Click(p.dialog(), "cancelButton");
    });
    // Should Cancel not stop it, the test ends the program itself rather than hang.
    support::Later safety(20000, [] { platform::StopWaitedPrograms(); });

    Click(p.dialog(), "okButton");  // OK runs the slicing program first
    EXPECT_FALSE(safety.ran());
    EXPECT_EQ(ends.count(), 0);  // not under the page's run
    EXPECT_EQ(m_standin.calls().size(), 1);
    EXPECT_TRUE(cancelLive);
    EXPECT_FALSE(okLive);
    EXPECT_FALSE(pageLive);
    EXPECT_TRUE(inputWritten);
    EXPECT_FALSE(QFile::exists(inputFile));  // the input goes with the program
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(
        m_messages.texts()[0].endsWith("The slicing program was stopped; no slicing was done"))
        << m_messages.texts()[0].toStdString();

    // The dialog ends as cancelled once the run has come back; the record keeps its values.
    for (int i = 0; i < 500 && ends.count() == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(p.dialog().result(), QDialog::Rejected);
    EXPECT_EQ(layer.m_flSliceStep1, 0.05f);
    EXPECT_TRUE(support::Control<QWidget>(p.dialog(), QStringLiteral("okButton"))->isEnabled());
}

// A termination signal while the slicing program runs stops it and removes its input file;
// the layer dialog closes as cancelled and no box waits for an answer.
TEST_F(NestedLoops, ATerminationSignalStopsTheSlicingProgram)
{
    CLayerData layer = StuckSlicingLayer();
    const QString inputFile = path("prof.se$");
    support::OpenLayerPage<CDlgPgSlcFourier> p(layer, m_board.Context(model::Method::Classic1D, 1.0f));
    TypeDeltaX(p.page());

    QWidget main;
    int finished = 0;
    const support::CaughtSignals caught([&](int) {
        platform::EndProgram([&] { return &main; }, [] { return false; }, [&] { ++finished; });
    });
    bool inputWritten = false;
    const WhenSlicingRuns running(m_standin, [&] {
        inputWritten = QFile::exists(inputFile);
        ::kill(::getpid(), SIGTERM);
    });
    support::Later ok(0, [&] { Click(p.dialog(), "okButton"); });  // OK runs the program
    support::Later safety(20000, [] { platform::StopWaitedPrograms(); });
    const int result = p.dialog().exec();
    for (int i = 0; i < 500 && finished == 0; ++i)
        QTest::qWait(10);

    EXPECT_FALSE(safety.ran());
    EXPECT_TRUE(inputWritten);
    EXPECT_FALSE(QFile::exists(inputFile));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(layer.m_flSliceStep1, 0.05f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
}

// A layer type chosen past a box above the layer dialog, or while its OK waits for the
// slicing program (by an assistive tool), is given back: the page that opened the box stays,
// and OK stores the type whose page it checked and sliced.
TEST_F(NestedLoops, ATypeChosenPastABoxOrTheSlicingRunIsGivenBack)
{
    const auto chooseOther = [](CDlgLayer& dialog) {
        auto* type = support::Control<QComboBox>(dialog, QStringLiteral("layerTypeCombo"));
        support::ChooseByTool(type, type->currentIndex() == 0 ? 1 : 0);
    };
    {
        SCOPED_TRACE("the index editor opened by the page");
        CLayerData layer;
        layer.m_iType = CLayerData::ltRFPolygon;
        layer.m_medium2.m_flN = 1.5f;
        support::OpenLayerPage<CDlgPgRFPolygon> p(layer,
                                                  m_board.Context(model::Method::Classic1D, 1.0f));
        const int shown =
            support::Control<QComboBox>(p.dialog(), QStringLiteral("layerTypeCombo"))->currentIndex();
        {
            support::ModalAnswer<CDlgRefrIndex> answer([&](CDlgRefrIndex& editor) {
                chooseOther(p.dialog());
                AcceptIndex(editor, "2.5");
            });
            Click(p.page(), "editMedium2Button");
        }
        EXPECT_EQ(p.dialog().GetActivePage(), &p.page());
        EXPECT_EQ(support::Control<QComboBox>(p.dialog(), QStringLiteral("layerTypeCombo"))->currentIndex(),
                  shown);
        // Nothing above the dialog: the tool's choice is the user's.
        chooseOther(p.dialog());
        EXPECT_NE(p.dialog().GetActivePage(), &p.page());
        support::ChooseByTool(
            support::Control<QComboBox>(p.dialog(), QStringLiteral("layerTypeCombo")), shown);
        EXPECT_EQ(p.dialog().GetActivePage(), &p.page());
        EXPECT_TRUE(p.dialog().OnOK());
        EXPECT_EQ(layer.m_iType, CLayerData::ltRFPolygon);
        EXPECT_EQ(layer.m_medium2.m_flN, 2.5f);
    }
    {
        SCOPED_TRACE("OK runs the slicing program");
        qputenv("TALVEN_STANDIN_DELAY_MS", "300");
        CLayerData layer;
        layer.m_iType = CLayerData::ltSlicingFourier;
        layer.m_pathSequenceFile = path();
        layer.m_flSliceStep1 = 0.05f;
        support::OpenLayerPage<CDlgPgSlcFourier> p(layer,
                                                   m_board.Context(model::Method::Classic1D, 1.0f));
        const Ends ends(p.dialog());
        const WhenSlicingRuns running(m_standin, [&] { chooseOther(p.dialog()); });
        support::Later safety(20000, [] { platform::StopWaitedPrograms(); });
        Click(p.dialog(), "okButton");
        EXPECT_FALSE(safety.ran());
        EXPECT_EQ(m_standin.calls().size(), 1);
        EXPECT_EQ(ends.count(), 1);
        EXPECT_EQ(p.dialog().result(), QDialog::Accepted);
        EXPECT_EQ(layer.m_iType, CLayerData::ltSlicingFourier);
    }
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
}

// The fields of a slicing page changed while OK waits for the slicing program (by an
// assistive tool) show again what was sliced: OK stores the step and the sequence file that
// the program was given.
TEST_F(NestedLoops, FieldsChangedWhileTheSlicingRunsShowWhatWasSliced)
{
    qputenv("TALVEN_STANDIN_DELAY_MS", "300");
    CLayerData layer;
    layer.m_iType = CLayerData::ltSlicingFourier;
    layer.m_pathSequenceFile = path();
    layer.m_flSliceStep1 = 0.05f;
    support::OpenLayerPage<CDlgPgSlcFourier> p(layer, m_board.Context(model::Method::Classic1D, 1.0f));
    const Ends ends(p.dialog());
    const WhenSlicingRuns running(m_standin, [&] {
        support::TouchEverythingByTool(p.dialog());
        support::TypeByTool(p.control("deltaXEdit"), QStringLiteral("0.1"));
        support::TypeByTool(p.control("slicingFileEdit"), path("other.seq"));
        EXPECT_EQ(p.control<QLineEdit>("deltaXEdit")->text(), QStringLiteral("0.1"));
    });
    support::Later safety(20000, [] { platform::StopWaitedPrograms(); });
    Click(p.dialog(), "okButton");
    EXPECT_FALSE(safety.ran());
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(p.dialog().result(), QDialog::Accepted);
    EXPECT_EQ(layer.m_flSliceStep1, 0.05f);
    EXPECT_EQ(layer.m_pathSequenceFile, path());
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
}
