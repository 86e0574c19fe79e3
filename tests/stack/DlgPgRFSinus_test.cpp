// The RF sine page inside the layer dialog: X0 and the amplitude kept exactly, the second
// harmonic only in the preview, and the preview's samples.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "stack/pages/DlgPgRFSinus.h"
#include "support/LayerPages.h"
#include "support/MessageRecorder.h"
#include "support/Render.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"

using namespace stack;

namespace {

// Fixture for the RF sine page: it opens the page against m_board, and m_messages records each
// message the page shows so the tests can count them.
class RFSinusTest : public support::TempFileTest {
protected:
    // These tests never use the base's file name; m_board sits in the base's temporary folder
    // m_dir.
    RFSinusTest() : TempFileTest("unused"), m_board(m_dir.path()) {}
    using Page = support::OpenLayerPage<CDlgPgRFSinus>;
    // The amplitude is kept in m_flThickness, and the first test reads it back from there after
    // OK.
    static CLayerData Sine(float x0, float amplitude)
    {
        CLayerData layer;
        layer.m_iType = CLayerData::ltRFSinus;
        layer.m_flX0 = x0;
        layer.m_flThickness = amplitude;
        return layer;
    }
    support::LayerPageBoard m_board;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(RFSinusTest, OpeningAndLeavingKeepsTheRecordAndForgetsTheHarmonic)
{
    // The odd digits make any loss of precision in the text fields fail the exact EXPECT_EQ checks
    // below.
    CLayerData layer = Sine(0.1234567f, 0.7654321f);
    {
        // The page is scoped to this block, so it is destroyed before the layer is inspected and
        // opened again.
        Page p(layer, m_board.Context(model::Method::CMethod1D, 1.0f));
        // HR and X1 are typed but not stored: reopening the page shows both as "0".
        p.type("hrEdit", "0.5");
        p.type("x1Edit", "0.25");
        ASSERT_TRUE(p.dialog().OnOK());
    }
    EXPECT_EQ(layer.m_flX0, 0.1234567f);
    EXPECT_EQ(layer.m_flThickness, 0.7654321f);
    Page again(layer, m_board.Context(model::Method::CMethod1D, 1.0f));
    EXPECT_EQ(again.control<QLineEdit>("hrEdit")->text(), "0");
    EXPECT_EQ(again.control<QLineEdit>("x1Edit")->text(), "0");
    again.dialog().resize(again.dialog().sizeHint());
    support::SaveRender(again.dialog(), QStringLiteral("page-rf-sine-cmethod"));
}

TEST_F(RFSinusTest, PreviewSamples)
{
    struct Case {
        const char* x0;
        const char* amplitude;
        const char* hr;
        const char* x1;
        int sample;
        float z;
    };
    // The cases share one page, and each sets all four fields, so none inherits HR or X1 from the
    // case before. With X0 0.25 and amplitude 1, sample 0 lies at x = 0, where 0.5·sin(2π(0−0.25))
    // = −0.5. At sample 7 (x = 1/7) with amplitude 2, the sine gives 0.782, and sin(4π/7) = 0.975
    // is added HR times.
    const Case cases[] = {
        {"0.25", "1", "0", "0", 0, -0.5f},
        {"0.25", "1", "0", "0", 24, 0.499f},
        {"0", "2", "1", "0", 7, 1.757f},
        {"0", "2", "1", "1.5", 7, 1.757f},  // X1 drawn as 1: the same sine
        {"0", "2", "2", "0", 7, 0.782f + 2 * 0.975f},  // HR drawn as typed
    };
    CLayerData layer = Sine(0, 1);
    Page p(layer, m_board.Context(model::Method::CMethod1D, 1.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x0) + " " + c.hr + " " + c.x1);
        p.type("x0Edit", c.x0);
        p.type("amplitudeEdit", c.amplitude);
        p.type("hrEdit", c.hr);
        p.type("x1Edit", c.x1);
        CDiagramData d;
        p.control<CDgmCtrl>("layerPreviewChart")->GetData(&d);
        // The 50 samples span 0 to 1, so sample i lies at x = i/49; for example, sample 24 lies at
        // about 0.490.
        ASSERT_EQ(d.pnPoints[0], 50u);
        EXPECT_NEAR(d.pData[2 * c.sample], c.sample / 49.0f, 1e-6);
        EXPECT_NEAR(d.pData[2 * c.sample + 1], c.z, 1e-3);
    }
    EXPECT_TRUE(m_messages.empty());  // typing never opens a message
    EXPECT_FALSE(p.dialog().OnOK());  // HR 2: refused when the values are taken
    EXPECT_EQ(m_messages.messages().size(), 1u);
}
