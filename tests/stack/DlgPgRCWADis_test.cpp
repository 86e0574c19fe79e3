// The RCWA discrete page inside the layer dialog: boundaries inserted, moved and deleted
// without losing an area, the absolute display, the index editor per area and the preview.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "stack/pages/DlgPgRCWADis.h"
#include "support/FileBytes.h"
#include "support/LayerPages.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"
#include "support/Render.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"
#include "geometry/Palette.h"

using namespace stack;

namespace {

class RCWADisTest : public support::TempFileTest {
protected:
    RCWADisTest() : TempFileTest("ColorTab.txt"), m_board(m_dir.path(), path()) {}

    static CLayerData Areas(const std::vector<float>& boundaries)
    {
        CLayerData layer;
        layer.m_iType = CLayerData::ltRCWADiscrete;
        layer.m_arrAreas.clear();
        for (float x : boundaries) {
            CRefractionData area;
            area.m_flXPos = x;
            area.m_flN = 1.0f + x;
            layer.m_arrAreas.push_back(area);
        }
        return layer;
    }
    using Page = support::OpenLayerPage<CDlgPgRCWADis>;
    static QStringList Column(Page& p, int column)
    {
        QStringList texts;
        auto* list = p.control<QTreeWidget>("partitionsList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    static std::vector<float> Boundaries(const CLayerData& layer)
    {
        std::vector<float> xs;
        for (const CRefractionData& a : layer.m_arrAreas)
            xs.push_back(a.m_flXPos);
        return xs;
    }

    support::LayerPageBoard m_board;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(RCWADisTest, InsertMoveAndDeleteBoundaries)
{
    CLayerData layer = Areas({0.3f, 1.0f});
    {
        Page p(layer, m_board.Context(model::Method::Classic1D, 2.0f));
        p.type("xEdit", "0.5");
        p.page().OnInsert();
        EXPECT_EQ(Column(p, 0), (QStringList{"0.3000", "0.5000", "1.0000"}));
        EXPECT_EQ(Column(p, 1), (QStringList{"0.3000", "0.2000", "0.5000"}));
        EXPECT_EQ(Column(p, 2)[1], "Direct Input, Real Part: 1.000   Imaginary Part: 0.000");
        EXPECT_EQ(p.control<QLabel>("numberPartitionsLabel")->text(), "3");
        EXPECT_EQ(p.page().SelectedRows(), std::vector<int>{1});

        // An existing boundary: neither Insert nor Replace, and Insert changes nothing.
        p.type("xEdit", "0.3");
        EXPECT_FALSE(p.control<QPushButton>("insertButton")->isEnabled());
        EXPECT_FALSE(p.control<QPushButton>("replaceButton")->isEnabled());
        p.page().OnInsert();
        EXPECT_EQ(Column(p, 0).size(), 3);
        // Replace onto another area's boundary is refused: no area is lost.
        p.page().SelectRows({1});
        m_messages.clear();
        p.page().OnReplace();
        EXPECT_EQ(m_messages.messages().size(), 1u);
        EXPECT_EQ(Column(p, 0), (QStringList{"0.3000", "0.5000", "1.0000"}));
        // Moving the first boundary past the second keeps its medium.
        p.page().SelectRows({0});
        p.type("xEdit", "0.7");
        p.page().OnReplace();
        EXPECT_EQ(Column(p, 0), (QStringList{"0.5000", "0.7000", "1.0000"}));
        EXPECT_EQ(Column(p, 2)[1], "Direct Input, Real Part: 1.300   Imaginary Part: 0.000");
        EXPECT_EQ(p.page().SelectedRows(), std::vector<int>{1});

        // Every row selected: no Delete. The middle one deleted widens the next.
        p.page().SelectRows({0, 1, 2});
        EXPECT_FALSE(p.control<QPushButton>("deleteButton")->isEnabled());
        p.page().OnDelete();
        EXPECT_EQ(Column(p, 0).size(), 3);
        p.page().SelectRows({1});
        p.page().OnDelete();
        EXPECT_EQ(Column(p, 1), (QStringList{"0.5000", "0.5000"}));
        ASSERT_TRUE(p.dialog().OnOK());
    }
    EXPECT_EQ(Boundaries(layer), (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(RCWADisTest, EachRowShowsTheWidthOfItsArea)
{
    // A new layer's one area ends at 0; after inserting 0.4 it is the strip from 0.4 to 1,
    // which the preview draws in its colour, and its row says how wide that is.
    CLayerData layer = Areas({0.0f});
    Page p(layer, m_board.Context(model::Method::Classic1D, 1.0f));
    p.type("xEdit", "0.4");
    p.page().OnInsert();
    EXPECT_EQ(Column(p, 0), (QStringList{"0.0000", "0.4000"}));
    EXPECT_EQ(Column(p, 1), (QStringList{"0.6000", "0.4000"}));
    // With the last boundary at the period's end nothing wraps round.
    p.type("xEdit", "1");
    p.page().OnInsert();
    EXPECT_EQ(Column(p, 1), (QStringList{"0.0000", "0.4000", "0.6000"}));
}

TEST_F(RCWADisTest, AbsoluteDisplayStoresFractions)
{
    CLayerData layer = Areas({0.3f, 1.0f});
    {
        Page p(layer, m_board.Context(model::Method::Classic1D, 2.0f));
        auto* title = p.page().findChild<QLabel*>("lblPartitions");
        EXPECT_TRUE(title->text().startsWith("x-Partitions (normalized)"));
        p.control<QCheckBox>("absCheck")->click();
        EXPECT_EQ(Column(p, 0), (QStringList{"0.6000", "2.0000"}));
        // The title names the unit the rows now show.
        EXPECT_TRUE(title->text().startsWith(QString::fromUtf8("x-Partitions (\u00b5m)")))
            << title->text().toStdString();
        CDiagramData d;
        p.control<CDgmCtrl>("crossSectionSliceChart")->GetData(&d);
        EXPECT_EQ(d.flXmax, 2.0f);
        // Typed in µm, stored as a fraction of the period.
        p.type("xEdit", "1.2");
        p.page().OnInsert();
        EXPECT_EQ(Column(p, 0), (QStringList{"0.6000", "1.2000", "2.0000"}));
        p.type("xEdit", "2.5");  // beyond the period: refused
        m_messages.clear();
        p.page().OnInsert();
        EXPECT_EQ(m_messages.messages().size(), 1u);
        p.control<QCheckBox>("absCheck")->click();
        EXPECT_EQ(Column(p, 0), (QStringList{"0.3000", "0.6000", "1.0000"}));
        EXPECT_TRUE(title->text().startsWith("x-Partitions (normalized)"));
        ASSERT_TRUE(p.dialog().OnOK());
    }
    EXPECT_EQ(Boundaries(layer), (std::vector<float>{0.3f, 0.6f, 1.0f}));
}

TEST_F(RCWADisTest, TheIndexEditorOpensForOneChosenAreaAndDoubleClicksCopyTheBoundary)
{
    CLayerData layer = Areas({0.3f, 0.8f, 1.0f});
    Page p(layer, m_board.Context(model::Method::Classic1D, 1.0f));
    // "Edit Refractive Index" with no area chosen says what to do instead of nothing.
    ASSERT_TRUE(p.page().SelectedRows().empty());
    p.control<QPushButton>("editRefractiveIndexButton")->click();
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_EQ(m_messages.messages()[0].caption, "Note");
    EXPECT_EQ(m_messages.messages()[0].text,
              "Select one area in the list to edit its refractive index.");

    QString title;
    {
        support::ModalAnswer<QDialog> editor([&title](QDialog& dlg) {
            title = dlg.windowTitle();
            dlg.reject();
        });
        p.page().OnDblClkList(1, 1);  // "delta": the area's index editor
    }
    EXPECT_EQ(title, "Area 2 Index Editor");
    p.page().OnDblClkList(2, 0);
    EXPECT_EQ(p.control<QLineEdit>("xEdit")->text(), "1.0000");
    EXPECT_EQ(p.page().SelectedRows(), std::vector<int>{2});
}

TEST_F(RCWADisTest, PreviewColoursAreas)
{
    write("Si 255\n");  // the colour table gives Si red
    std::vector<float> xs;
    for (int i = 1; i <= 18; ++i)
        xs.push_back(i / 20.0f);
    CLayerData layer = Areas(xs);
    layer.m_arrAreas[1].m_strMaterialID = QStringLiteral("Si");
    Page p(layer, m_board.Context(model::Method::Classic1D, 1.0f));
    p.type("xEdit", "0.33");
    CDiagramData d;
    p.control<CDgmCtrl>("crossSectionSliceChart")->GetData(&d);
    EXPECT_EQ(d.dwFlags, DGF_VALID | DGF_X_GRID | DGF_RECTANGLES);
    ASSERT_EQ(d.nItems, 20u);
    EXPECT_EQ(d.pColors[0], g_crPalette16[0]);
    EXPECT_EQ(d.pColors[1], 255u);
    EXPECT_EQ(d.pColors[2], g_crPalette16[1]);
    EXPECT_EQ(d.pColors[16], g_crPalette16[15]);
    EXPECT_EQ(d.pColors[17], g_crPalette16[0]);  // the palette starts again after sixteen
    // The strip after the last boundary belongs to the first area of the next period.
    EXPECT_EQ(d.pColors[18], d.pColors[0]);
    EXPECT_FLOAT_EQ(d.pData[4 * 18], 0.9f);
    EXPECT_FLOAT_EQ(d.pData[4 * 18 + 2], 1.0f);
    // The marker: the area that inserting 0.33 would make.
    EXPECT_FLOAT_EQ(d.pData[4 * 19], 0.3f);
    EXPECT_FLOAT_EQ(d.pData[4 * 19 + 2], 0.33f);
    EXPECT_TRUE(m_messages.empty());
    p.dialog().resize(p.dialog().sizeHint());
    support::SaveRender(p.dialog(), QStringLiteral("page-rcwa-discrete-areas"));
}

TEST_F(RCWADisTest, SingleAreaAtZeroBecomesAHomogeneousLayerOnOk)
{
    CLayerData layer;  // the default: one area, boundary 0
    layer.m_iType = CLayerData::ltRCWADiscrete;
    {
        Page p(layer, m_board.Context(model::Method::Classic1D, 1.0f));
        EXPECT_EQ(Column(p, 0), QStringList{"0.0000"});
        p.dialog().resize(p.dialog().sizeHint());
        support::SaveRender(p.dialog(), QStringLiteral("page-rcwa-discrete"));
        ASSERT_TRUE(p.dialog().OnOK());
    }
    EXPECT_EQ(m_messages.messages().size(), 2u);
    EXPECT_EQ(Boundaries(layer), std::vector<float>{1.0f});
}
