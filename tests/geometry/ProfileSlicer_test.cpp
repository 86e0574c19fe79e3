#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/TextFile.h"
#include "stack/files/StackFile.h"
#include "geometry/ProfileSlicer.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/TempFileTest.h"

namespace {

using Points = std::vector<std::pair<double, double>>;  // (x, z), x relative to the period

ProfileSet Profiles(const std::vector<Points>& profiles)
{
    ProfileSet set;
    for (const Points& p : profiles) {
        set.counts.push_back(int(p.size()));
        for (const auto& [x, z] : p) {
            set.x.push_back(x);
            set.z.push_back(z);
        }
    }
    return set;
}

Points Cosine(int points, double phase, double low, double high)
{
    Points p;
    for (int i = 0; i < points; ++i) {
        const double x = double(i) / (points - 1);
        const double c = std::cos(2.0 * M_PI * (x - phase));
        p.push_back({x, low + (high - low) * (1.0 - c) / 2.0});
    }
    p.back().second = p.front().second;
    return p;
}

// The medium a layer has at x (relative).
int MediumAt(const SliceLayer& layer, double x)
{
    if (layer.partitions.empty())
        return layer.medium;
    for (const SlicePartition& part : layer.partitions)
        if (x < part.rightEdge)
            return part.medium;
    return layer.partitions.back().medium;
}

bool NearEdge(const SliceLayer& layer, double x, double margin)
{
    return std::any_of(layer.partitions.begin(), layer.partitions.end(),
                       [&](const SlicePartition& p) { return std::abs(p.rightEdge - x) < margin; });
}

// Height of a profile at x, interpolated; on a vertical wall the lower end.
double HeightAt(const Points& p, double x)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        const auto [x0, z0] = p[k];
        const auto [x1, z1] = p[k + 1];
        if (x < std::min(x0, x1) || x > std::max(x0, x1))
            continue;
        const double z = x1 == x0 ? std::min(z0, z1) : z0 + (x - x0) / (x1 - x0) * (z1 - z0);
        best = std::min(best, z);
    }
    return best;
}

// The medium of stacked profiles at (x, z): the number of profiles below the point.
int TrueMedium(const std::vector<Points>& profiles, double x, double z)
{
    int below = 0;
    for (const Points& p : profiles)
        below += HeightAt(p, x) < z ? 1 : 0;
    return below;
}

// What must hold for every slicing: layers follow each other without gap from the bottom to
// the top, every thickness shows in the file, partition edges ascend and end at 1, and media
// are among those given.
void ExpectSound(const SlicingResult& r, int profiles, double bottom, double top)
{
    ASSERT_TRUE(r.ok) << r.error.text.toStdString();
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().text.toStdString();
    ASSERT_FALSE(r.layers.empty());
    EXPECT_NEAR(r.layers.front().bottom, bottom, 1e-6);
    EXPECT_NEAR(r.layers.back().top, top, 1e-6);
    for (size_t k = 0; k < r.layers.size(); ++k) {
        const SliceLayer& l = r.layers[k];
        EXPECT_GE(l.top - l.bottom, 1e-6 - 1e-12) << "layer " << k;
        if (k > 0) {
            EXPECT_EQ(l.bottom, r.layers[k - 1].top) << "layer " << k;
        }
        EXPECT_TRUE(l.medium >= 0 && l.medium <= profiles);
        double edge = 0.0;
        for (const SlicePartition& p : l.partitions) {
            EXPECT_GE(p.rightEdge - edge, 1e-6 - 1e-12) << "layer " << k;
            EXPECT_TRUE(p.medium >= 0 && p.medium <= profiles);
            edge = p.rightEdge;
        }
        if (!l.partitions.empty()) {
            EXPECT_EQ(l.partitions.back().rightEdge, 1.0);
        }
    }
}

// The profiles and the layer, for a failure message.
std::string Describe(const std::vector<Points>& profiles, const SliceLayer& layer)
{
    std::string text = "\nprofiles:";
    for (const Points& p : profiles) {
        text += "\n ";
        for (const auto& [x, z] : p)
            text += " (" + std::to_string(x) + "," + std::to_string(z) + ")";
    }
    text += "\npartitions:";
    for (const SlicePartition& part : layer.partitions)
        text += " " + std::to_string(part.medium) + "|" + std::to_string(part.rightEdge);
    return text;
}

// Away from the boundaries that move inside a layer, every slice holds the medium that lies
// there over the whole height of the layer.
void ExpectTrueMedia(const SlicingResult& r, const std::vector<Points>& profiles)
{
    int checked = 0;
    for (const SliceLayer& l : r.layers) {
        for (int s = 0; s < 200; ++s) {
            const double x = (s + 0.5) / 200.0;
            const int low = TrueMedium(profiles, x, l.bottom + 1e-7);
            const int high = TrueMedium(profiles, x, l.top - 1e-7);
            if (low != high || NearEdge(l, x, 2e-6))
                continue;
            ASSERT_EQ(MediumAt(l, x), low)
                << "x " << x << " in the layer " << l.bottom << " to " << l.top << Describe(profiles, l);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

struct PartCase {
    const char* name;
    std::vector<Points> profiles;
    // What the case shows, checked on the layers.
    void (*check)(const SlicingResult&);
};

class ProfileSlicerTest : public support::TempFileTest {
protected:
    ProfileSlicerTest() : support::TempFileTest("out.seq") {}

    // Slices, writes and reads the file back with the program's sequence reader.
    std::vector<CLayerData> WriteAndRead(const SlicingResult& r, int profiles)
    {
        std::vector<CRefractionData> media(size_t(profiles) + 1);
        for (int i = 0; i <= profiles; ++i) {
            media[size_t(i)].m_strMaterialID = QStringLiteral("#%1").arg(i + 1);
            media[size_t(i)].m_flN = 1.0f + float(i);
        }
        EXPECT_TRUE(WriteSlices(path(), r.layers, media));
        support::MethodScope method(model::Method::Classic1D);
        StackData stack;
        EXPECT_TRUE(CStackFile(model::Method::Classic1D, true).Read(path(), stack));
        std::reverse(stack.layers.begin(), stack.layers.end());  // lowest first again
        return stack.layers;
    }
};

const std::vector<PartCase>& PartCases()
{
    static const std::vector<PartCase> cases = {
        {"cosine from 0 to 1: sliced from 0 to the top, no homogeneous layer",
         {Cosine(41, 0.0, 0.0, 1.0)},
         [](const SlicingResult& r) {
             EXPECT_EQ(r.layers.front().partitions.size(), 3u);
             for (const SliceLayer& l : r.layers)
                 EXPECT_FALSE(l.partitions.empty());
             // No slice is thinner than 1/NMax of the height, but where the top comes first.
             for (size_t k = 0; k + 1 < r.layers.size(); ++k)
                 EXPECT_GE(r.layers[k].top - r.layers[k].bottom, 0.01 - 1e-6);
         }},
        {"a gap between two profiles is one homogeneous layer of the medium between",
         {Cosine(21, 0.0, 0.0, 1.0), Cosine(21, 0.0, 2.0, 3.0)},
         [](const SlicingResult& r) {
             int gaps = 0;
             for (const SliceLayer& l : r.layers) {
                 if (!l.partitions.empty())
                     continue;
                 ++gaps;
                 EXPECT_EQ(l.medium, 1);
                 EXPECT_DOUBLE_EQ(l.bottom, 1.0);
                 EXPECT_DOUBLE_EQ(l.top, 2.0);
             }
             EXPECT_EQ(gaps, 1);
         }},
        {"a profile above 0 starts with a layer of the lowest medium",
         {Cosine(21, 0.0, 0.4, 1.0)},
         [](const SlicingResult& r) {
             EXPECT_TRUE(r.layers.front().partitions.empty());
             EXPECT_EQ(r.layers.front().medium, 0);
             EXPECT_DOUBLE_EQ(r.layers.front().top, 0.4);
         }},
        {"vertical walls: one slice from the foot to the top",
         {{{0, 0}, {0.25, 0}, {0.25, 1}, {0.75, 1}, {0.75, 0}, {1, 0}}},
         [](const SlicingResult& r) {
             ASSERT_EQ(r.layers.size(), 1u);
             const auto& p = r.layers[0].partitions;
             ASSERT_EQ(p.size(), 3u);
             EXPECT_EQ(p[0].medium, 1);
             EXPECT_DOUBLE_EQ(p[0].rightEdge, 0.25);
             EXPECT_EQ(p[1].medium, 0);
             EXPECT_DOUBLE_EQ(p[1].rightEdge, 0.75);
             EXPECT_EQ(p[2].medium, 1);
         }},
        {"an intersection that reaches the cell edge ends the slice at the edge's height",
         {{{0, 0.5}, {0.25, 0}, {0.5, 1}, {1, 0.5}}},
         [](const SlicingResult& r) {
             const auto at = std::find_if(r.layers.begin(), r.layers.end(),
                                          [](const SliceLayer& l) { return l.top >= 0.5; });
             ASSERT_NE(at, r.layers.end());
             EXPECT_DOUBLE_EQ(at->top, 0.5);
             // Above it the interface goes on at the right edge.
             const SliceLayer& above = *(at + 1);
             ASSERT_EQ(above.partitions.size(), 3u);
             EXPECT_GT(above.partitions[1].rightEdge, 0.99);
         }},
        {"a flat minimum starts an intersection at each end of the flat stretch",
         {{{0, 1}, {0.25, 0}, {0.75, 0}, {1, 1}}},
         [](const SlicingResult& r) {
             const auto& p = r.layers.front().partitions;
             ASSERT_EQ(p.size(), 3u);
             EXPECT_NEAR(p[0].rightEdge, 0.25, 0.01);
             EXPECT_EQ(p[1].medium, 1);
             EXPECT_NEAR(p[1].rightEdge, 0.75, 0.01);
         }},
    };
    return cases;
}

TEST_F(ProfileSlicerTest, CasesOfTheSlicer)
{
    for (const PartCase& c : PartCases()) {
        SCOPED_TRACE(c.name);
        const SlicingResult r = ComputeSlices(Profiles(c.profiles), 100, 0.01);
        double top = 0.0;
        for (const Points& p : c.profiles)
            for (const auto& xz : p)
                top = std::max(top, xz.second);
        ExpectSound(r, int(c.profiles.size()), 0.0, top);
        ExpectTrueMedia(r, c.profiles);
        c.check(r);

        // The file holds as many blocks as its line 1 says, and reads back as written.
        const std::vector<CLayerData> read = WriteAndRead(r, int(c.profiles.size()));
        CTextFile file(path(), CTextFile::modeRead);
        int count = -1;
        EXPECT_TRUE(file.ReadValue(1, valInt, &count));
        EXPECT_EQ(size_t(count), r.layers.size());
        ASSERT_EQ(read.size(), r.layers.size());
        double sum = 0.0;
        for (size_t k = 0; k < read.size(); ++k) {
            const SliceLayer& l = r.layers[k];
            EXPECT_NEAR(read[k].m_flThickness, l.top - l.bottom, 1e-6);
            sum += read[k].m_flThickness;
            if (l.partitions.empty()) {
                EXPECT_EQ(read[k].m_iType, CLayerData::ltThinFilm);
                EXPECT_EQ(read[k].m_medium1.m_strMaterialID, QStringLiteral("#%1").arg(l.medium + 1));
                continue;
            }
            EXPECT_EQ(read[k].m_iType, CLayerData::ltRCWADiscrete);
            ASSERT_EQ(read[k].m_arrAreas.size(), l.partitions.size());
            for (size_t j = 0; j < l.partitions.size(); ++j) {
                EXPECT_NEAR(read[k].m_arrAreas[j].m_flXPos, l.partitions[j].rightEdge, 1e-6);
                EXPECT_EQ(read[k].m_arrAreas[j].m_flN, 1.0f + float(l.partitions[j].medium));
            }
        }
        EXPECT_NEAR(sum, top, 1e-4);
    }
}

// Profiles that the walk of the intersections once got wrong, with what must come out.
TEST_F(ProfileSlicerTest, WalkOverSegmentsAndCellEdges)
{
    const struct {
        const char* name;
        std::vector<Points> profiles;
    } cases[] = {
        // A V: the backward walk from point 1 must reach the segment from point 0.
        {"V shape", {{{0, 1}, {0.5, 0}, {1, 1}}}},
        // Blazes: the intersection that starts at a wall runs inwards, never past the last point.
        {"blaze, wall at the right", {{{0, 0}, {1, 1}, {1, 0}}}},
        {"blaze, wall at the left", {{{0, 0}, {0, 1}, {1, 0}}}},
        {"blaze, slope through the edge", {{{0, 0.5}, {0.9, 1}, {0.9, 0}, {1, 0.5}}}},
        // Minimum and maximum at the cell edge.
        {"cosine, maximum at the edge", {Cosine(32, 0.5, 0.0, 1.0)}},
        {"cosine, minimum at the edge", {Cosine(32, 0.0, 0.0, 1.0)}},
        // A rising run of many points: an intersection walks on over points that are no events.
        {"fine sawtooth",
         {[] {
             Points p;
             for (int i = 0; i <= 50; ++i)
                 p.push_back({0.9 * i / 50.0, i / 50.0});
             p.push_back({1.0, 0.0});
             return p;
         }()}},
        // Touching and coinciding interfaces.
        {"touching V and inverted V", {{{0, 1}, {0.5, 0}, {1, 1}}, {{0, 1}, {0.5, 2}, {1, 1}}}},
        {"coinciding profiles", {Cosine(17, 0.25, 0.0, 1.0), Cosine(17, 0.25, 0.0, 1.0)}},
        {"profile on the top of another", {Cosine(17, 0.0, 0.0, 1.0), Cosine(17, 0.5, 1.0, 2.0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double top = 0.0;
        for (const Points& p : c.profiles)
            for (const auto& xz : p)
                top = std::max(top, xz.second);
        const SlicingResult r = ComputeSlices(Profiles(c.profiles), 100, 0.01);
        ExpectSound(r, int(c.profiles.size()), 0.0, top);
        ExpectTrueMedia(r, c.profiles);
    }
}

// Closed profiles drawn at random, stacked one above the other (touching now and then), with
// heights and x values on coarse grids so that flat stretches, equal extrema and vertical
// walls are common.
std::vector<Points> RandomStack(std::mt19937& rng, bool mirror)
{
    std::uniform_int_distribution<int> profiles(1, 3), points(2, 14), level(0, 4), grid(0, 32),
        gap(0, 2);
    std::vector<Points> stack;
    double base = gap(rng) * 0.25;
    const int count = profiles(rng);
    for (int i = 0; i < count; ++i) {
        const double amplitude = 0.25 * level(rng);
        std::vector<double> xs;
        const int n = points(rng);
        for (int k = 0; k < n; ++k)
            xs.push_back(grid(rng) / (mirror ? 64.0 : 32.0));
        std::sort(xs.begin(), xs.end());
        Points p;
        p.push_back({0.0, base + amplitude * level(rng) / 4.0});
        for (double x : xs)
            if (x > 0.0 && x < (mirror ? 0.5 : 1.0))
                p.push_back({x, base + amplitude * level(rng) / 4.0});
        if (mirror) {
            p.push_back({0.5, base + amplitude * level(rng) / 4.0});
            for (int k = int(p.size()) - 2; k >= 0; --k)
                p.push_back({1.0 - p[size_t(k)].first, p[size_t(k)].second});
        } else {
            p.push_back({1.0, p.front().second});
        }
        stack.push_back(p);
        base += amplitude + gap(rng) * 0.25 * (gap(rng) > 0);
    }
    return stack;
}

TEST_F(ProfileSlicerTest, RandomStacksSliceSoundly)
{
    std::mt19937 rng(20261216);
    int sliced = 0;
    for (int round = 0; round < 400; ++round) {
        const std::vector<Points> stack = RandomStack(rng, false);
        double top = 0.0;
        for (const Points& p : stack)
            for (const auto& xz : p)
                top = std::max(top, xz.second);
        const SlicingResult r = ComputeSlices(Profiles(stack), 1 + round % 100, 0.02 * (round % 3));
        if (top == 0.0) {
            // Everything flat at 0: nothing to slice, said so.
            EXPECT_FALSE(r.ok);
            EXPECT_FALSE(r.error.text.isEmpty());
            continue;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectSound(r, int(stack.size()), 0.0, top);
        ExpectTrueMedia(r, stack);
        ++sliced;
    }
    EXPECT_GT(sliced, 300);
}

TEST_F(ProfileSlicerTest, SymmetricProfilesGiveMirroredSlices)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<Points> stack = RandomStack(rng, true);
        const SlicingResult r = ComputeSlices(Profiles(stack), 50, 0.01);
        if (!r.ok)
            continue;  // all flat at 0
        for (const SliceLayer& l : r.layers)
            for (int s = 0; s < 500; ++s) {
                const double x = (s + 0.37) / 1000.0;
                if (NearEdge(l, x, 3e-6) || NearEdge(l, 1.0 - x, 3e-6))
                    continue;
                ASSERT_EQ(MediumAt(l, x), MediumAt(l, 1.0 - x)) << x << " at " << l.bottom;
            }
    }
    // The cosine whose extrapolated walk once came out lopsided.
    const SlicingResult r = ComputeSlices(Profiles({Cosine(65, 0.5, 0.0, 1.0)}), 100, 0.01);
    ASSERT_TRUE(r.ok);
    for (const SliceLayer& l : r.layers) {
        ASSERT_EQ(l.partitions.size(), 3u);
        EXPECT_NEAR(l.partitions[0].rightEdge, 1.0 - l.partitions[1].rightEdge, 2e-6);
    }
}

TEST_F(ProfileSlicerTest, ManyEventsNeedNoCapacity)
{
    // A 60-tooth zigzag has 120 events and 120 intersections at one height.
    Points zigzag;
    for (int t = 0; t < 60; ++t) {
        zigzag.push_back({t / 60.0, 0.0});
        zigzag.push_back({(t + 0.5) / 60.0, 1.0});
    }
    zigzag.push_back({1.0, 0.0});
    const SlicingResult r = ComputeSlices(Profiles({zigzag}), 100, 0.01);
    ExpectSound(r, 1, 0.0, 1.0);
    const std::vector<SlicePartition>& p = r.layers.front().partitions;
    ASSERT_EQ(p.size(), 121u);
    for (size_t j = 0; j + 2 < p.size(); ++j)
        EXPECT_NE(p[j].medium, p[j + 1].medium) << j;
}

TEST_F(ProfileSlicerTest, HeightsBelowZeroAndLevelInterfaces)
{
    // A profile that dips below 0 is sliced from its lowest point: no negative thickness.
    const std::vector<Points> dips = {Cosine(21, 0.0, -0.5, 0.5)};
    SlicingResult r = ComputeSlices(Profiles(dips), 100, 0.01);
    ExpectSound(r, 1, -0.5, 0.5);
    ExpectTrueMedia(r, dips);

    // A level interface between two profiles changes the medium at its height.
    const std::vector<Points> level = {Cosine(21, 0.0, 0.0, 1.0), {{0, 1.5}, {1, 1.5}},
                                       Cosine(21, 0.0, 2.0, 3.0)};
    r = ComputeSlices(Profiles(level), 100, 0.01);
    ExpectSound(r, 3, 0.0, 3.0);
    ExpectTrueMedia(r, level);

    // A single level interface: one layer of the medium below it.
    r = ComputeSlices(Profiles({{{0, 0.3}, {1, 0.3}}}), 100, 0.01);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.layers.size(), 1u);
    EXPECT_EQ(r.layers[0].medium, 0);
    EXPECT_DOUBLE_EQ(r.layers[0].top, 0.3);
}

// A trapezoid of height 1 whose two walls each move 0.2 of the period over its height: with
// NMax 10 the two intersections move 0.02 each per slice, 0.02 * sqrt(2) / 2 on average.
// Below the criterion a slice grows by the criterion over that move; criterion 0 never grows it.
TEST_F(ProfileSlicerTest, SliceCountFollowsNMaxAndTheCriterion)
{
    const std::vector<Points> trapezoid = {{{0, 0}, {0.2, 0}, {0.4, 1}, {0.6, 1}, {0.8, 0}, {1, 0}}};
    const double move = 0.02 * std::sqrt(2.0) / 2.0;
    const struct {
        int nMax;
        double criterion;
        size_t layers;
    } cases[] = {
        {1, 0.0, 1},            // NMax 1 is allowed: one slice over the whole height
        {2, 0.0, 2},
        {10, 0.0, 10},
        {10, move / 2.0, 10},   // the move is twice the criterion: no thicker slices
        {10, move / 0.7, 7},    // 0.7 of the criterion: slices of 1/10 / 0.7 = 1/7
        {10, move / 0.25, 3},   // a quarter: slices of 0.4, the last one up to the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("NMax " + std::to_string(c.nMax) + ", criterion " + std::to_string(c.criterion));
        const SlicingResult r = ComputeSlices(Profiles(trapezoid), c.nMax, c.criterion);
        ExpectSound(r, 1, 0.0, 1.0);
        EXPECT_EQ(r.layers.size(), c.layers);
    }
}

TEST_F(ProfileSlicerTest, LayersThinnerThanTheFileShowsAreMerged)
{
    // The edge of the cell lies 4e-7 above the minimum: the sliver between is merged.
    const std::vector<Points> sliver = {{{0, 4e-7}, {0.001, 0}, {0.5, 1}, {1, 4e-7}}};
    const SlicingResult r = ComputeSlices(Profiles(sliver), 100, 0.01);
    ExpectSound(r, 1, 0.0, 1.0);
    write(QByteArray());
    WriteAndRead(r, 1);
    EXPECT_EQ(contents().find("0.000000             // height"), std::string::npos);
}

TEST_F(ProfileSlicerTest, RefusedInputSaysWhyAndWritesNothing)
{
    const struct {
        const char* name;
        ProfileSet set;
        int nMax;
        double criterion;
        const char* message;
    } cases[] = {
        {"open profile", Profiles({{{0, 0}, {0.5, 1}, {1, 0.1}}}), 100, 0.01,
         "y(pitch) has to be equal to y(0)"},
        {"no period", Profiles({{{0.5, 0}, {0.5, 1}}}), 100, 0.01, "grating period"},
        {"NMax 0", Profiles({Cosine(9, 0, 0, 1)}), 0, 0.01, "NMax"},
        {"negative criterion", Profiles({Cosine(9, 0, 0, 1)}), 100, -1.0, "criterion"},
        {"counts and points disagree", ProfileSet{{5}, {0, 1}, {0, 0}}, 100, 0.01, "incomplete"},
        {"nothing", ProfileSet{}, 100, 0.01, "no profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SlicingResult r = ComputeSlices(c.set, c.nMax, c.criterion);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.text.contains(QString::fromLatin1(c.message))) << r.error.text.toStdString();
    }

    // Through the page's entry: the message is shown and the old file stays as it was.
    support::MessageRecorder messages;
    write("old");
    const SlicingResult r = SliceProfiles(1, {3}, {0, 0.5, 1}, {0, 1, 0.1}, 100, 0.01f, path(),
                                          std::vector<CRefractionData>(2));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Profile Error"));
    EXPECT_EQ(contents(), "old");
}

TEST_F(ProfileSlicerTest, NegativeSpanIsReportedAndSlicingGoesOn)
{
    support::MessageRecorder messages;
    const SlicingResult r =
        SliceProfiles(2, {3, 2}, {0, 0.5, 1, 1, 0.5}, {0, 1, 0, 2, 2}, 100, 0.01f, path(),
                      std::vector<CRefractionData>(3));
    EXPECT_TRUE(r.ok);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.texts().front(), QStringLiteral("Period < 0 found from profile data"));
    EXPECT_EQ(messages.messages().front().caption, QStringLiteral("Error"));
    EXPECT_NE(contents(), "<missing>");
}

TEST_F(ProfileSlicerTest, EveryMediumBlockIsWrittenWholeEachTimeItRecurs)
{
    // A medium's block is formatted once and copied after: each copy must be the whole block,
    // of that medium, for media of one, two and four lines.
    std::vector<CRefractionData> media(3);
    media[0].m_strMaterialID = QStringLiteral("Air");
    media[1].m_strMaterialID = QStringLiteral("Au");
    media[1].m_iType = CRefractionData::riCauchy;
    media[1].m_flCoef[0] = 1.0f;
    media[1].m_flCoef[1] = 2.0f;
    media[1].m_flCoef[2] = 3.0f;
    media[2].m_strMaterialID = QStringLiteral("Ag");
    media[2].m_iType = CRefractionData::riFile;
    media[2].m_pathIndexFile = QStringLiteral("ag.nk");
    std::vector<SliceLayer> layers(3);
    layers[0] = {0.0, 0.25, 0, {}};
    layers[1] = {0.25, 0.75, 0, {{1, 0.2}, {2, 0.5}, {1, 0.7}, {2, 0.9}, {0, 1.0}}};
    layers[2] = {0.75, 1.0, 1, {}};
    ASSERT_TRUE(WriteSlices(path(), layers, media));
    const std::string air = "0                    // 'Air'   *Direct Input*\n"
                            "(1.000000,0.000000)  // Refraction Index\n";
    const std::string au = "3                    // 'Au'   *Cauchy*\n"
                           "1.000000             // n1\n"
                           "2.000000             // n2\n"
                           "3.000000             // n3\n";
    const std::string ag = "1                    // 'Ag'   *File Location*\n"
                           "'ag.nk'              // Refraction Index File\n";
    EXPECT_EQ(contents(), "'1D_Stack_Sequence'\n3\n"
                          "1                    // mode\n" + air +
                          "0.250000             // height\n"
                          "4                    // mode\n"
                          "5                    // number of partitions\n" +
                          au + "0.200000\n" + ag + "0.500000\n" + au + "0.700000\n" + ag +
                          "0.900000\n" + air + "1.000000\n"
                          "0.500000             // height\n"
                          "1                    // mode\n" + au +
                          "0.250000             // height\n");
}

TEST_F(ProfileSlicerTest, FailedWriteKeepsTheOldFileAndSaysSo)
{
    support::MessageRecorder messages;
    const QString folder = path("no such folder/out.seq");
    const SlicingResult r = SliceProfiles(1, {3}, {0, 0.5, 1}, {0, 1, 0}, 100, 0.01f, folder,
                                          std::vector<CRefractionData>(2));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(messages.empty());
    EXPECT_FALSE(QFile::exists(folder));
}

}  // namespace
