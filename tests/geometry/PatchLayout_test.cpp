/*
 * Tests for InsertPatch and ReplacePatch, which keep a list of rectangular patches in the unit
 * square. Each patch's corners are ordered so that x1 < x2 and y1 > y2. Patches may share an edge
 * but must not overlap by any area, and a rectangle of zero width or height is refused. The list
 * stays sorted by descending y1. Every check compares the whole list through Describe, so a
 * refused call must leave both the list and its order unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/PatchLayout.h"

using namespace stack::geometry;

namespace {

// Stores the corners exactly as given, without ordering them, so fixtures can state the list's
// contents directly. The default id is empty, so Describe prints nothing after the fourth number.
CRefractionData Patch(float x1, float y1, float x2, float y2, const char* id = "")
{
    CRefractionData p;
    p.m_flX1 = x1;
    p.m_flY1 = y1;
    p.m_flX2 = x2;
    p.m_flY2 = y2;
    p.m_strMaterialID = QString::fromLatin1(id);
    return p;
}

// "x1 y1 x2 y2 id" of every patch, in list order.
std::string Describe(const std::vector<CRefractionData>& areas)
{
    std::string s;
    for (const CRefractionData& a : areas) {
        // %g prints 0.25 as "0.25" and 1.0 as "1", which is the form the expected strings use;
        // snprintf truncates rather than overflowing if an id is long.
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%g %g %g %g %s)", a.m_flX1, a.m_flY1, a.m_flX2,
                      a.m_flY2, a.m_strMaterialID.toStdString().c_str());
        s += buf;
    }
    return s;
}

// Since InsertPatch takes the rectangle by reference, `shown` is compared with it after the call.
// In the zero-width case the test expects the corners to stay as typed.
struct InsertCase {
    const char* name;
    PatchRect typed;  // x1, y1, x2, y2 as typed
    int row;          // expected row, -1 refused
    const char* after;
    PatchRect shown;  // the corners after ordering
};

}  // namespace

TEST(PatchLayout, Insert)
{
    // For the first case, (0.8, 0.1, 0.9, 0.3) has y1 < y2, so y1 and y2 swap to 0.3 and 0.1. Its
    // y1 of 0.3 is below patch a's 0.75, so it lands after a, at row 1.
    const InsertCase cases[] = {
        {"corners are ordered: x1 < x2, y1 > y2", {0.8f, 0.1f, 0.9f, 0.3f}, 1,
         "(0.25 0.75 0.75 0.25 a)(0.8 0.3 0.9 0.1 new)", {0.8f, 0.3f, 0.9f, 0.1f}},
        {"sharing only the right edge is allowed", {0.75f, 0.9f, 1.0f, 0.5f}, 0,
         "(0.75 0.9 1 0.5 new)(0.25 0.75 0.75 0.25 a)", {0.75f, 0.9f, 1.0f, 0.5f}},
        {"sharing only the left edge is allowed", {0.0f, 0.6f, 0.25f, 0.4f}, 1,
         "(0.25 0.75 0.75 0.25 a)(0 0.6 0.25 0.4 new)", {0.0f, 0.6f, 0.25f, 0.4f}},
        {"sharing only the top edge is allowed", {0.4f, 0.9f, 0.6f, 0.75f}, 0,
         "(0.4 0.9 0.6 0.75 new)(0.25 0.75 0.75 0.25 a)", {0.4f, 0.9f, 0.6f, 0.75f}},
        {"sharing only the bottom edge is allowed", {0.4f, 0.25f, 0.6f, 0.1f}, 1,
         "(0.25 0.75 0.75 0.25 a)(0.4 0.25 0.6 0.1 new)", {0.4f, 0.25f, 0.6f, 0.1f}},
        {"the same y1 goes before the existing patch", {0.8f, 0.75f, 0.9f, 0.6f}, 0,
         "(0.8 0.75 0.9 0.6 new)(0.25 0.75 0.75 0.25 a)", {0.8f, 0.75f, 0.9f, 0.6f}},
        {"overlapping by any area is refused", {0.7f, 0.3f, 0.9f, 0.2f}, -1,
         "(0.25 0.75 0.75 0.25 a)", {0.7f, 0.3f, 0.9f, 0.2f}},
        {"a patch inside another is refused", {0.3f, 0.6f, 0.4f, 0.5f}, -1,
         "(0.25 0.75 0.75 0.25 a)", {0.3f, 0.6f, 0.4f, 0.5f}},
        {"no area in y", {0.1f, 0.2f, 0.3f, 0.2f}, -1, "(0.25 0.75 0.75 0.25 a)",
         {0.1f, 0.2f, 0.3f, 0.2f}},
        {"no area in x", {0.1f, 0.2f, 0.1f, 0.3f}, -1, "(0.25 0.75 0.75 0.25 a)",
         {0.1f, 0.2f, 0.1f, 0.3f}},
        // Overlaps are tested on the numbers: both edges show as "0.7500" in the list, but the
        // new patch reaches 0.00004 into the existing one.
        {"an overlap hidden by four decimals is refused", {0.74996f, 0.5f, 0.9f, 0.3f}, -1,
         "(0.25 0.75 0.75 0.25 a)", {0.74996f, 0.5f, 0.9f, 0.3f}},
    };
    // Only the material id is set, and the inserted patch takes it over, as Describe's "new"
    // shows.
    CRefractionData medium;
    medium.m_strMaterialID = QStringLiteral("new");
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh list holding patch a, which spans 0.25 to 0.75 in both x
        // and y.
        std::vector<CRefractionData> areas{Patch(0.25f, 0.75f, 0.75f, 0.25f, "a")};
        PatchRect r = c.typed;
        EXPECT_EQ(InsertPatch(areas, r, medium), c.row);
        EXPECT_EQ(Describe(areas), c.after);
        EXPECT_EQ(r.x1, c.shown.x1);
        EXPECT_EQ(r.y1, c.shown.y1);
        EXPECT_EQ(r.x2, c.shown.x2);
        EXPECT_EQ(r.y2, c.shown.y2);
    }
}

TEST(PatchLayout, RowsStayInDescendingY1)
{
    std::vector<CRefractionData> areas;
    const CRefractionData medium;
    // The y1 values go in as 0.2, 0.9, 0.5, 0.9, 1.0, so every insertion has to find its row
    // within an already sorted list.
    for (PatchRect r : {PatchRect{0, 0.2f, 0.1f, 0}, PatchRect{0, 0.9f, 0.1f, 0.8f},
                        PatchRect{0.5f, 0.5f, 0.6f, 0.4f}, PatchRect{0.2f, 0.9f, 0.3f, 0.7f},
                        PatchRect{0.9f, 1.0f, 1.0f, 0.0f}}) {
        ASSERT_GE(InsertPatch(areas, r, medium), 0);
    }
    std::vector<float> y1;
    for (const CRefractionData& a : areas)
        y1.push_back(a.m_flY1);
    EXPECT_EQ(y1, (std::vector<float>{1.0f, 0.9f, 0.9f, 0.5f, 0.2f}));
    // The patch with x1 0.2 was inserted after the one with x1 0. Its row of 1 shows that a tie in
    // y1 places the newcomer first.
    EXPECT_EQ(areas[1].m_flX1, 0.2f) << "the later of two equal y1 goes first";
}

// ReplacePatch takes no medium, so the patch keeps its own. Its old place is left out of the
// overlap test, and on refusal the list is left exactly as it was.
TEST(PatchLayout, ReplaceChecksTheNewRectangleFirst)
{
    const std::vector<CRefractionData> start{Patch(0.0f, 0.9f, 0.4f, 0.6f, "top"),
                                             Patch(0.5f, 0.5f, 0.9f, 0.1f, "low")};
    struct ReplaceCase {
        const char* name;
        int row;
        PatchRect r;
        int result;
        const char* after;
    } const cases[] = {
        {"an unchanged rectangle puts the patch back with its medium", 1,
         {0.5f, 0.5f, 0.9f, 0.1f}, 1, "(0 0.9 0.4 0.6 top)(0.5 0.5 0.9 0.1 low)"},
        {"a move above the other patch changes its row", 1, {0.5f, 0.95f, 0.9f, 0.7f}, 0,
         "(0.5 0.95 0.9 0.7 low)(0 0.9 0.4 0.6 top)"},
        {"overlapping its own old place is allowed", 0, {0.1f, 0.8f, 0.45f, 0.55f}, 0,
         "(0.1 0.8 0.45 0.55 top)(0.5 0.5 0.9 0.1 low)"},
        {"an overlap with another patch keeps the old patch", 1, {0.3f, 0.7f, 0.9f, 0.1f}, -1,
         "(0 0.9 0.4 0.6 top)(0.5 0.5 0.9 0.1 low)"},
        {"a rectangle without area keeps the old patch", 0, {0.1f, 0.3f, 0.1f, 0.2f}, -1,
         "(0 0.9 0.4 0.6 top)(0.5 0.5 0.9 0.1 low)"},
        {"no such row", 2, {0.1f, 0.3f, 0.2f, 0.2f}, -1,
         "(0 0.9 0.4 0.6 top)(0.5 0.5 0.9 0.1 low)"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a copy of start, so a refused replacement can be checked against
        // the unchanged list.
        std::vector<CRefractionData> areas = start;
        PatchRect r = c.r;
        EXPECT_EQ(ReplacePatch(areas, c.row, r), c.result);
        EXPECT_EQ(Describe(areas), c.after);
    }
}
