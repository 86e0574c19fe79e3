// The patch page inside the layer dialog of a 2D stack: the list of patches, Insert, Replace
// and Delete with their refusals, the medium a new patch gets, the preview, and the
// background rectangles of the patches made on the page when the layer is written.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <tuple>

#include "Pages2DFixture.h"
#include "model/LayerData.h"
#include "stack/refrindex/DlgRefrIndex.h"
#include "model/TextFile.h"
#include "stack/pages/DlgPgPatch.h"
#include "support/AssistiveTool.h"
#include "support/ModalAnswer.h"
#include "geometry/Palette.h"

using namespace stack;

namespace {

class DlgPgPatchTest : public support::Pages2DTest {
protected:
    static CLayerData Patches()
    {
        CLayerData layer;
        layer.m_iType = CLayerData::ltPatch;
        layer.m_arrAreas.resize(1);  // the default patch, 0.25 to 0.75 both ways
        layer.m_arrAreas[0].m_strMaterialID = QStringLiteral("Au");
        return layer;
    }
    static QStringList Row(const QWidget& page, int row)
    {
        QStringList texts;
        const QTreeWidgetItem* item = Find<QTreeWidget>(page, "patchesList")->topLevelItem(row);
        for (int c = 0; c < 6 && item; ++c)
            texts << item->text(c);
        return texts;
    }
    static int Rows(const QWidget& page)
    {
        return Find<QTreeWidget>(page, "patchesList")->topLevelItemCount();
    }
    static std::vector<int> Selected(const QWidget& page)
    {
        std::vector<int> rows;
        auto* list = Find<QTreeWidget>(page, "patchesList");
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->isSelected())
                rows.push_back(r);
        return rows;
    }
    static void Boxes(const QWidget& page, const char* x1, const char* y1, const char* x2,
                      const char* y2)
    {
        Type(page, "patchX1Edit", x1);
        Type(page, "patchY1Edit", y1);
        Type(page, "patchX2Edit", x2);
        Type(page, "patchY2Edit", y2);
    }
    static void Select(const QWidget& page, int row)
    {
        auto* list = Find<QTreeWidget>(page, "patchesList");
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
    }
};

}  // namespace

TEST_F(DlgPgPatchTest, InsertOrdersTheCornersKeepsTheRowsAndRefusesOverlaps)
{
    CLayerData layer = Patches();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgPatch>(*dlg);
    EXPECT_EQ(Row(*page, 0).mid(0, 4), (QStringList{"0.2500", "0.7500", "0.7500", "0.2500"}));
    EXPECT_EQ(Row(*page, 0)[5], QStringLiteral("Au"));
    EXPECT_EQ(Find<QLabel>(*page, "numberPatchesLabel")->text(), QStringLiteral("1"));

    Boxes(*page, "0.8", "0.1", "0.9", "0.3");
    page->OnInsert();
    EXPECT_EQ(Row(*page, 1).mid(0, 4), (QStringList{"0.8000", "0.3000", "0.9000", "0.1000"}));
    EXPECT_EQ(Find<QLineEdit>(*page, "patchY1Edit")->text(), QStringLiteral("0.3"));
    EXPECT_EQ(Find<QLineEdit>(*page, "patchY2Edit")->text(), QStringLiteral("0.1"));
    EXPECT_EQ(Selected(*page), std::vector<int>{1});
    EXPECT_EQ(Find<QLabel>(*page, "numberPatchesLabel")->text(), QStringLiteral("2"));

    // The same y1 as an existing patch goes before it; an edge shared is allowed.
    Boxes(*page, "0.75", "0.75", "1", "0.5");
    page->OnInsert();
    EXPECT_EQ(Row(*page, 0).mid(0, 4), (QStringList{"0.7500", "0.7500", "1.0000", "0.5000"}));
    EXPECT_EQ(Rows(*page), 3);

    // Overlapping by any area, or by less than the list's last decimal: nothing changes but
    // the selection, and the error names the patch in the way as its row reads.
    EXPECT_TRUE(m_messages.empty());
    for (const char* x1 : {"0.7", "0.74996"}) {
        m_messages.clear();
        Boxes(*page, x1, "0.45", "0.74", "0.35");
        Type(*page, "patchX2Edit", "0.8");
        page->OnInsert();
        EXPECT_EQ(Rows(*page), 3) << x1;
        EXPECT_TRUE(Selected(*page).empty());
        ASSERT_EQ(m_messages.messages().size(), 1u) << x1;
        EXPECT_EQ(m_messages.messages()[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(m_messages.messages()[0].text,
                  QStringLiteral("The patch overlaps patch 2 (x1 0.2500, y1 0.7500, x2 0.7500, "
                                 "y2 0.2500).\nPatches may share an edge but must not overlap."));
    }
    // No area: the list stays, and the error says why.
    m_messages.clear();
    Boxes(*page, "0.1", "0.2", "0.3", "0.2");
    page->OnInsert();
    EXPECT_EQ(Rows(*page), 3);
    EXPECT_EQ(m_messages.texts(),
              QStringList{"The patch has no area: x1 equals x2 or y1 equals y2."});

    // A corner out of range is refused with the field's message.
    m_messages.clear();
    Boxes(*page, "0.1", "1.2", "0.2", "0.9");
    page->OnInsert();
    EXPECT_EQ(Rows(*page), 3);
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.messages()[0].text.endsWith("Please enter a number between 0 and 1."));

    ASSERT_TRUE(dlg->OnOK());
    ASSERT_EQ(layer.m_arrAreas.size(), 3u);
    EXPECT_FLOAT_EQ(layer.m_arrAreas[2].m_flY1, 0.3f);
}

TEST_F(DlgPgPatchTest, ReplaceKeepsThePatchWhenTheNewRectangleIsRefused)
{
    CLayerData layer = Patches();
    CRefractionData low;
    low.m_flX1 = 0.0f, low.m_flY1 = 0.2f, low.m_flX2 = 0.2f, low.m_flY2 = 0.0f;
    low.m_strMaterialID = QStringLiteral("Si");
    layer.m_arrAreas.push_back(low);
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgPatch>(*dlg);

    // Onto the other patch, or with no area: refused with a word, and the selected patch
    // stays as it was.
    Select(*page, 1);
    for (const auto& [x1, y1, x2, y2, said] :
         {std::tuple{"0", "0.5", "0.5", "0", "The patch overlaps patch 1 ("},
          std::tuple{"0", "0.1", "0", "0.2", "The patch has no area"}}) {
        m_messages.clear();
        Boxes(*page, x1, y1, x2, y2);
        page->OnReplace();
        EXPECT_EQ(Rows(*page), 2);
        EXPECT_EQ(Row(*page, 1).mid(0, 4),
                  (QStringList{"0.0000", "0.2000", "0.2000", "0.0000"}));
        EXPECT_EQ(Selected(*page), std::vector<int>{1});
        ASSERT_EQ(m_messages.messages().size(), 1u) << said;
        EXPECT_TRUE(m_messages.messages()[0].text.startsWith(QString::fromUtf8(said)))
            << m_messages.messages()[0].text.toStdString();
        EXPECT_EQ(m_messages.messages()[0].caption, QStringLiteral("Error"));
    }
    EXPECT_EQ(page->PatchMedium().m_strMaterialID, QString());

    // Moved above the other: its row changes, its medium goes with it and with the next insert.
    Boxes(*page, "0.8", "1", "0.9", "0.8");
    page->OnReplace();
    EXPECT_EQ(Row(*page, 0),
              (QStringList{"0.8000", "1.0000", "0.9000", "0.8000", Row(*page, 0)[4], "Si"}));
    EXPECT_EQ(Selected(*page), std::vector<int>{0});
    Boxes(*page, "0", "0.2", "0.1", "0");
    page->OnInsert();
    EXPECT_EQ(Row(*page, 2)[5], QStringLiteral("Si"));

    // Delete takes every selected row with its patch.
    auto* list = Find<QTreeWidget>(*page, "patchesList");
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    EXPECT_FALSE(Find<QPushButton>(*page, "insertPatchButton")->isEnabled()) << "Insert wants one row at most";
    EXPECT_FALSE(Find<QPushButton>(*page, "replaceSelectedPatchButton")->isEnabled());
    page->OnDelete();
    EXPECT_EQ(Rows(*page), 1);
    EXPECT_EQ(Row(*page, 0)[5], QStringLiteral("Au"));
    EXPECT_EQ(Find<QLabel>(*page, "numberPatchesLabel")->text(), QStringLiteral("1"));
}

TEST_F(DlgPgPatchTest, DoubleClickFillsTheFields)
{
    CLayerData layer = Patches();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgPatch>(*dlg);
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    page->OnDblClkList(0, 3);
    EXPECT_EQ(Find<QLineEdit>(*page, "patchX1Edit")->text(), QStringLiteral("0.2500"));
    EXPECT_EQ(Find<QLineEdit>(*page, "patchY2Edit")->text(), QStringLiteral("0.2500"));
    EXPECT_EQ(Find<QLineEdit>(*page, "patchY1Edit")->text(), QStringLiteral("0.7500"));
    EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(*page, "patchY2Edit"));
    EXPECT_EQ(Selected(*page), std::vector<int>{0});
}

TEST_F(DlgPgPatchTest, PreviewDrawsTheCellThePatchesAndTheMarker)
{
    CLayerData layer = Patches();
    layer.m_arrAreas.emplace_back();
    layer.m_arrAreas[1].m_flX1 = 0.8f, layer.m_arrAreas[1].m_flY1 = 0.2f;
    layer.m_arrAreas[1].m_flX2 = 0.9f, layer.m_arrAreas[1].m_flY2 = 0.1f;
    layer.m_medium1.m_strMaterialID = QStringLiteral("Si");
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgPatch>(*dlg);
    Boxes(*page, "0.9", "0.9", "0.1", "0.8");
    support::ChartShown shown = support::ReadChart(*Find<CDgmCtrl>(*page, "unitCellPreviewChart"));
    EXPECT_EQ(shown.flags, 0x2031u);
    EXPECT_EQ(shown.title, QStringLiteral("Layer (y vs. x)"));
    ASSERT_EQ(shown.colors.size(), 4u);
    EXPECT_EQ(shown.colors[0], kSi) << "the cell in medium 1's colour first";
    EXPECT_EQ(shown.colors[1], kAu);
    EXPECT_EQ(shown.colors[2], g_crPalette16[0]) << "no identifier: the first palette colour";
    EXPECT_EQ(std::vector<float>(shown.rects.end() - 4, shown.rects.end()),
              (std::vector<float>{0.1f, 0.9f, 0.9f, 0.8f}))
        << "the marker last, its corners ordered";
    Save(*dlg, "page-patch");

    // Without an identifier on medium 1 the cell keeps the chart's background.
    layer.m_medium1.m_strMaterialID.clear();
    auto dlg2 = Open(layer);
    shown = support::ReadChart(*Find<CDgmCtrl>(*ShownPage<CDlgPgPatch>(*dlg2), "unitCellPreviewChart"));
    EXPECT_EQ(shown.colors.size(), 3u);
    EXPECT_EQ(shown.colors[0], kAu);
}

TEST_F(DlgPgPatchTest, PatchesMadeOnThePageAreWrittenWithTheirBackground)
{
    CLayerData layer = Patches();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgPatch>(*dlg);
    // A strip at the right, the full height of the cell.
    Boxes(*page, "0.75", "1", "1", "0");
    page->OnInsert();
    ASSERT_TRUE(dlg->OnOK());
    ASSERT_EQ(layer.m_arrAreas.size(), 2u);

    for (int pass = 0; pass < 2; ++pass) {
        CTextFile file(path(), CTextFile::modeCreate);
        ASSERT_TRUE(layer.WriteBlock(&file, 2.0f, 1.0f, 1.0f, 0));
        ASSERT_TRUE(file.Save());
        const std::string text = contents();
        EXPECT_NE(text.find("\n5                    // # of Patches\n"), std::string::npos) << text;
        // Left of the strip: above, beside and below the centre patch.
        for (const char* band : {"1.000000 0.000000 0.750000 1.500000 // y1,x1,y2,x2 U\n",
                                 "0.750000 0.000000 0.250000 0.500000 // y1,x1,y2,x2 U\n",
                                 "0.250000 0.000000 0.000000 1.500000 // y1,x1,y2,x2 U\n"})
            EXPECT_NE(text.find(band), std::string::npos) << band << text;
    }
}

TEST_F(DlgPgPatchTest, EditingAPatchsIndexShowsItsMaterial)
{
    CLayerData layer = Patches();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgPatch>(*dlg);
    // No patch chosen: the note says what to do, and no editor opens.
    Find<QTreeWidget>(*page, "patchesList")->clearSelection();
    page->OnEditIndex();
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_EQ(m_messages.messages()[0].caption, QStringLiteral("Note"));
    EXPECT_EQ(m_messages.messages()[0].text,
              QStringLiteral("Select one patch in the list to edit its refractive index."));

    Select(*page, 0);
    {
        support::ModalAnswer<CDlgRefrIndex> editor([&](CDlgRefrIndex& d) {
            // What an assistive tool does beneath leaves the index to the patch the editor
            // was opened on.
            support::TouchEverythingByTool(*dlg);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Patch 1 Index Editor"));
            Find<QLineEdit>(d, "materialIdEdit")->setText(QStringLiteral("Si"));
            d.accept();
        });
        page->OnEditIndex();
    }
    EXPECT_EQ(Row(*page, 0)[5], QStringLiteral("Si"));
    EXPECT_EQ(support::ReadChart(*Find<CDgmCtrl>(*page, "unitCellPreviewChart")).colors[0], kSi);
    ASSERT_TRUE(dlg->OnOK());
    EXPECT_EQ(layer.m_arrAreas[0].m_strMaterialID, QStringLiteral("Si"));
}
