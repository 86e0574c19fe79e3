/*
 * Checks CLayerData's defaults under each board method set through MethodScope, its copy rules for
 * the patch background, and how layer types map to numeric block identifiers per file kind and
 * back.
 */
#include <gtest/gtest.h>

#include "model/BoardHooks.h"
#include "model/LayerData.h"
#include "support/MethodScope.h"

namespace {

// Puts the board's method at the given value for the lifetime of the object.
using support::MethodScope;

}  // namespace

// Only the ellipse sizes and powers depend on the method: they are zero outside 2D, except CDy1,
// which is 0.5 under every method.
TEST(LayerData, DefaultsFollowTheBoardsMethod)
{
    for (model::Method method : support::kAllMethods) {
        MethodScope scope(method);
        const CLayerData d;
        const float twoD = method == model::Method::TwoD ? 1.0f : 0.0f;
        EXPECT_FLOAT_EQ(d.m_flCDy1, 0.5f);
        EXPECT_FLOAT_EQ(d.m_flCDx1, 0.5f * twoD) << method;
        EXPECT_FLOAT_EQ(d.m_flCDx2, 0.25f * twoD) << method;
        EXPECT_FLOAT_EQ(d.m_flCDy2, 0.25f * twoD) << method;
        EXPECT_FLOAT_EQ(d.m_flPower1, 2.0f * twoD) << method;
        EXPECT_FLOAT_EQ(d.m_flPower2, 2.0f * twoD) << method;
        EXPECT_EQ(d.m_iListIndex, -1);
        EXPECT_EQ(d.m_strName, "no name");
        EXPECT_EQ(d.m_pathSequenceFile, "sequence.seq");
        // Six default points tracing a trapezoid of height 0.3 from 0.22 to 0.78.
        EXPECT_EQ(d.m_arrPoints,
                  (std::vector<float>{0, 0, 0.22f, 0, 0.25f, 0.3f, 0.75f, 0.3f, 0.78f, 0, 1, 0}));
        EXPECT_EQ(d.m_arrAreas.size(), 1u);
        ASSERT_EQ(d.m_arrCoefficients.size(), 1u);
        EXPECT_FLOAT_EQ(d.m_arrCoefficients[0].f3, 1.0f);
    }
}

// Copying keeps the other fields but not the background: assignment leaves the target's two
// rectangles and copy construction starts empty.
TEST(LayerData, CopiesKeepTheTargetsBackground)
{
    CLayerData source;
    source.m_iType = CLayerData::ltPatch;
    source.m_strName = QStringLiteral("P");
    source.m_iListIndex = 4;
    source.m_arrAreas.resize(3);
    source.m_arrBackground.push_back({1, 0, 0, 1});

    CLayerData target;
    target.m_arrBackground.push_back({0.5f, 0, 0, 1});
    target.m_arrBackground.push_back({1, 0, 0.5f, 1});
    target = source;
    EXPECT_EQ(target.m_strName, "P");
    EXPECT_EQ(target.m_iListIndex, 4);
    EXPECT_EQ(target.m_arrAreas.size(), 3u);
    EXPECT_EQ(target.m_arrBackground.size(), 2u);

    const CLayerData copy(source);
    EXPECT_EQ(copy.m_iType, CLayerData::ltPatch);
    EXPECT_TRUE(copy.m_arrBackground.empty());
}

TEST(LayerData, IdentifiersByTypeAndFileKind)
{
    struct Case {
        int type;
        int oneD, twoD;
    };
    // 1D identifiers are the type plus one for types 0 to 11; 2D identifiers differ for types 9,
    // 10, 11, 13 and 14.
    const Case cases[] = {
        {0, 1, 1},  {1, 2, 2},  {2, 3, 3},   {3, 4, 4},   {4, 5, 5},  {5, 6, 6},  {6, 7, 7},
        {7, 8, 8},  {8, 9, 9},  {9, 10, 4},  {10, 11, 5}, {11, 12, 11}, {13, 9, 14}, {14, 4, 15},
    };
    for (const Case& c : cases) {
        CLayerData d;
        d.m_iType = c.type;
        EXPECT_EQ(d.LayerIdentifier(false), c.oneD) << c.type;
        EXPECT_EQ(d.LayerIdentifier(true), c.twoD) << c.type;
        // Only ellipse and cone blocks carry the orthogonality in the sign.
        d.m_bOrthogonal = FALSE;
        const int sign = (c.type == 8 || c.type == 11) ? -1 : 1;
        EXPECT_EQ(d.LayerIdentifier(true), sign * c.twoD) << c.type;
    }
    CLayerData two;
    two.m_iType = CLayerData::ltEllipse;
    two.m_bSecondEllipse = TRUE;
    two.m_bOrthogonal = FALSE;
    // Two ellipses give 10, the same value whatever the orthogonality.
    EXPECT_EQ(two.LayerIdentifier(true), 10);
}

TEST(LayerData, TypesFromIdentifiers)
{
    // identifier: 1D, C-method, 2D
    const int expected[13][3] = {
        {-1, -1, -1}, {0, 0, 0},   {1, 1, 1},   {2, 2, 2},  {3, 14, 9},   {4, 4, 10},  {5, 5, 5},
        {6, 6, 6},    {7, 7, 7},   {13, 13, 8}, {9, 9, 12}, {10, 10, 11}, {11, 11, 11},
    };
    for (int id = 0; id <= 12; ++id) {
        EXPECT_EQ(CLayerData::TypeFromIdentifier(id, false, false), expected[id][0]) << id;
        EXPECT_EQ(CLayerData::TypeFromIdentifier(id, false, true), expected[id][1]) << id;
        EXPECT_EQ(CLayerData::TypeFromIdentifier(id, true, false), expected[id][2]) << id;
    }
    EXPECT_EQ(CLayerData::TypeFromIdentifier(13, true, false), -1);
    EXPECT_EQ(CLayerData::TypeFromIdentifier(13, false, false), -1);
}
