// The multi-layer slicing page inside the layer dialog, offscreen: loading and drawing the
// profiles, slicing, showing the slices, the file names in the layer, and the drawing of a
// sequence file on its own.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "board/settings/BoardParams.h"
#include "board/window/BoardContext.h"
#include "stack/MultilayerSample.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/files/StackFile.h"
#include "stack/layer/DlgLayer.h"
#include "stack/pages/DlgPgMultiSlice.h"
#include "stack/slicing/SliceDrawing.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/ModalAnswer.h"
#include "support/AccessibleNames.h"
#include "support/Render.h"
#include "support/ScriptedFilePicker.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"
#include "platform/Settings.h"

using namespace stack;

namespace {

using support::kTwoProfiles;

// Writes two profiles to grating.tmf and a colour table beside it, and points the board settings
// and stack folder at the temporary directory. It also prepares a multi-layer slicing record whose
// profiles file is grating.tmf and whose sequence file is slices.seq. Each test then opens the
// layer dialog on that record with Open.
class MultiSlicePageTest : public support::TempFileTest {
protected:
    MultiSlicePageTest() : TempFileTest("grating.tmf")
    {
        // write without a name writes to path(), the fixture's own file grating.tmf, which the
        // record names as its profiles file below.
        write(kTwoProfiles);
        write("SiO2 255\nAir 15790320\n", "ColorTab.txt");
        // The board context is given these params, which is how the page reaches the colour table;
        // tests change m_pathColorTab to make the table missing or unreadable.
        m_params.m_pathColorTab = path("ColorTab.txt");
        m_board.params = &m_params;
        m_board.folders.stack = m_dir.path();
        m_layer.m_iType = CLayerData::ltMultiSlice;
        m_layer.m_pathMultiSliceFile = path();
        m_layer.m_pathSequenceFile = path("slices.seq");
    }
    // The picker is removed here too, so a test that stops at a failed ASSERT does not leave it
    // installed for the next test.
    ~MultiSlicePageTest() override { support::ScriptedFilePicker::Uninstall(); }

    // Opens the layer dialog for Classic1D with a period of 2 over m_layer, into which the dialog
    // writes on OK. The active page must be the multi-slice page, and m_page is kept for Find,
    // Enabled and Chart.
    std::unique_ptr<CDlgLayer> Open()
    {
        LayerPageContext c;
        c.method = model::Method::Classic1D;
        c.periodX = 2.0f;
        c.stackFolder = m_dir.path();
        c.board = &m_board;
        auto dlg = std::make_unique<CDlgLayer>(nullptr, &m_layer, c);
        // dynamic_cast yields null if another page is active, and the EXPECT reports it.
        m_page = dynamic_cast<CDlgPgMultiSlice*>(dlg->GetActivePage());
        EXPECT_NE(m_page, nullptr);
        return dlg;
    }
    template <class W>
    W* Find(const char* name) const
    {
        // Looked up by object name below the page, not the whole dialog.
        W* w = m_page->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool Enabled(const char* name) const { return Find<QWidget>(name)->isEnabled(); }
    CDgmCtrl* Chart() const { return Find<CDgmCtrl>("profilesSlicesChart"); }
    // The stack file "stack.tst" holds one multi-layer slicing layer with both names.
    void ExpectSavedLayer(const char* sequence) const
    {
        StackData stack;
        ASSERT_TRUE(CStackFile(model::Method::Classic1D, false).Read(path("stack.tst"), stack));
        ASSERT_EQ(stack.layers.size(), 1u);
        EXPECT_EQ(stack.layers[0].m_iType, CLayerData::ltMultiSlice);
        EXPECT_EQ(stack.layers[0].m_pathMultiSliceFile, path());
        EXPECT_EQ(stack.layers[0].m_pathSequenceFile, path(sequence));
    }

    // Declared first, so it is constructed before and destroyed after every other member.
    support::MethodScope m_method{model::Method::Classic1D};
    // Collects the message boxes raised while it lives; tests read and clear it.
    support::MessageRecorder m_messages;
    CBoardParams m_params;
    board::BoardContext m_board;
    CLayerData m_layer;
    // Set by Open and by the stack editor test's scripted dialog.
    CDlgPgMultiSlice* m_page = nullptr;
};

TEST_F(MultiSlicePageTest, LoadsSlicesShowsAndStoresTheFileNames)
{
    auto dlg = Open();
    // Grown to at least its size hint so that the saved renders are not clipped.
    dlg->resize(dlg->sizeHint().expandedTo(dlg->size()));
    // The profiles, drawn as curves over the period.
    EXPECT_EQ(Chart()->Flags(), 0x803Bu);
    CDiagramData d;
    Chart()->GetData(&d);
    EXPECT_EQ(d.nItems, 2u);
    EXPECT_EQ(d.pszTitle, QStringLiteral("Layer (z versus x)"));
    // The x range is the period passed to Open.
    EXPECT_FLOAT_EQ(d.flXmax, 2.0f);
    EXPECT_EQ(d.pColors[0], 0x0000FFu);
    EXPECT_EQ(d.pColors[1], 0x00FF00u);
    EXPECT_TRUE(Enabled("runSlicingButton"));
    // Show stays off until a slicing has run.
    EXPECT_FALSE(Enabled("showSlicingButton"));
    EXPECT_FALSE(Find<QWidget>("nMaxEdit")->isVisibleTo(m_page));
    EXPECT_EQ(Find<QLineEdit>("multilayerFileProfilesEdit")->text(), path());
    support::SaveRender(*dlg, QStringLiteral("multislice-profiles"));
    EXPECT_TRUE(support::AccessibleNameFaults(dlg.get()).isEmpty())
        << support::AccessibleNameFaults(dlg.get()).join('\n').toStdString();

    // Slicing writes the sequence file; only then can it be shown.
    EXPECT_TRUE(m_page->OnRunSlicing());
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('\n').toStdString();
    EXPECT_TRUE(Enabled("showSlicingButton"));
    EXPECT_TRUE(Enabled("editSequenceFileSlicesButton"));
    StackData stack;
    ASSERT_TRUE(CStackFile(model::Method::Classic1D, true).Read(path("slices.seq"), stack));
    EXPECT_GT(stack.layers.size(), 10u);

    m_page->OnShowSlicing();
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('\n').toStdString();
    Chart()->GetData(&d);
    EXPECT_EQ(Chart()->Flags(), 0x2031u);
    EXPECT_EQ(d.pszTitle, QStringLiteral("Slicing (z versus x)"));
    // The slices fill heights 0 to 1, the thickness that OK stores below.
    EXPECT_NEAR(d.flYmax, 1.0f, 1e-5f);
    // The glass from the colour table, the coating as "#2".
    std::set<platform::COLORREF> colors(d.pColors, d.pColors + d.nItems);
    // 255 is the SiO2 entry of the colour table written by the fixture.
    EXPECT_TRUE(colors.count(255));
    EXPECT_TRUE(colors.count(g_crSlicePalette[2]));
    support::SaveRender(*dlg, QStringLiteral("multislice-slices"));

    // A second press keeps the picture and wants a reload before the next slicing.
    m_page->OnShowSlicing();
    EXPECT_EQ(Chart()->Flags(), 0x2031u);
    // After a second press the slicing view stays, Run is off and Show stays on.
    EXPECT_FALSE(Enabled("runSlicingButton"));
    EXPECT_TRUE(Enabled("showSlicingButton"));

    // A new criterion draws the profiles again and asks for a new slicing first.
    Find<QLineEdit>("slicingCriterionEdit")->setText(QStringLiteral("0.05"));
    // Called directly, since offscreen no focus leaves the edit; leaving the field reads the
    // criterion into the page values.
    m_page->OnCriterionKillFocus();
    EXPECT_EQ(Chart()->Flags(), 0x803Bu);
    EXPECT_FLOAT_EQ(m_page->PageValues().criterion, 0.05f);
    EXPECT_TRUE(Enabled("runSlicingButton"));
    EXPECT_FALSE(Enabled("showSlicingButton"));

    // OK: the layer carries both names, its type and the thickness 1 that the slicing decides.
    m_layer.m_pathSequenceFile.clear();
    ASSERT_TRUE(dlg->OnOK());
    EXPECT_EQ(m_layer.m_iType, CLayerData::ltMultiSlice);
    EXPECT_EQ(m_layer.m_pathMultiSliceFile, path());
    EXPECT_EQ(m_layer.m_pathSequenceFile, path("slices.seq"));
    EXPECT_EQ(m_layer.m_flThickness, 1.0f);

    // Saved in a stack, the layer block carries both names for the solver.
    StackData saved;
    saved.periodX = 2.0f;
    saved.layers = {m_layer};
    // Written with the Classic1D stack writer and read back by ExpectSavedLayer.
    ASSERT_TRUE(CStackFile(model::Method::Classic1D, false).Write(path("stack.tst"), saved));
    ExpectSavedLayer("slices.seq");
}

// A user adds the layer in the stack editor, names the files, slices, looks at the slices and
// saves the stack.
TEST_F(MultiSlicePageTest, FromTheStackEditor)
{
    // The picker answers each file dialog in the order the answers are queued; the fixture's
    // destructor removes it.
    auto& picker = support::ScriptedFilePicker::Install();
    // A stack with no layers, only superstrate and substrate, for the editor to add to.
    support::WriteFile(path("stack.tst"), "'1D_Stack'\n"
                                          "2.000000             // Grating Periode x in um\n"
                                          "0                    // Number of layers\n"
                                          "0                    // 'Air'   *Direct Input*\n"
                                          "(1.000000,0.000000)  // Refraction Index\n"
                                          "0.000000             // Thickness Superstrat#####\n"
                                          "0                    // 'SiO2'   *Direct Input*\n"
                                          "(1.450000,0.000000)  // Refraction Index\n"
                                          "0.000000             // Thickness Substrat#####\n");
    QString name = path("stack.tst");
    // The editor is given the stack's name; its OnOK below writes the stack back to stack.tst.
    CDlgGitterParam editor(nullptr, m_board, name);
    {
        // Runs when OnAdd opens the layer dialog modally; an ASSERT in here leaves only the
        // lambda, not the test.
        support::ModalAnswer<CDlgLayer> layer([&](CDlgLayer& d) {
            auto* list = d.findChild<QComboBox*>(QStringLiteral("layerTypeCombo"));
            list->setCurrentIndex(list->findText(QStringLiteral("Slicing Multilayer")));
            // The type handler is called after the index is set, and only then is the active page
            // checked to be the multi-slice page.
            d.OnTypeChange();
            m_page = dynamic_cast<CDlgPgMultiSlice*>(d.GetActivePage());
            ASSERT_NE(m_page, nullptr);
            // The first answer names grating.tmf as the profiles file, the second grating.seq as
            // the sequence file.
            picker.answer(path());
            m_page->OnBrowseMultilayerFile();
            picker.answer(path("grating.seq"));
            m_page->OnBrowseSequenceFile();
            EXPECT_TRUE(m_page->OnRunSlicing());
            m_page->OnShowSlicing();
            EXPECT_EQ(Chart()->Flags(), 0x2031u);
            support::SaveRender(d, QStringLiteral("multislice-editor"));
            EXPECT_TRUE(d.OnOK());
        });
        editor.OnAdd();
    }
    // Only message texts that contain "Error" fail the test.
    ASSERT_TRUE(editor.OnOK());
    EXPECT_TRUE(m_messages.texts().filter(QStringLiteral("Error")).isEmpty())
        << m_messages.texts().join('\n').toStdString();
    ExpectSavedLayer("grating.seq");
    StackData slices;
    // The sequence file written during the editor session reads back as a sequence.
    EXPECT_TRUE(CStackFile(model::Method::Classic1D, true).Read(path("grating.seq"), slices));
}

TEST_F(MultiSlicePageTest, FailedSlicingLeavesShowSlicingOff)
{
    // An open profile: one end point moves from 0.800000 to 0.800001, 17 characters replaced by
    // 17, so the profile no longer closes over the period.
    std::string open = kTwoProfiles;
    open.replace(open.find("2.000000 0.800000"), 17, "2.000000 0.800001");
    const struct {
        const char* name;
        std::string tmf;
        const char* sequence;  // null: the multilayer file itself
        const char* message;
    } cases[] = {
        {"open profile", open, "slices.seq", "y(pitch) has to be equal to y(0)"},
        {"sequence file in a folder that does not exist", kTwoProfiles, "none/slices.seq",
         "none/slices.seq"},
        {"sequence file is the multilayer file", kTwoProfiles, nullptr,
         "cannot be the multilayer file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QByteArray::fromStdString(c.tmf));
        // Each case sets the sequence path; the third uses path(), the profiles file itself.
        m_layer.m_pathSequenceFile = c.sequence ? path(c.sequence) : path();
        // A fresh dialog per case loads the rewritten profiles.
        auto dlg = Open();
        // Cleared after Open so that only messages from the slicing are counted.
        m_messages.clear();
        EXPECT_FALSE(m_page->OnRunSlicing());
        EXPECT_FALSE(Enabled("showSlicingButton"));
        EXPECT_TRUE(m_messages.texts().join('\n').contains(QString::fromLatin1(c.message)))
            << m_messages.texts().join('\n').toStdString();
        // The profiles file must stay byte for byte as written, also when it was named as the
        // output.
        EXPECT_EQ(support::ReadFile(path()).toStdString(), c.tmf);
        EXPECT_FALSE(QFile::exists(path("slices.seq")));
    }
}

TEST_F(MultiSlicePageTest, PickersNameTheFilesAndRefuseTheProfilesAsOutput)
{
    // With no profiles named, nothing is loaded and Run stays off.
    m_layer.m_pathMultiSliceFile.clear();
    auto dlg = Open();
    EXPECT_FALSE(Enabled("runSlicingButton"));  // nothing loaded yet
    auto& picker = support::ScriptedFilePicker::Install();

    // Both pickers start in the folder last used for stacks.
    platform::WriteProfileString(QStringLiteral("Directories"), QStringLiteral("Stack"),
                                 path("stacks"));
    // The folder is only stored in the settings, not created; the picker is still asked to start
    // there.
    picker.answer(path());
    m_page->OnBrowseMultilayerFile();
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, QStringLiteral("Multi Layer File Selection"));
    EXPECT_EQ(picker.requests()[0].directory, path("stacks"));
    EXPECT_EQ(Find<QLineEdit>("multilayerFileProfilesEdit")->text(), path());
    EXPECT_TRUE(Enabled("runSlicingButton"));

    // The profiles may not be overwritten by their own slices.
    picker.answer(path());
    m_page->OnBrowseSequenceFile();
    EXPECT_EQ(picker.requests()[1].caption, QStringLiteral("Slicing-File Selection"));
    // The sequence picker does not ask before overwriting.
    EXPECT_FALSE(picker.requests()[1].confirmOverwrite);
    EXPECT_EQ(picker.requests()[1].directory, path("stacks"));
    // Picking the profiles as output raises one message and keeps the earlier name slices.seq.
    EXPECT_EQ(m_messages.texts().size(), 1);
    EXPECT_EQ(Find<QLineEdit>("sequenceFileSlicesEdit")->text(), path("slices.seq"));

    picker.answer(path("other.seq"));
    m_page->OnBrowseSequenceFile();
    EXPECT_EQ(Find<QLineEdit>("sequenceFileSlicesEdit")->text(), path("other.seq"));

    // Cancelling the multilayer picker reloads the file named.
    m_messages.clear();
    // No answer is queued, so the picker cancels; the page reloads grating.tmf without a message
    // and draws the profiles again.
    m_page->OnBrowseMultilayerFile();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(Chart()->Flags(), 0x803Bu);
}

TEST_F(MultiSlicePageTest, MissingNkFileKeepsRunSlicingOffUntilTheCriterionIsLeft)
{
    // Replaces Air's direct index with a file location whose n&k file does not exist.
    std::string text = kTwoProfiles;
    const std::string air = "0                    // 'Air'   *Direct Input*\n"
                            "(1.000000,0.000000)  // Refraction Index\n";
    text.replace(text.find(air), air.size(),
                 "1                    // 'Au'   *File Location*\n'no/gold.nk'\n");
    write(QByteArray::fromStdString(text));
    auto dlg = Open();
    // Loading warns once, with exactly this text, and leaves Run off.
    EXPECT_EQ(m_messages.texts(),
              QStringList{QStringLiteral("nk File path not valid - will not be able to slice\nno/gold.nk")});
    EXPECT_FALSE(Enabled("runSlicingButton"));
    // Leaving the criterion field enables Run despite the missing file.
    m_page->OnCriterionKillFocus();
    EXPECT_TRUE(Enabled("runSlicingButton"));
    // Slicing does not tell it again.
    m_messages.clear();
    // Slicing still succeeds, and the missing-file warning is not repeated.
    EXPECT_TRUE(m_page->OnRunSlicing());
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('\n').toStdString();
}

// A colour table that is missing says so; one that is there and does not read is invalid.
TEST_F(MultiSlicePageTest, UnreadableColorTableShowsNothing)
{
    // A folder named like a text file exists but cannot be read as a table.
    QDir().mkpath(path("folder.txt"));
    const std::pair<QString, QString> cases[] = {
        {path("missing.txt"), "Color Table File does not exist\n" + path("missing.txt") +
                                  "\n\nChoose the colour table in General Settings."},
        {path("folder.txt"), "Invalid Color Table File\n" + path("folder.txt")},
    };
    for (const auto& [table, message] : cases) {
        SCOPED_TRACE(table.toStdString());
        m_params.m_pathColorTab = table;
        auto dlg = Open();
        // Slicing succeeds in both cases without a readable colour table; only showing fails.
        ASSERT_TRUE(m_page->OnRunSlicing());
        m_messages.clear();
        m_page->OnShowSlicing();
        // Joined with '|' so that the comparison also fails if more than one message appears.
        EXPECT_EQ(m_messages.texts().join('|').toStdString(), message.toStdString());
        EXPECT_EQ(Chart()->Flags(), 0x803Bu);
        // The chart keeps the profiles, and the page does not count the slicing as shown.
        EXPECT_FALSE(m_page->SlicingShown());
    }
}

// The drawing of a sequence file on its own: partitions, colours and what does not read.
class SliceDrawingTest : public support::TempFileTest {
protected:
    // Every test here reads the sequence file s.seq against a colour table with one entry, Au.
    SliceDrawingTest() : TempFileTest("s.seq") { write("Au 4660\n", "ColorTab.txt"); }
    support::MessageRecorder m_messages;
};

TEST_F(SliceDrawingTest, PartitionsBecomeRectanglesInTheirMediumsColours)
{
    // An n&k file whose "color: 5" line picks the slice palette entry for Ag.
    write("color: 5\n1.0 1.0 0.0\n", "ag.nk");
    const QByteArray seq =
        "'1D_Stack_Sequence'\n"
        "3\n"
        "1                    // mode\n"
        "0                    // '#1'   *Direct Input*\n"
        "(1.000000,0.000000)  // Refraction Index\n"
        "0.250000             // height\n"
        "4                    // mode\n"
        "3                    // number of partitions\n"
        "3                    // 'Au'   *Cauchy*\n"
        "1.000000             // n1\n"
        "2.000000             // n2\n"
        "3.000000             // n3\n"
        "0.200000\n"
        "1                    // 'Ag'   *File Location*\n"
        "'" + path("ag.nk").toUtf8() + "'\n"
        "0.700000\n"
        "0                    // '#21'   *Direct Input*\n"
        "(1.000000,0.000000)  // Refraction Index\n"
        "1.000000\n"
        "0.500000             // height\n"
        "1                    // mode\n"
        "0                    // 'Air'   *Direct Input*\n"
        "(1.000000,0.000000)  // Refraction Index\n"
        "0.250000             // height\n";
    write(seq);
    SliceRectangles r;
    // Read with period 2, so partition ends given as fractions scale by 2: 0.2, 0.7 and 1.0 become
    // x = 0.4, 1.4 and 2.
    ASSERT_TRUE(ReadSliceRectangles(path(), 2.0f, path("ColorTab.txt"), r));
    EXPECT_TRUE(m_messages.empty());
    // Four floats per rectangle: left, top, right, bottom. Heights stack from 0: the first film
    // spans 0 to 0.25, the partitioned layer 0.25 to 0.75 (height 0.5), and the last film 0.75 to
    // 1.0.
    const std::vector<float> rects = {0, 0.25f, 2, 0,          // film
                                      0, 0.75f, 0.4f, 0.25f,   // partitions at 0.2, 0.7, 1.0
                                      0.4f, 0.75f, 1.4f, 0.25f,
                                      1.4f, 0.75f, 2, 0.25f,
                                      0, 1.0f, 2, 0.75f};      // film
    ASSERT_EQ(r.rects.size(), rects.size());
    for (size_t i = 0; i < rects.size(); ++i)
        EXPECT_NEAR(r.rects[i], rects[i], 1e-6f) << i;
    // top is the summed height 0.25 + 0.5 + 0.25 = 1.
    EXPECT_FLOAT_EQ(r.top, 1.0f);
    EXPECT_EQ(r.colors, (std::vector<platform::COLORREF>{
                            g_crSlicePalette[1],    // "#1"
                            4660,                   // Au from the colour table
                            g_crSlicePalette[5],    // the n&k file's "color: 5"
                            g_crSlicePalette[3],    // "#21" beyond the palette starts again
                            g_crSlicePalette[3]})); // Air: the layer's number + 1
}

TEST_F(SliceDrawingTest, OtherLayersAndBadLinesAreReportedAfterDrawingWhatRead)
{
    const QByteArray film = "1                    // mode\n"
                            "0                    // 'Air'   *Direct Input*\n"
                            "(1.000000,0.000000)  // Refraction Index\n"
                            "0.250000             // height\n";
    write("'1D_Stack_Sequence'\n3\n" + film + "8                    // sequence\n'x.seq'\n1.0\n");
    SliceRectangles r;
    EXPECT_FALSE(ReadSliceRectangles(path(), 1.0f, path("ColorTab.txt"), r));
    // The film read before the bad layer is still returned, with its one colour.
    EXPECT_EQ(r.colors.size(), 1u);
    EXPECT_EQ(m_messages.texts(), QStringList{QStringLiteral("\nProhibited Layer ID 8 in line 7")});

    m_messages.clear();
    // r is reused; one colour rather than two shows that each call starts from an empty result.
    write("'1D_Stack_Sequence'\n2\n" + film + "1\n0 // 'Air'\n(1.0,0.0)\nthick\n");
    EXPECT_FALSE(ReadSliceRectangles(path(), 1.0f, path("ColorTab.txt"), r));
    EXPECT_EQ(r.colors.size(), 1u);
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_EQ(m_messages.texts()[0], path() + QStringLiteral("\nError in line 10:\nthick"));
}

}  // namespace
