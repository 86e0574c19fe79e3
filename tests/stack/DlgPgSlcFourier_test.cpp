// The slicing Fourier page inside the layer dialog: rows kept exactly, the sampled preview,
// the slicing input file, the stand-in slicing program through "Calculate Slicing" and the
// dialog's OK, the exit-code texts, the shown state and the sliced view.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>

#include "stack/pages/DlgPgSlcFourier.h"
#include "stack/pages/SlicingPanel.h"
#include "model/TextFile.h"
#include "stack/slicing/SlicedView.h"
#include "support/FileBytes.h"
#include "support/LayerPages.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"
#include "support/RecordingProgram.h"
#include "support/Render.h"
#include "support/ScriptedFilePicker.h"
#include "support/SlicingStandin.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"

using namespace stack;

namespace {

// Fixture for the slicing Fourier page. Its layers point at the base's temp file prof.seq, and the
// slicing program and file picker work in m_standin.dir(). m_messages records every message shown.
class SlcFourierTest : public support::TempFileTest {
protected:
    // m_standin is declared before m_board, so it is constructed first, and its dir() is ready
    // when m_board is built from it.
    SlcFourierTest() : TempFileTest("prof.seq"), m_board(m_standin.dir()) {}
    // Uninstalling here removes the scripted picker even when a test that installed it stops early
    // on a failed ASSERT.
    ~SlcFourierTest() override { support::ScriptedFilePicker::Uninstall(); }

    // Medium 2 is Si with n 3.5; the sliced-view tests match slices against it to pick the colour
    // 0xFF0000.
    CLayerData Fourier() const
    {
        CLayerData layer;
        layer.m_iType = CLayerData::ltSlicingFourier;
        layer.m_pathSequenceFile = path();
        layer.m_medium2.m_strMaterialID = QStringLiteral("Si");
        layer.m_medium2.m_flN = 3.5f;
        return layer;
    }
    using Page = support::OpenLayerPage<CDlgPgSlcFourier>;
    Page Open(CLayerData& layer)
    {
        return Page(layer, m_board.Context(model::Method::Classic1D, 1.0f));
    }

    support::SlicingStandin m_standin;
    support::LayerPageBoard m_board;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(SlcFourierTest, OpeningAndLeavingKeepsTheRecordExactly)
{
    CLayerData layer = Fourier();
    // Row 1 holds more digits than the list shows ("0.0123" for 0.0123456), so the exact checks
    // after OK prove that the stored floats are kept, not the shown text.
    layer.m_arrCoefficients = {{0.0f, 0.0f, 1.0f, 0.0f}, {0.0123456f, 0.5f, 0.333333f, 0.25f}};
    layer.m_iInterfacePoints = 77;
    layer.m_flX0 = 0.1234567f;
    layer.m_flSliceStep1 = 0.0123f;
    layer.m_flSliceStep2 = 0.00456f;
    // The copy keeps the original values, so the checks after OK can compare each field against
    // them.
    const CLayerData before = layer;
    {
        Page p = Open(layer);
        EXPECT_EQ(p.control<QTreeWidget>("fourierCoefficientsList")->topLevelItem(1)->text(1), "0.0123");
        // OnTypeChange followed by OnSetActive moves away from the page and back to it.
        p.dialog().OnTypeChange();  // leaving and showing the page again changes nothing
        p.page().OnSetActive();
        p.page().Slicing().SlicingCurrent();
        // The slicing file is taken as current only with the sliced view shown; show it
        // without a file: nothing drawn, the message of the text file.
        p.page().Slicing().OnShowSlicing();
        // The message from showing without a file is dropped, so only OK's messages remain.
        m_messages.clear();
        ASSERT_TRUE(p.dialog().OnOK());
    }
    ASSERT_EQ(layer.m_arrCoefficients.size(), 2u);
    EXPECT_EQ(layer.m_arrCoefficients[1].f1, 0.0123456f);
    EXPECT_EQ(layer.m_arrCoefficients[1].f3, 0.333333f);
    EXPECT_EQ(layer.m_iInterfacePoints, 77);
    EXPECT_EQ(layer.m_flX0, before.m_flX0);
    EXPECT_EQ(layer.m_flSliceStep1, before.m_flSliceStep1);
    EXPECT_EQ(layer.m_flSliceStep2, before.m_flSliceStep2);
    EXPECT_EQ(layer.m_pathSequenceFile, before.m_pathSequenceFile);
    EXPECT_TRUE(m_standin.calls().isEmpty());  // the shown slicing counts as current
}

TEST_F(SlcFourierTest, PreviewSamplesTheProfileAndClampsWhatIsTyped)
{
    CLayerData layer = Fourier();
    Page p = Open(layer);
    auto* chart = p.control<CDgmCtrl>("layerPreviewChart");
    struct Case {
        const char* field;
        const char* text;
        unsigned points;  // 3N
        float firstX;
        float firstZ;
    };
    // The cases build on each other: X0 stays 0.6 through the point-count cases. The point count
    // is 3N, so N 1 draws 6 points (N 2) and N 1000 draws 1500 (N 500), while OK still refuses
    // 1000. With X0 0.6, the first point is at x = −1, and sin(2π(−1−0.6)) equals sin(−2π·0.6)
    // because the sine repeats every 1.
    const Case cases[] = {
        {"nrPointsEdit", "30", 90, 0.0f, 0.0f},
        {"x0Edit", "0.25", 90, 0.0f, -1.0f},  // a quarter period: z(0) = sin(-π/2)
        {"x0Edit", "0.6", 90, -1.0f, std::sin(-6.2831853f * 0.6f)},
        {"nrPointsEdit", "1", 6, -1.0f, std::sin(-6.2831853f * 0.6f)},
        {"nrPointsEdit", "1000", 1500, -1.0f, std::sin(-6.2831853f * 0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        p.type(c.field, QString::fromLatin1(c.text));
        CDiagramData d;
        chart->GetData(&d);
        ASSERT_EQ(d.nItems, 1u);
        EXPECT_EQ(d.pnPoints[0], c.points);
        EXPECT_NEAR(d.pData[0], c.firstX, 1e-6);
        EXPECT_NEAR(d.pData[1], c.firstZ, 1e-6);
    }
    EXPECT_TRUE(m_messages.empty());  // typing never opens a message
    EXPECT_FALSE(p.dialog().OnOK());  // 1000 points: the range check at OK
    EXPECT_EQ(m_messages.messages().size(), 1u);
}

TEST_F(SlcFourierTest, OnlyTheHighestOrdersCanBeDeleted)
{
    CLayerData layer = Fourier();
    layer.m_arrCoefficients.assign(4, {0, 0, 0.5f, 0});
    Page p = Open(layer);
    auto* list = p.control<QTreeWidget>("fourierCoefficientsList");
    auto* remove = p.control<QPushButton>("deleteButton");
    // From these cases, deletion is allowed only for a non-empty selection of consecutive rows
    // that ends at the last row and leaves out row 0: {1,3} has a gap, {2} stops short of the end,
    // and {0,1,2,3} includes row 0.
    const std::pair<std::vector<int>, bool> cases[] = {
        {{3}, true},          {{2, 3}, true}, {{1, 3}, false},
        {{0, 1, 2, 3}, false}, {{2}, false},   {{}, false}};
    for (const auto& [rows, allowed] : cases) {
        p.page().SelectRows(rows);
        // Streaming the selection size labels which case failed.
        EXPECT_EQ(remove->isEnabled(), allowed) << rows.size();
    }
    p.page().SelectRows({2, 3});
    p.page().OnDelete();
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // The inserted row takes its third value, f3, from zaEdit and is appended as the third row,
    // listed as order "3".
    p.type("xaEdit", "0.1");
    p.type("zaEdit", "0.2");
    p.page().OnInsert();
    EXPECT_EQ(list->topLevelItem(2)->text(0), "3");
    EXPECT_EQ(p.page().Rows()[2].f3, 0.2f);
}

TEST_F(SlcFourierTest, CalculateSlicingWritesTheGoldenInputAndShowsTheSlices)
{
    CLayerData layer = Fourier();
    Page p = Open(layer);
    auto* calculate = p.control<QPushButton>("calculateSlicingButton");
    auto* show = p.control<QPushButton>("showSlicedProfileButton");
    // click() returns only after the run has finished, so the program's call is already recorded
    // on the next line.
    calculate->click();
    ASSERT_TRUE(m_messages.empty()) << m_messages.texts().join("|").toStdString();
    const auto calls = m_standin.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].argument, path("prof.se$"));  // one argument, no quotes, no shell
    EXPECT_EQ(calls[0].workDir, m_standin.dir());
    // The input file is compared byte for byte with the golden file written for the default layer
    // that Fourier() builds.
    EXPECT_EQ(calls[0].input, support::ReadFile(QStringLiteral(
                                  TALVEN_SOURCE_DIR "/tests/stack/golden/fourier-default.se$")));
    EXPECT_FALSE(QFileInfo::exists(path("prof.se$")));  // removed after the run
    // After a successful run, the slicing can be shown, and a new calculation stays disabled until
    // something changes.
    EXPECT_TRUE(show->isEnabled());
    EXPECT_FALSE(calculate->isEnabled());

    show->click();
    EXPECT_TRUE(show->isChecked());
    CDiagramData d;
    p.control<CDgmCtrl>("layerPreviewChart")->GetData(&d);
    // The sliced view switches the chart from the profile to rectangles and retitles it.
    EXPECT_EQ(d.dwFlags, DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES);
    EXPECT_EQ(d.pszTitle, "Slicing (z versus x)");
    ASSERT_GT(d.nItems, 2u);
    // The slices reach from z = 0 to the sum of their thicknesses (1) and end with an empty one.
    EXPECT_EQ(d.pData[3], 0.0f);
    // These checks read four floats per item, and item nItems − 1 is the empty closing slice, so
    // its predecessor holds the top at z = 1.
    EXPECT_NEAR(d.pData[4 * (d.nItems - 2) + 1], 1.0f, 1e-5);
    // The first slice takes one of the two medium colours, whichever medium the program puts
    // first.
    EXPECT_EQ(d.pColors[0] == 0x0000FF || d.pColors[0] == 0xFF0000, true);
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join("|").toStdString();
    p.dialog().resize(p.dialog().sizeHint());
    support::SaveRender(p.dialog(), QStringLiteral("page-slicing-fourier-sliced"));

    // Shown: OK takes the slicing file as current.
    ASSERT_TRUE(p.dialog().OnOK());
    // The count stays 1, because OK accepted the shown slicing without running the program again.
    EXPECT_EQ(m_standin.calls().size(), 1);
}

TEST_F(SlcFourierTest, TheDialogTakesNoInputButCancelWhileTheProgramRuns)
{
    qputenv("TALVEN_STANDIN_DELAY_MS", "300");
    CLayerData layer = Fourier();
    Page p = Open(layer);
    auto* ok = support::Control<QPushButton>(p.dialog(), QStringLiteral("okButton"));
    auto* cancel = support::Control<QPushButton>(p.dialog(), QStringLiteral("cancelButton"));
    // Each flag starts at the opposite of its expected value, so the checks fail if the callback
    // never assigns it.
    bool requestLive = true, okLive = true, cancelLive = false;
    // The callback runs from the event loop while the click waits for the delayed program. Its own
    // click must not start a second run, which the call count of 1 confirms.
    support::Later during(0, [&] {
        requestLive = p.control<QPushButton>("calculateSlicingButton")->isEnabled();
        okLive = ok->isEnabled();
        cancelLive = cancel->isEnabled();
        p.control<QPushButton>("calculateSlicingButton")->click();  // a second request goes nowhere
    });
    p.control<QPushButton>("calculateSlicingButton")->click();
    EXPECT_TRUE(during.ran());
    EXPECT_FALSE(requestLive);
    EXPECT_FALSE(okLive);
    EXPECT_TRUE(cancelLive);
    // After the run, input is restored, so OK is enabled again.
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(m_standin.calls().size(), 1);
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join("|").toStdString();
}

TEST_F(SlcFourierTest, EditingTheSlicingFileNameAsksForANewSlicing)
{
    CLayerData layer = Fourier();
    Page p = Open(layer);
    p.control<QPushButton>("calculateSlicingButton")->click();
    p.control<QPushButton>("showSlicedProfileButton")->click();
    ASSERT_TRUE(p.page().Slicing().Shown());
    // Editing the name drops the shown slicing, so OK runs the program again, for other.seq, and
    // stores the new name in the layer.
    p.type("slicingFileEdit", path("other.seq"));
    EXPECT_FALSE(p.page().Slicing().Shown());
    EXPECT_FALSE(p.control<QPushButton>("showSlicedProfileButton")->isEnabled());
    ASSERT_TRUE(p.dialog().OnOK());
    ASSERT_EQ(m_standin.calls().size(), 2);
    EXPECT_EQ(m_standin.calls()[1].argument, path("other.se$"));
    EXPECT_EQ(layer.m_pathSequenceFile, path("other.seq"));
}

TEST_F(SlcFourierTest, ABareSlicingFileNameLiesInTheCurrentFolder)
{
    // The current folder is restored after the page block. The bare name resolves against m_dir,
    // as the argument path("bare.se$") and the file bare.seq found there show.
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    CLayerData layer = Fourier();
    layer.m_pathSequenceFile = QStringLiteral("bare.seq");
    {
        Page p = Open(layer);
        EXPECT_TRUE(p.dialog().OnOK());
    }
    QDir::setCurrent(kept);
    ASSERT_EQ(m_standin.calls().size(), 1);
    EXPECT_EQ(m_standin.calls()[0].argument, path("bare.se$"));
    EXPECT_TRUE(QFileInfo::exists(path("bare.seq")));
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join("|").toStdString();
}

TEST_F(SlcFourierTest, FailedRunsKeepTheDialogOpenWithTheirReason)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString expected;  // the message shown
        int calls;
    };
    // The program's path appears in quotes at the start of each exit-code message.
    const QString program = QLatin1Char('"') + m_standin.program() + QLatin1Char('"');
    const Case cases[] = {
        {"exit 150", [] { qputenv("TALVEN_STANDIN_EXIT", "150"); },
         program + ":\n\nProgrammabbruch Code 150 (96 hex)\n"
                   "number of extreme values too large - correct interface shape",
         1},
        {"exit 111", [] { qputenv("TALVEN_STANDIN_EXIT", "111"); },
         program + ":\n\nProgrammabbruch Code 111 (6F hex)\nread error *.se$-File: delx", 1},
        {"exit 7", [] { qputenv("TALVEN_STANDIN_EXIT", "7"); },
         program + ":\n\nProgrammabbruch Code 7 (7 hex)\n", 1},
        {"crash", [] { qputenv("TALVEN_STANDIN_CRASH", "1"); }, QString(), 1},
        {"missing", [this] { QFile::remove(m_standin.program()); },
         "Cannot run: \"" + m_standin.dir() + "/slicing.exe\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both variables and the log keeps one case's exit code or crash flag out of the
        // next, and makes calls() count only this case's run.
        qunsetenv("TALVEN_STANDIN_EXIT");
        qunsetenv("TALVEN_STANDIN_CRASH");
        QFile::remove(m_standin.logPath());
        c.prepare();
        CLayerData layer = Fourier();
        Page p = Open(layer);
        m_messages.clear();
        EXPECT_FALSE(p.dialog().OnOK());
        EXPECT_EQ(m_standin.calls().size(), c.calls);
        ASSERT_EQ(m_messages.messages().size(), 1u);
        // The crash text has no fixed form, so only the word "signal" is checked.
        if (!c.expected.isEmpty())
            EXPECT_EQ(m_messages.messages()[0].text, c.expected);
        else
            EXPECT_TRUE(m_messages.messages()[0].text.contains("signal"));
        // After any run, prof.se$ must be gone; when the program is missing and nothing ran, this
        // check passes either way.
        EXPECT_FALSE(QFileInfo::exists(path("prof.se$")) && c.calls > 0);
        EXPECT_TRUE(p.control<QPushButton>("calculateSlicingButton")->isEnabled());
        EXPECT_FALSE(p.control<QPushButton>("showSlicedProfileButton")->isEnabled());
        EXPECT_TRUE(p.dialog().isEnabled());  // input comes back after the wait
    }
}

TEST_F(SlcFourierTest, SlicingFileNamesThatCannotWork)
{
    auto& picker = support::ScriptedFilePicker::Install();
    CLayerData layer = Fourier();
    layer.m_pathSequenceFile.clear();
    Page p = Open(layer);
    // With no file name, the page opens the picker in m_standin.dir(). The scripted picker has no
    // answer yet, so it cancels, and RunSlicing returns −1 after one message.
    EXPECT_EQ(p.page().RunSlicing(), -1);  // the picker was cancelled
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, "Slicing-File Selection");
    EXPECT_EQ(picker.requests()[0].directory, m_standin.dir());
    EXPECT_EQ(m_messages.texts(), QStringList{"Slicing may not performed. \nFilename is missing"});

    // Another ending: the program's output would not be the layer's file.
    m_messages.clear();
    // A name ending in .txt is refused before anything is written.
    p.type("slicingFileEdit", path("prof.txt"));
    EXPECT_EQ(p.page().RunSlicing(), -1);
    EXPECT_EQ(m_messages.messages().size(), 1u);
    // A quote would break the layer block's line: refused where it is chosen and at OK.
    m_messages.clear();
    // The picker now answers with a name containing a quote. Browsing refuses it and keeps the old
    // text, and RunSlicing refuses the same name typed by hand, giving two messages in all.
    picker.answer(path("it's.seq"));
    p.page().Slicing().OnBrowseSlicingFile();
    EXPECT_EQ(p.control<QLineEdit>("slicingFileEdit")->text(), path("prof.txt"));
    p.type("slicingFileEdit", path("it's.seq"));
    EXPECT_EQ(p.page().RunSlicing(), -1);
    EXPECT_EQ(m_messages.messages().size(), 2u);
    // A folder that does not exist: the input file cannot be written.
    m_messages.clear();
    p.type("slicingFileEdit", path("none/prof.seq"));
    EXPECT_EQ(p.page().RunSlicing(), -1);
    EXPECT_EQ(m_messages.messages().size(), 1u);
    // None of the refusals above reached the program.
    EXPECT_TRUE(m_standin.calls().isEmpty());
}

TEST_F(SlcFourierTest, SlicedViewReportsFilesItCannotDraw)
{
    CLayerData layer = Fourier();
    Page p = Open(layer);
    struct Case {
        const char* name;
        QByteArray text;
        QString start;  // of the first message
    };
    // Each case breaks the file at a different point. The message starts with the file's path,
    // then gives the reason and the line.
    const Case cases[] = {
        {"header", "'1D_Stack'\n",
         path() + "\nLine 1:\n'1D_Stack'\nexpected:\n'1D_Stack_Sequence'"},
        {"id", "'1D_Stack_Sequence'\n1\n5\n", path() + "\nInvalid slice ID 5 in line 3"},
        {"count", "'1D_Stack_Sequence'\nmany\n", path() + "\nError in line 2:\nmany"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        m_messages.clear();
        EXPECT_FALSE(p.page().Slicing().ShowSlicing());
        ASSERT_FALSE(m_messages.empty());
        EXPECT_TRUE(m_messages.messages()[0].text.startsWith(c.start))
            << m_messages.messages()[0].text.toStdString();
        CDiagramData d;
        p.control<CDgmCtrl>("layerPreviewChart")->GetData(&d);
        EXPECT_EQ(d.pszTitle, "Layer (z versus x)");  // the chart keeps the profile
    }

    // A medium that is neither of the layer's is named, and the rest is drawn.
    write("'1D_Stack_Sequence'\n1\n4\n2\n0 // 'Si'\n(3.5,0.0)\n0.5\n0 // 'Au'\n(2.0,0.0)\n"
          "1.0\n1.0 0.0\n");
    m_messages.clear();
    EXPECT_TRUE(p.page().Slicing().ShowSlicing());
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_EQ(m_messages.messages()[0].text,
              path() + "\nInvalid refraction data Direct Input, Real Part: 2.000   Imaginary Part: "
                       "0.000 before line 10");
    CDiagramData d;
    p.control<CDgmCtrl>("layerPreviewChart")->GetData(&d);
    ASSERT_EQ(d.nItems, 4u);
    EXPECT_EQ(d.pColors[0], 0xFF0000u);  // medium 2 (Si)
    // The slice whose medium is unknown is drawn with colour 0.
    EXPECT_EQ(d.pColors[1], 0u);
}

// The slicing program writes a medium with digits of its own: "1.45" is the "1.450000" the
// stack file gave medium 2, and no other medium.
TEST_F(SlcFourierTest, ASlicedMediumIsKnownByItsValuesNotItsDigits)
{
    // Medium 2 is read through ReadBlock, so it holds exactly what a stack file gives, and the
    // inner block closes the file before it is rewritten.
    write("3 // 'B' *Cauchy*\n1.450000\n0.003000\n0.000000\n", "media.txt");
    CRefractionData medium2;
    {
        CTextFile media(path("media.txt"), CTextFile::modeRead);
        int line = 0;
        ASSERT_TRUE(medium2.ReadBlock(&media, &line));
    }
    write("'1D_Stack_Sequence'\n1\n4\n2\n0 // 'A'\n(1.5,0.0)\n0.5\n"
          "3 // 'B' *Cauchy*\n1.45\n0.003\n0.0\n1.0\n1.0 0.0\n");
    // Medium 1 has n 1.5, which matches the sliced file's medium 'A', so the first slice is blue
    // and the Cauchy one is red.
    CRefractionData medium1;
    medium1.m_flN = 1.5f;
    const stack::slicing::SlicedView view =
        stack::slicing::ReadSlicedView(path(), medium1, medium2, 0x0000FF, 0xFF0000);
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    ASSERT_GE(view.Items(), 2u);
    EXPECT_EQ(view.colours[0], 0x0000FFu);
    EXPECT_EQ(view.colours[1], 0xFF0000u);
}

TEST_F(SlcFourierTest, CheckOpensTheSlicingFileInTheEditor)
{
    support::RecordingEditor editor(m_dir.filePath(QStringLiteral("editor.sh")));
    CLayerData layer = Fourier();
    Page p = Open(layer);
    // Before the file exists, Check only warns and starts no editor.
    p.control<QPushButton>("checkSlicingFileButton")->click();
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_EQ(m_messages.messages()[0].text, "Sequence File does not exist");
    EXPECT_EQ(m_messages.messages()[0].caption, "Warning");
    write("'1D_Stack_Sequence'\n0\n");
    p.control<QPushButton>("checkSlicingFileButton")->click();
    // Once the file exists, the editor's log records its path followed by "|".
    EXPECT_EQ(editor.log(), path().toUtf8() + "|");

    // An editor that cannot start is reported once.
    m_messages.clear();
    // The editor is pointed at a path that does not exist, so the next Check cannot start it.
    qputenv("TALVEN_EDITOR", "/nonexistent/editor");
    p.control<QPushButton>("checkSlicingFileButton")->click();
    EXPECT_EQ(m_messages.messages().size(), 1u) << m_messages.texts().join("|").toStdString();
}
