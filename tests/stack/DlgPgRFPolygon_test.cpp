// The RF polygon page inside the layer dialog: points kept exactly, Blaze and Trap from
// angles, the fixed end points, X0, the absolute display, AFM files and the C-method form.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>

#include "stack/pages/DlgPgRFPolygon.h"
#include "support/LayerPages.h"
#include "support/MessageRecorder.h"
#include "support/Render.h"
#include "support/ScriptedFilePicker.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"

using namespace stack;

namespace {

// Factor from degrees to radians; dividing an atan result by it turns radians back into degrees
// for the expected sidewall angle.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Each test gets a temp directory holding "profile.txt" and a page board rooted in that directory,
// which is also where the AFM file picker is expected to start.
class RFPolygonTest : public support::TempFileTest {
protected:
    RFPolygonTest() : TempFileTest("profile.txt"), m_board(m_dir.path()) {}
    // Runs after every test, so a scripted picker installed by one test cannot answer the file
    // dialogs of the next.
    ~RFPolygonTest() override { support::ScriptedFilePicker::Uninstall(); }

    // Points are flat x,z pairs given as fractions of the period, so {0,0, 0.3,1, 1,0} is three
    // points with an apex at x 0.3.
    static CLayerData Polygon(std::vector<float> points)
    {
        CLayerData layer;
        layer.m_iType = CLayerData::ltRFPolygon;
        layer.m_arrPoints = std::move(points);
        return layer;
    }
    using Page = support::OpenLayerPage<CDlgPgRFPolygon>;
    // Reads the page's relative points, not the list texts, so results are fractions of the period
    // whether or not the absolute box is ticked.
    static std::vector<double> Xs(Page& p)
    {
        std::vector<double> xs;
        for (const auto& point : p.page().RelativePoints())
            xs.push_back(point.x);
        return xs;
    }

    support::LayerPageBoard m_board;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(RFPolygonTest, OpeningAndLeavingKeepsTheRecordExactly)
{
    // Values that "%6.4f" would round: the page holds numbers, not texts.
    CLayerData layer = Polygon({0.0f, 0.0f, 0.123456f, 0.654321f, 1.0f, 0.0f});
    layer.m_flX0 = 0.0123456f;
    layer.m_flThickness = 0.7654321f;
    {
        // Period 2: the absolute view doubles each x, so 0.123456 is shown as 0.2469 and X0 as
        // 0.0246912.
        Page p(layer, m_board.Context(model::Method::CMethod1D, 2.0f));
        EXPECT_EQ(p.control<QTreeWidget>("polygonPointsList")->topLevelItem(1)->text(0), "0.1235");
        // Ticking "absolute" and leaving the page stores fractions again.
        p.control<QCheckBox>("absoluteCheck")->click();
        EXPECT_EQ(p.control<QTreeWidget>("polygonPointsList")->topLevelItem(1)->text(0), "0.2469");
        // X0 is shown with more digits than the list's four decimals, yet the stored float must
        // still survive the round trip unchanged.
        EXPECT_EQ(p.control<QLineEdit>("x0Edit")->text(), "0.0246912");
        ASSERT_TRUE(p.dialog().OnOK());
    }
    EXPECT_EQ(layer.m_arrPoints,
              (std::vector<float>{0.0f, 0.0f, 0.123456f, 0.654321f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(layer.m_flX0, 0.0123456f);
    EXPECT_FLOAT_EQ(layer.m_flThickness, 0.7654321f);  // C-method: the page's corrugation
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join("|").toStdString();

    // An X0 shown in µm and not changed is stored as it was, not turned back from the µm
    // (which with a period of 3 would not give the same float).
    CLayerData classic = Polygon({0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f});
    // The test passes only if OK writes back the untouched X0 rather than the µm text divided by
    // the period.
    classic.m_flX0 = 0.000370370981f;
    {
        Page p(classic, m_board.Context(model::Method::Classic1D, 3.0f));
        p.control<QCheckBox>("absoluteCheck")->click();
        ASSERT_TRUE(p.dialog().OnOK());
    }
    EXPECT_EQ(classic.m_flX0, 0.000370370981f);
}

// Assistive technology changes a box's state without a click: the page acts all the same.
TEST_F(RFPolygonTest, BoxesActOnAChangeOfStateWithoutAClick)
{
    CLayerData layer = Polygon({0.0f, 0.0f, 0.123456f, 0.654321f, 1.0f, 0.0f});
    {
        Page p(layer, m_board.Context(model::Method::CMethod1D, 2.0f));
        auto* absolute = p.control<QCheckBox>("absoluteCheck");
        auto* list = p.control<QTreeWidget>("polygonPointsList");
        // setChecked emits no clicked signal, so these checks pass only if the page reacts to the
        // box's state change itself.
        absolute->setChecked(true);
        EXPECT_EQ(list->topLevelItem(1)->text(0), "0.2469");
        absolute->setChecked(false);
        EXPECT_EQ(list->topLevelItem(1)->text(0), "0.1235");
    }
    // In a C-method stack the thickness is the corrugation height, and the Trap angles below are
    // measured against it.
    CLayerData trap;  // the default polygon, six points
    trap.m_iType = CLayerData::ltRFPolygon;
    trap.m_flThickness = 0.5f;
    Page p(trap, m_board.Context(model::Method::CMethod1D, 2.0f));
    p.control<QCheckBox>("shapeAnglesCheck")->setChecked(true);
    EXPECT_TRUE(p.control<QLineEdit>("leftAngleCdEdit")->isVisibleTo(&p.page()));
    p.control<QCheckBox>("shapeAnglesCheck")->setChecked(false);
    EXPECT_FALSE(p.control<QLineEdit>("leftAngleCdEdit")->isVisibleTo(&p.page()));
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join("|").toStdString();
}

TEST_F(RFPolygonTest, TrapOfTheDefaultRecordAndFromCdAndSwa)
{
    CLayerData layer;  // the default polygon, six points
    layer.m_iType = CLayerData::ltRFPolygon;
    layer.m_flThickness = 0.5f;
    Page p(layer, m_board.Context(model::Method::CMethod1D, 2.0f));
    auto* shape = p.control<QCheckBox>("shapeAnglesCheck");
    EXPECT_TRUE(shape->isEnabled());
    EXPECT_EQ(shape->text(), "Trap");
    shape->click();
    EXPECT_TRUE(p.control<QLineEdit>("leftAngleCdEdit")->isVisibleTo(&p.page()));
    EXPECT_EQ(p.control<QLabel>("leftAngleLabel")->text(), "CD");
    // The CD of the default six-point polygon, as a fraction of the period.
    EXPECT_NEAR(p.page().PageValues().left, 0.53, 1e-5);
    // A horizontal run of 0.03 of the period is 0.06 µm at period 2. Over a height of 0.5 µm that
    // gives atan(0.12), about 6.84 degrees, so the sidewall angle is about 83.16.
    EXPECT_NEAR(p.page().PageValues().right, 90.0 - std::atan(0.03 * 2.0 / 0.5) / kDeg, 1e-4);
    p.dialog().resize(p.dialog().sizeHint());
    support::SaveRender(p.dialog(), QStringLiteral("page-rf-polygon-trap"));

    // A CD of 0.5 with vertical walls, centred in the cell: both wall points of each side share an
    // x, giving 0.25, 0.25, 0.75, 0.75.
    p.type("leftAngleCdEdit", "0.5");
    p.type("rightAngleSwaEdit", "90");
    shape->click();  // cleared: the points are rebuilt from the boxes
    EXPECT_FALSE(p.control<QLineEdit>("leftAngleCdEdit")->isVisibleTo(&p.page()));
    const std::vector<double> xs = Xs(p);
    EXPECT_EQ(xs, (std::vector<double>{0.0, 0.25, 0.25, 0.75, 0.75, 1.0}));
}

TEST_F(RFPolygonTest, BlazeFromAnglesAndDegenerateAnglesRefused)
{
    struct Case {
        const char* left;
        const char* right;
        double apex;         // nan: refused
        double corrugation;  // µm, period 2
    };
    // For left angle a and right angle b the apex sits at tan b/(tan a + tan b) of the period, and
    // the height is P·tan a·tan b/(tan a + tan b). For 30/60 that is 0.75 and 2/2.309, about 0.866
    // µm.
    const double tan30 = std::tan(30 * kDeg), tan60 = std::tan(60 * kDeg);
    const Case cases[] = {
        {"45", "45", 0.5, 1.0},
        {"30", "60", tan60 / (tan30 + tan60), 2.0 * tan30 * tan60 / (tan30 + tan60)},
        {"0", "45", NAN, 0},
        {"45", "90", NAN, 0},
        {"120", "45", NAN, 0},
    };
    // Each case builds a fresh record and page, so a refused case cannot leave its points behind
    // for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + "/" + c.right);
        CLayerData layer = Polygon({0, 0, 0.3f, 1, 1, 0});
        layer.m_flThickness = 0.4f;
        Page p(layer, m_board.Context(model::Method::CMethod1D, 2.0f));
        auto* shape = p.control<QCheckBox>("shapeAnglesCheck");
        EXPECT_EQ(shape->text(), "Blaze");
        shape->click();
        p.type("leftAngleCdEdit", c.left);
        p.type("rightAngleSwaEdit", c.right);
        m_messages.clear();
        // Clearing the box is what applies the typed angles. An angle of 0 or 90, or one above 90,
        // gives no finite triangle and must leave both the points and the corrugation as they
        // were.
        shape->click();
        if (std::isnan(c.apex)) {
            EXPECT_EQ(m_messages.messages().size(), 1u);
            EXPECT_NEAR(Xs(p)[1], 0.3, 1e-6);  // the points are kept
            EXPECT_EQ(p.control<QLineEdit>("corrugationEdit")->text().toDouble(), 0.4);
        } else {
            EXPECT_TRUE(m_messages.empty());
            EXPECT_NEAR(Xs(p)[1], c.apex, 1e-6);
            EXPECT_NEAR(p.control<QLineEdit>("corrugationEdit")->text().toDouble(), c.corrugation, 1e-4);
        }
    }
}

TEST_F(RFPolygonTest, ClassicStackPutsTheBlazeCorrugationIntoTheLayerThickness)
{
    CLayerData layer = Polygon({0, 0, 0.3f, 1, 1, 0});
    layer.m_flThickness = 0.4f;
    {
        // In a classic stack the corrugation box and the parallel box are hidden. The blaze height
        // goes into the layer thickness instead: 45/45 at period 2 gives 1 µm, with the apex at
        // 0.5.
        Page p(layer, m_board.Context(model::Method::Classic1D, 2.0f));
        EXPECT_FALSE(p.control("corrugationEdit")->isVisibleTo(&p.page()));
        EXPECT_FALSE(p.control("parallelPreviousCheck")->isVisibleTo(&p.page()));
        auto* shape = p.control<QCheckBox>("shapeAnglesCheck");
        shape->click();
        p.type("leftAngleCdEdit", "45");
        p.type("rightAngleSwaEdit", "45");
        shape->click();
        EXPECT_EQ(p.thickness()->text(), "1.0000");
        ASSERT_TRUE(p.dialog().OnOK());
    }
    EXPECT_FLOAT_EQ(layer.m_flThickness, 1.0f);
    EXPECT_FLOAT_EQ(layer.m_arrPoints[2], 0.5f);
}

TEST_F(RFPolygonTest, EndPointsAreFixed)
{
    CLayerData layer;
    layer.m_iType = CLayerData::ltRFPolygon;
    Page p(layer, m_board.Context(model::Method::Classic1D, 1.0f));
    auto* insert = p.control<QPushButton>("insertButton");
    auto* replace = p.control<QPushButton>("replaceButton");
    auto* remove = p.control<QPushButton>("removeButton");
    struct Case {
        std::vector<int> rows;
        bool insert, replace, remove;
    };
    // Insert needs exactly one row that is not the last point. Replace and Remove refuse row 0 and
    // row 5 alone. A mixed selection allows only Remove, and an empty one allows nothing.
    const Case cases[] = {
        {{0}, true, false, false},
        {{5}, false, false, false},
        {{2}, true, true, true},
        {{0, 2, 5}, false, false, true},
        {{}, false, false, false},
    };
    auto* list = p.control<QTreeWidget>("polygonPointsList");
    auto select = [&](const std::vector<int>& rows) {
        list->clearSelection();
        for (int r : rows)
            list->topLevelItem(r)->setSelected(true);
    };
    for (const Case& c : cases) {
        select(c.rows);
        EXPECT_EQ(insert->isEnabled(), c.insert) << c.rows.size();
        EXPECT_EQ(replace->isEnabled(), c.replace) << c.rows.size();
        EXPECT_EQ(remove->isEnabled(), c.remove) << c.rows.size();
    }
    // Removing a selection with both ends deletes the others and keeps the ends.
    select({0, 2, 3, 5});
    p.page().OnRemove();
    EXPECT_EQ(Xs(p), (std::vector<double>{0.0f, 0.22f, 0.78f, 1.0f}));
    // With four points neither a Blaze nor a Trap shape applies, so the box is disabled.
    EXPECT_FALSE(p.control<QCheckBox>("shapeAnglesCheck")->isEnabled());  // four points: no shape
    // Insert after row 1, then the Blaze/Trap box counts again.
    select({1});
    p.type("xEdit", "0.5");
    p.type("zEdit", "0.9");
    p.page().OnInsert();
    EXPECT_EQ(p.page().SelectedRows(), std::vector<int>{2});
    EXPECT_NEAR(Xs(p)[2], 0.5, 1e-7);
    // Twelve floats are the six default points. Removing and inserting change only the page's
    // copy.
    EXPECT_EQ(layer.m_arrPoints.size(), 12u);  // the caller's record waits for OK
}

TEST_F(RFPolygonTest, X0OutsideOnePeriodBecomesZeroAndShiftsOnlyThePreview)
{
    CLayerData layer;
    layer.m_iType = CLayerData::ltRFPolygon;
    Page p(layer, m_board.Context(model::Method::Classic1D, 1.0f));
    // X0 must lie strictly inside one period. 1, -1 and 3.5 are each reset to 0 as they are typed.
    for (const char* text : {"1", "-1", "3.5"}) {
        p.type("x0Edit", text);
        EXPECT_EQ(p.control<QLineEdit>("x0Edit")->text(), "0") << text;
    }
    p.type("x0Edit", "0.6");
    CDiagramData d;
    p.control<CDgmCtrl>("layerPreviewChart")->GetData(&d);
    // The preview is one polyline starting at X0 - 2, while the relative points keep x 0 for the
    // first point.
    ASSERT_EQ(d.nItems, 1u);
    EXPECT_EQ(d.pnPoints[0], 18u);
    EXPECT_NEAR(d.pData[0], 0.6 - 2.0, 1e-6);  // the copies start at X0 - 2
    EXPECT_EQ(p.page().RelativePoints().front().x, 0.0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(RFPolygonTest, AfmProfileFiles)
{
    auto& picker = support::ScriptedFilePicker::Install();
    CLayerData layer = Polygon({0, 0, 0.5f, 1, 1, 0});
    Page p(layer, m_board.Context(model::Method::Classic1D, 2.0f));
    // Absolute display is on, yet the file's x values are expected back unchanged as fractions. So
    // loading does not divide them by the period of 2.
    p.control<QCheckBox>("absoluteCheck")->click();  // absolute: x shown in µm

    struct Case {
        const char* name;
        QByteArray text;
        std::vector<double> xs;  // relative, after the load
        int messages;
    };
    // The first line is a count, and blank lines do not end the read. A pair past the count ("9
    // 9") is not read, and a count larger than the pairs present gives what was read plus one
    // message.
    const Case cases[] = {
        {"good.txt", "4\n0.0 0.0\n0.25 1.0\n\n0.75 1.0\n1.0 0.0\n9 9\n", {0, 0.25, 0.75, 1}, 0},
        // Integers without a decimal point are no pair: the list ends up empty.
        {"ints.txt", "3\n0 0\n0.5 1.0\n1.0 0.0\n", {}, 1},
        // A single point is no polygon: refused, the points stay.
        {"one.txt", "1\n0.5 0.5\n", {}, 1},
        {"short.txt", "5\n0.0 0.0\n1.0 0.0\n", {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text, c.name);
        picker.answer(path(c.name));
        // Taken before each load because the one-point file must leave the previous case's points
        // unchanged.
        const std::vector<double> before = Xs(p);
        m_messages.clear();
        p.page().OnLoadFile();
        EXPECT_EQ(int(m_messages.messages().size()), c.messages);
        EXPECT_EQ(Xs(p), std::string(c.name) == "one.txt" ? before : c.xs);
    }
    ASSERT_GE(picker.requests().size(), 1u);
    // The first dialog opens in the board's directory, and each later one is seeded with the path
    // chosen before it.
    EXPECT_EQ(picker.requests()[0].caption, "AFM-Data-File Selection");
    EXPECT_EQ(picker.requests()[0].directory, m_dir.path());
    EXPECT_EQ(picker.requests()[1].fileName, path("good.txt"));  // the path last chosen

    // Cancel keeps the points being edited and reads nothing.
    const std::vector<double> before = Xs(p);
    m_messages.clear();
    p.page().OnLoadFile();
    EXPECT_EQ(Xs(p), before);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(RFPolygonTest, ParallelToPreviousHidesTheProfileInCMethodStacks)
{
    CLayerData layer;
    layer.m_iType = CLayerData::ltRFPolygon;
    Page p(layer, m_board.Context(model::Method::CMethod1D, 1.0f));
    QWidget& page = p.page();
    // A C-method page hides X0 and medium 2 and shows the corrugation box, before parallel is
    // ticked.
    EXPECT_FALSE(p.control("x0Edit")->isVisibleTo(&page));
    EXPECT_FALSE(p.control("medium2Group")->isVisibleTo(&page));
    EXPECT_TRUE(p.control("corrugationEdit")->isVisibleTo(&page));
    p.dialog().resize(p.dialog().sizeHint());
    support::SaveRender(p.dialog(), QStringLiteral("page-rf-polygon-cmethod"));
    p.control<QCheckBox>("parallelPreviousCheck")->click();
    // Parallel to the previous layer takes the profile from that layer, so every control that
    // edits or shows this layer's profile is hidden.
    for (const char* name : {"polygonPointsList", "layerPreviewChart", "corrugationEdit", "xEdit", "zEdit", "insertButton", "replaceButton", "removeButton",
                             "loadFileButton", "shapeAnglesCheck", "absoluteCheck"})
        EXPECT_FALSE(p.control(name)->isVisibleTo(&page)) << name;
    p.control<QCheckBox>("parallelPreviousCheck")->click();
    EXPECT_TRUE(p.control("polygonPointsList")->isVisibleTo(&page));
    // Ticked without a click (assistive technology, a script): the same.
    p.control<QCheckBox>("parallelPreviousCheck")->setChecked(true);
    EXPECT_FALSE(p.control("polygonPointsList")->isVisibleTo(&page));
    p.control<QCheckBox>("parallelPreviousCheck")->setChecked(false);
    EXPECT_TRUE(p.control("polygonPointsList")->isVisibleTo(&page));

    CLayerData classic;
    classic.m_iType = CLayerData::ltRFPolygon;
    // A classic page for comparison: the same default record rendered without the C-method form.
    Page c(classic, m_board.Context(model::Method::Classic1D, 1.0f));
    c.dialog().resize(c.dialog().sizeHint());
    support::SaveRender(c.dialog(), QStringLiteral("page-rf-polygon"));
}
