// The slicing polygon page inside the layer dialog: its slicing input file (golden), the
// absolute display, X0 and points beyond the period, the corrugation taken from the layer
// dialog at each use, the shape box after Insert (also with Ctrl held), and its exit-code
// texts.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>

#include "stack/pages/DlgPgSlcTrap.h"
#include "stack/pages/SlicingPanel.h"
#include "support/FileBytes.h"
#include "support/LayerPages.h"
#include "support/MessageRecorder.h"
#include "support/Render.h"
#include "support/SlicingStandin.h"
#include "support/TempFileTest.h"

using namespace stack;

namespace {

class SlcTrapTest : public support::TempFileTest {
protected:
    SlcTrapTest() : TempFileTest("trap.seq"), m_board(m_standin.dir()) {}

    CLayerData Trap() const
    {
        CLayerData layer;  // the default polygon
        layer.m_iType = CLayerData::ltSlicingPolygon;
        layer.m_pathSequenceFile = path();
        layer.m_flThickness = 0.5f;
        layer.m_flSliceStep1 = 0.05f;
        layer.m_flSliceStep2 = 0.01f;
        return layer;
    }
    using Page = support::OpenLayerPage<CDlgPgSlcTrap>;
    Page Open(CLayerData& layer, float period = 1.0f)
    {
        return Page(layer, m_board.Context(model::Method::Classic1D, period));
    }
    // The x, z lines of the input file the stand-in was handed last.
    std::vector<std::pair<double, double>> InputPoints() const
    {
        std::vector<std::pair<double, double>> points;
        const auto calls = m_standin.calls();
        if (calls.isEmpty())
            return points;
        for (const QByteArray& line : calls.back().input.split('\n')) {
            if (!line.endsWith("// x,z"))
                continue;
            const QList<QByteArray> f = line.simplified().split(' ');
            points.push_back({f[0].toDouble(), f[1].toDouble()});
        }
        return points;
    }

    support::SlicingStandin m_standin;
    support::LayerPageBoard m_board;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(SlcTrapTest, OkSlicesTheDefaultPolygonWithTheGoldenInput)
{
    CLayerData layer = Trap();
    {
        Page p = Open(layer);
        p.dialog().resize(p.dialog().sizeHint());
        support::SaveRender(p.dialog(), QStringLiteral("page-slicing-polygon"));
        ASSERT_TRUE(p.dialog().OnOK());
    }
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join("|").toStdString();
    const auto calls = m_standin.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].input, support::ReadFile(QStringLiteral(
                                  TALVEN_SOURCE_DIR "/tests/stack/golden/trap-default.se$")));
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_FALSE(QFileInfo::exists(path("trap.se$")));
}

TEST_F(SlcTrapTest, InputPointsForShiftsAndTheAbsoluteDisplay)
{
    struct Case {
        const char* name;
        float period;
        bool absolute;
        const char* x0;  // typed, in the unit shown
        std::vector<float> points;
        std::vector<std::pair<double, double>> expected;
    };
    const std::vector<float> trap = {0, 0, 0.22f, 0, 0.25f, 0.3f, 0.75f, 0.3f, 0.78f, 0, 1, 0};
    const Case cases[] = {
        {"x0 0", 1, false, "0", trap,
         {{-1, 0}, {-0.78, 0}, {-0.75, 0.3}, {-0.25, 0.3}, {-0.22, 0}, {0, 0}}},
        {"x0 0.6", 1, false, "0.6", trap,
         {{-1.4, 0}, {-1.18, 0}, {-1.15, 0.3}, {-0.65, 0.3}, {-0.62, 0}, {-0.4, 0}}},
        {"absolute P 2", 2, true, "0", trap,
         {{-1, 0}, {-0.78, 0}, {-0.75, 0.3}, {-0.25, 0.3}, {-0.22, 0}, {0, 0}}},
        // Beyond the period: cut at its edge with the height interpolated there.
        {"beyond", 1, false, "0.5", {0, 0, 1.4f, 0.5f, 1.6f, 0.5f, 2, 0},
         {{0, 0.5}, {1.1, 0.5}, {1.5, 0}, {0.9, 0.5}, {1, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayerData layer = Trap();
        layer.m_arrPoints = c.points;
        Page p = Open(layer, c.period);
        if (c.absolute)
            p.control<QCheckBox>("absoluteCheck")->click();
        p.type("x0Edit", QString::fromLatin1(c.x0));
        EXPECT_EQ(p.control<QPushButton>("calculateSlicingButton")->isEnabled(), !c.absolute);
        ASSERT_TRUE(p.dialog().OnOK());  // OK slices in either display
        const auto points = InputPoints();
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].first, c.expected[i].first, 2e-6) << i;
            EXPECT_NEAR(points[i].second, c.expected[i].second, 2e-6) << i;
        }
        EXPECT_EQ(layer.m_arrPoints, c.points);
    }
}

TEST_F(SlcTrapTest, CorrugationIsTheLayerThicknessAtEachUse)
{
    CLayerData layer = Trap();
    Page p = Open(layer, 2.0f);
    auto* shape = p.control<QCheckBox>("shapeAnglesCheck");
    EXPECT_EQ(shape->text(), "Trap");
    p.thickness()->setText(QStringLiteral("0.25"));  // changed after the page was made
    shape->click();
    EXPECT_EQ(p.control<QLabel>("leftAngleLabel")->text(), "CD");
    const double expected = 90.0 - std::atan(0.03 * 2.0 / 0.25) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(p.page().PageValues().right, expected, 1e-4);

    // Inserting into the Trap starts the shape anew: box cleared, shape boxes hidden.
    p.page().SelectRow(2);
    p.type("xEdit", "0.5");
    p.type("zEdit", "0.4");
    p.page().OnInsert();
    EXPECT_FALSE(shape->isChecked());
    EXPECT_FALSE(shape->isEnabled());  // seven points
    EXPECT_FALSE(p.control("leftAngleCdEdit")->isVisibleTo(&p.page()));

    // A Blaze writes its corrugation into the dialog's thickness.
    CLayerData blaze = Trap();
    blaze.m_arrPoints = {0, 0, 0.3f, 1, 1, 0};
    Page b = Open(blaze, 2.0f);
    auto* box = b.control<QCheckBox>("shapeAnglesCheck");
    EXPECT_EQ(box->text(), "Blaze");
    box->click();
    b.type("leftAngleCdEdit", "45");
    b.type("rightAngleSwaEdit", "45");
    box->click();
    EXPECT_EQ(b.thickness()->text(), "1.0000");
}

// The row the page selects stays selected while the user holds Ctrl (a Ctrl-click on
// "Insert"): the point inserted is the one the x and z boxes show and Replace acts on.
TEST_F(SlcTrapTest, PointsSelectedByThePageStaySelectedWithCtrlHeld)
{
    CLayerData layer = Trap();
    Page p = Open(layer);
    auto* list = p.control<QTreeWidget>("polygonPointsList");
    QTest::keyPress(list, Qt::Key_Control, Qt::ControlModifier);
    p.page().SelectRow(2);
    const int selectedRow = list->selectedItems().size();
    p.type("xEdit", "0.5");
    p.type("zEdit", "0.4");
    p.page().OnInsert();
    const QList<QTreeWidgetItem*> inserted = list->selectedItems();
    QTest::keyRelease(list, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(selectedRow, 1);
    EXPECT_EQ(list->topLevelItemCount(), 7);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(list->indexOfTopLevelItem(inserted[0]), 3);
}

TEST_F(SlcTrapTest, ChangesClearTheSlicedStateAndExitTextsFollowThePageLabels)
{
    CLayerData layer = Trap();
    Page p = Open(layer);
    p.control<QPushButton>("calculateSlicingButton")->click();
    ASSERT_TRUE(p.control<QPushButton>("showSlicedProfileButton")->isEnabled());
    p.control<QPushButton>("showSlicedProfileButton")->click();
    ASSERT_TRUE(p.page().Slicing().Shown());
    p.type("deltaZEdit", "0.04");  // DeltaZ
    EXPECT_FALSE(p.page().Slicing().Shown());
    EXPECT_TRUE(p.control<QPushButton>("calculateSlicingButton")->isEnabled());

    // Selecting a row changes no point: the slicing stays current.
    p.control<QPushButton>("calculateSlicingButton")->click();
    p.page().SelectRow(3);
    EXPECT_TRUE(p.control<QPushButton>("showSlicedProfileButton")->isEnabled());

    qputenv("TALVEN_STANDIN_EXIT", "110");
    m_messages.clear();
    p.type("deltaXEdit", "0.03");
    EXPECT_EQ(p.page().RunSlicing(), -1);
    ASSERT_EQ(m_messages.messages().size(), 1u);
    // Line 1 of this page's input is "max. Delta X": 110 names it.
    EXPECT_TRUE(m_messages.messages()[0].text.endsWith("\nread error *.se$-File: delx"));
    qputenv("TALVEN_STANDIN_EXIT", "150");
    m_messages.clear();
    EXPECT_EQ(p.page().RunSlicing(), -1);
    EXPECT_TRUE(m_messages.messages()[0].text.endsWith("Code 150 (96 hex)\n"));
}
