// The Fill 2D page inside the layer dialog of a 2D stack: the file it names, its preview of a
// golden raster-fill file, broken files reported, the picker and the text editor.
#include <QDir>
#include <QFile>

#include "Pages2DFixture.h"
#include "model/LayerData.h"
#include "platform/Settings.h"
#include "stack/files/Fill2DFile.h"
#include "stack/pages/DlgPgFill2D.h"
#include "support/ScriptedFilePicker.h"
#include "geometry/Palette.h"

using namespace stack;

namespace {

const char* const kGolden =
    "2                    // Number of Materials\n"
    "1                    // 'Air'\n"
    "1.000000 0.000000    // n k\n"
    "2                    // 'Si'\n"
    "3.500000 0.010000    // n k\n"
    "2 3                  // M, R\n"
    "4 1\n"
    "8 2\n"
    "4 3\n";

class DlgPgFill2DTest : public support::Pages2DTest {
protected:
    CLayerData Fill(const char* name)
    {
        CLayerData layer;
        layer.m_iType = CLayerData::ltFill2D;
        layer.m_pathFill2DFile = name ? path(name) : QString();
        return layer;
    }
    static support::ChartShown Chart(const QWidget& page)
    {
        return support::ReadChart(*Find<CDgmCtrl>(page, "rasterPreviewChart"));
    }
};

}  // namespace

TEST_F(DlgPgFill2DTest, DrawsTheGoldenFileAndStoresItsName)
{
    write(kGolden, "golden.f2d");
    CLayerData layer = Fill("golden.f2d");
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgFill2D>(*dlg);
    EXPECT_EQ(Find<QLineEdit>(*page, "rasterFillFileEdit")->text(), path("golden.f2d"));
    EXPECT_FALSE(Shown(*page, "editRasterFillButton"));
    const support::ChartShown shown = Chart(*page);
    EXPECT_EQ(shown.flags, 0x2031u);
    EXPECT_EQ(shown.title, QStringLiteral("Layer Fill2D (y vs. x)"));
    EXPECT_EQ(shown.rects, (std::vector<float>{0, 0,     1, 0.25f, 0, 0.25f, 1, 0.5f,  0, 0.5f,
                                               1, 0.75f, 0, 0.75f, 0, 1,     0, 0.75f, 1, 1}));
    EXPECT_EQ(shown.colors,
              (std::vector<platform::COLORREF>{g_crPalette16[1], g_crPalette16[2], g_crPalette16[2],
                                               g_crPalette16[2], g_crPalette16[3]}));
    Save(*dlg, "page-fill2d");
    ASSERT_TRUE(dlg->OnOK());
    EXPECT_EQ(layer.m_iType, CLayerData::ltFill2D);
    EXPECT_EQ(layer.m_pathFill2DFile, path("golden.f2d"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DlgPgFill2DTest, BrokenFileIsReportedAndDrawnAsFarAsItReads)
{
    // The raster line announces three runs; the second holds a material outside the sixteen
    // colours, and the third is missing.
    write("0\n1 3\n2 1\n2 99\n", "broken.f2d");
    CLayerData layer = Fill("broken.f2d");
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgFill2D>(*dlg);
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.texts()[0].startsWith(path("broken.f2d")));
    EXPECT_NE(m_messages.texts()[0].indexOf(QStringLiteral("Error in Line 2")), -1);
    EXPECT_EQ(m_messages.messages()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(Chart(*page).colors,
              (std::vector<platform::COLORREF>{g_crPalette16[1], kFill2DFallbackColor}));
}

TEST_F(DlgPgFill2DTest, NoNameOrAMissingFileDrawsNothing)
{
    CLayerData layer = Fill(nullptr);
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgFill2D>(*dlg);
    EXPECT_EQ(Chart(*page).flags, 0u);
    EXPECT_TRUE(m_messages.empty());

    CLayerData missing = Fill("missing.f2d");
    auto dlg2 = Open(missing);
    auto* page2 = ShownPage<CDlgPgFill2D>(*dlg2);
    EXPECT_EQ(Chart(*page2).flags, 0u);
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.texts()[0].startsWith(QStringLiteral("File not found: ")));
    // "NotePad" on a missing file does nothing.
    m_messages.clear();
    page2->OnNotepad();
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DlgPgFill2DTest, PickerAndTextEditor)
{
    write(kGolden, "golden.f2d");
    CLayerData layer = Fill(nullptr);
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgFill2D>(*dlg);
    // The picker starts in the remembered stack folder and does not write the folder back.
    const QString folder = path("stacks");
    QDir().mkpath(folder);
    platform::WriteProfileString(QStringLiteral("Directories"), QStringLiteral("Stack"), folder);
    support::ScriptedFilePicker& picker = support::ScriptedFilePicker::Install();
    picker.answer(path("golden.f2d"));
    page->OnBrowse();
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, QStringLiteral("2D Fill File Selection"));
    EXPECT_EQ(picker.requests()[0].directory, folder);
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("Directories"), QStringLiteral("Stack")),
              folder);
    EXPECT_EQ(Chart(*page).colors.size(), 5u);
    page->OnBrowse();  // cancelled: the name stays
    EXPECT_EQ(Find<QLineEdit>(*page, "rasterFillFileEdit")->text(), path("golden.f2d"));
    support::ScriptedFilePicker::Uninstall();

    // The editor stands in for the user, who makes the raster one run of one material; the
    // preview reads the file again afterwards.
    const QString editor = path("editor.sh");
    write(QByteArray("#!/bin/sh\nprintf '0\\n0 1\\n1 7\\n' > \"$1\"\n"), "editor.sh");
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TALVEN_EDITOR", editor.toUtf8());
    page->OnNotepad();
    qunsetenv("TALVEN_EDITOR");
    EXPECT_EQ(Chart(*page).colors, (std::vector<platform::COLORREF>{g_crPalette16[7]}));
    ASSERT_TRUE(dlg->OnOK());
    EXPECT_EQ(layer.m_pathFill2DFile, path("golden.f2d"));
}
