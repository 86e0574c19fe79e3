// A 2D stack with a layer of each 2D page's type goes through the layer dialog, each layer
// shown on its page and confirmed unchanged, and is written again byte for byte.
#include <QFile>

#include "Pages2DFixture.h"
#include "model/LayerData.h"
#include "stack/files/StackFile.h"
#include "support/FileBytes.h"

using namespace stack;

namespace {

const QString kGolden = QStringLiteral(TALVEN_SOURCE_DIR "/tests/stack/golden/pages-2d.tst");

class Pages2DStackTest : public support::Pages2DTest {};

}  // namespace

TEST_F(Pages2DStackTest, EveryLayerConfirmedOnItsPageWritesTheSameFile)
{
    ASSERT_TRUE(QFile::copy(kGolden, path("stack.tst")));
    CStackFile io(3, false);
    StackData stack;
    ASSERT_TRUE(io.Read(path("stack.tst"), stack));
    ASSERT_EQ(stack.layers.size(), 5u);
    std::vector<int> types;
    for (CLayerData& layer : stack.layers) {
        types.push_back(layer.m_iType);
        auto dlg = Open(layer);
        ASSERT_NE(dlg->GetActivePage(), nullptr);
        ASSERT_TRUE(dlg->OnOK()) << layer.m_iType;
    }
    EXPECT_EQ(types, (std::vector<int>{CLayerData::ltCone3D, CLayerData::ltFill2D,
                                       CLayerData::ltEllipse, CLayerData::ltEllipse,
                                       CLayerData::ltPatch}));
    ASSERT_TRUE(io.Write(path("again.tst"), stack));
    EXPECT_EQ(support::ReadFile(path("again.tst")), support::ReadFile(kGolden));
    // OK on the cone wrote its slices beside the stack.
    EXPECT_TRUE(QFile::exists(path("cone.seq")));
    // The Fill 2D layer's file is not there, which its page says once; nothing else spoke.
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.texts()[0].startsWith(QStringLiteral("File not found: ")));
}

