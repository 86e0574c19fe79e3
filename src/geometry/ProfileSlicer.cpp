#include "geometry/ProfileSlicer.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "model/WholeFile.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"

namespace {

constexpr double kEps = 1e-9;         // heights and spans closer than this count as equal
constexpr double kPrinted = 1e6;      // the sequence file shows six decimals
constexpr double kMaxHeight = 1e9;    // µm; beyond this the file's resolution means nothing
constexpr int kMaxShownWarnings = 20;

const char* const kSlicingError = "Slicing Error";

SliceMessage Failure(const QString& text, const char* caption = kSlicingError)
{
    return {text, QString::fromLatin1(caption)};
}

// A height or an edge as the file prints it, in units of its last decimal.
long long Printed(double v)
{
    return std::llround(v * kPrinted);
}

struct Profile {
    int first = 0;     // index of point 0 in x and z
    int segments = 0;  // points - 1; the last point coincides with point 0 in the next cell
    double zMin = 0.0;
    double zMax = 0.0;
    bool used = false;  // spans a period: an interface of the stack
    int below = 0;      // medium below it
};

enum EventKind { evLevel = 0, evMinimum = 1, evDescend = 2, evAscend = 3, evMaximum = 4 };

struct Event {
    double height;
    int before;  // the point before (the last point for point 0)
    int after;   // the point after
    int profile;
    int kind;
};

// Where the horizontal line meets a profile. A forward intersection lies on a segment that
// rises with the point index, a backward one on a segment that falls with it.
struct Cut {
    int profile;
    int segment;
    int dir;    // +1 forward, -1 backward
    double x;   // at the current height
    bool live;
};

class Sweep {
public:
    Sweep(const ProfileSet& set, int nMax, double criterion)
        : m_x(set.x), m_z(set.z), m_counts(set.counts), m_nMax(nMax), m_criterion(criterion)
    {
    }

    SlicingResult Run();

private:
    double X(const Profile& p, int k) const { return m_x[size_t(p.first + k)]; }
    double Z(const Profile& p, int k) const { return m_z[size_t(p.first + k)]; }
    // Rise of segment k (from point k to point k + 1).
    double Rise(const Profile& p, int k) const { return Z(p, k + 1) - Z(p, k); }

    bool Prepare(SlicingResult& result);
    void AddEvents(int index);
    static std::uint64_t Key(int profile, int point, int dir)
    {
        return (std::uint64_t(unsigned(profile)) << 33) | (std::uint64_t(unsigned(point)) << 1) |
               (dir > 0 ? 1u : 0u);
    }
    // The point a cut reaches next when the line rises.
    int Arrival(const Cut& c) const
    {
        const int m = m_profiles[size_t(c.profile)].segments;
        return c.dir > 0 ? (c.segment + 1) % m : c.segment;
    }
    void Index();
    int Find(int profile, int point, int dir);
    void AddCut(int profile, int segment, int dir, double x);
    void Apply(const Event& e, size_t number, SlicingResult& result);
    void Settle(double height);
    double Reach(const Cut& c, double height, int& segment, double& x) const;
    double Trial(double height);
    int MediumAbove(double height) const;
    int MediumAtEdge(double height) const;
    void Partitions(SliceLayer& layer);

    const std::vector<double>& m_x;
    const std::vector<double>& m_z;
    const std::vector<int>& m_counts;
    int m_nMax;
    double m_criterion;

    std::vector<Profile> m_profiles;
    std::vector<Event> m_events;
    std::vector<Cut> m_cuts;
    std::unordered_map<std::uint64_t, size_t> m_index;
    std::vector<int> m_trialSegments;
    std::vector<double> m_trialX;
    double m_period = 0.0;
    double m_step = 0.0;  // the slice thickness, 1/NMax of the tallest profile
    double m_top = 0.0;
};

bool Sweep::Prepare(SlicingResult& result)
{
    if (m_counts.empty()) {
        result.error = Failure(QStringLiteral("There is no profile to slice."));
        return false;
    }
    if (m_nMax < 1) {
        result.error = Failure(QStringLiteral("NMax must be at least 1 (it is %1).").arg(m_nMax));
        return false;
    }
    if (!std::isfinite(m_criterion) || m_criterion < 0.0) {
        result.error = Failure(
            QStringLiteral("The slicing criterion must not be negative (it is %1).").arg(m_criterion));
        return false;
    }
    long long total = 0;
    for (int c : m_counts) {
        if (c < 0)
            break;
        total += c;
    }
    const bool complete = std::none_of(m_counts.begin(), m_counts.end(), [](int c) { return c < 0; }) &&
                          total == static_cast<long long>(m_x.size()) &&
                          total == static_cast<long long>(m_z.size());
    const auto bad = [](double v) { return !std::isfinite(v) || std::abs(v) > kMaxHeight; };
    if (!complete || std::any_of(m_x.begin(), m_x.end(), bad) ||
        std::any_of(m_z.begin(), m_z.end(), bad)) {
        result.error = Failure(QStringLiteral("The profile data are incomplete or out of range."));
        return false;
    }

    m_profiles.resize(m_counts.size());
    int first = 0;
    bool periodFound = false;
    for (size_t i = 0; i < m_counts.size(); ++i) {
        Profile& p = m_profiles[i];
        p.first = first;
        p.segments = m_counts[i] - 1;
        first += m_counts[i];
        if (m_counts[i] < 1)
            continue;
        const double span = X(p, p.segments) - X(p, 0);
        if (span < 0.0)
            result.warnings.push_back({QStringLiteral("Period < 0 found from profile data"), {}});
        // A profile that spans no period is no interface: the medium below it goes on above.
        p.used = p.segments >= 1 && span > kEps;
        p.below = (i > 0 && !m_profiles[i - 1].used) ? m_profiles[i - 1].below : int(i);
        if (!p.used)
            continue;
        if (!periodFound) {
            m_period = span;
            periodFound = true;
        }
        if (Z(p, p.segments) != Z(p, 0)) {
            result.error = Failure(QStringLiteral("y(pitch) has to be equal to y(0)"), "Profile Error");
            return false;
        }
        const auto [lo, hi] = std::minmax_element(m_z.begin() + p.first,
                                                  m_z.begin() + p.first + p.segments + 1);
        p.zMin = *lo;
        p.zMax = *hi;
    }
    if (!periodFound) {
        result.error = Failure(
            QStringLiteral("No profile runs over a grating period: there is nothing to slice."));
        return false;
    }

    double tallest = 0.0;
    m_top = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < m_profiles.size(); ++i) {
        if (!m_profiles[i].used)
            continue;
        tallest = std::max(tallest, m_profiles[i].zMax - m_profiles[i].zMin);
        m_top = std::max(m_top, m_profiles[i].zMax);
        AddEvents(int(i));
    }
    m_step = tallest / m_nMax;
    // Equal heights keep their order: profile by profile, extrema before flat runs.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const Event& a, const Event& b) { return a.height < b.height; });
    return true;
}

void Sweep::AddEvents(int index)
{
    const Profile& p = m_profiles[size_t(index)];
    const int m = p.segments;
    int sloped = -1;
    for (int k = 0; k < m && sloped < 0; ++k)
        if (Rise(p, k) != 0.0)
            sloped = k;
    if (sloped < 0) {
        // A level interface changes the medium at its height and meets no slice.
        m_events.push_back({Z(p, 0), 0, 0, index, evLevel});
        return;
    }
    const auto kind = [](double riseBefore, double riseAfter) {
        if (riseBefore < 0.0)
            return riseAfter > 0.0 ? evMinimum : evDescend;
        return riseAfter > 0.0 ? evAscend : evMaximum;
    };
    for (int k = 0; k < m; ++k) {
        const double before = Rise(p, (k + m - 1) % m);
        const double after = Rise(p, k);
        if (before * after < 0.0)
            m_events.push_back({Z(p, k), k == 0 ? m : k, k, index, kind(before, after)});
    }
    // Each maximal run of flat segments, also one that runs over the cell edge, starting the
    // walk behind a sloped segment so that no run is cut in two.
    for (int j = 1; j <= m; ++j) {
        const int s = (sloped + j) % m;
        if (Rise(p, s) != 0.0 || Rise(p, (s + m - 1) % m) == 0.0)
            continue;
        int e = s;
        while (Rise(p, e) == 0.0)
            e = (e + 1) % m;
        m_events.push_back({Z(p, s), s == 0 ? m : s, e, index,
                            kind(Rise(p, (s + m - 1) % m), Rise(p, e))});
    }
}

void Sweep::Index()
{
    m_index.clear();
    for (size_t i = 0; i < m_cuts.size(); ++i)
        m_index[Key(m_cuts[i].profile, Arrival(m_cuts[i]), m_cuts[i].dir)] = i;
}

int Sweep::Find(int profile, int point, int dir)
{
    const auto it = m_index.find(Key(profile, point, dir));
    if (it == m_index.end() || !m_cuts[it->second].live)
        return -1;
    const int found = int(it->second);
    m_index.erase(it);
    return found;
}

void Sweep::AddCut(int profile, int segment, int dir, double x)
{
    m_cuts.push_back({profile, segment, dir, x, true});
    m_index[Key(profile, Arrival(m_cuts.back()), dir)] = m_cuts.size() - 1;
}

void Sweep::Apply(const Event& e, size_t number, SlicingResult& result)
{
    const Profile& p = m_profiles[size_t(e.profile)];
    const int m = p.segments;
    const int before = e.before % m;  // the last point is point 0 of the next cell
    const int after = e.after % m;
    const auto notFound = [&](const char* text) {
        result.warnings.push_back(
            Failure(QString::fromLatin1(text) + QString::number(qulonglong(number))));
    };
    int c = -1;
    switch (e.kind) {
    case evMinimum:
        // A backward intersection leaves the point towards lower indices: it lies at the end
        // of the segment that arrives at the point.
        AddCut(e.profile, e.before - 1, -1, X(p, e.before));
        AddCut(e.profile, after, +1, X(p, after));
        break;
    case evDescend:
        if ((c = Find(e.profile, after, -1)) < 0) {
            notFound("c2: k < 0, kexnext = ");
            break;
        }
        m_cuts[size_t(c)].segment = e.before - 1;
        m_cuts[size_t(c)].x = X(p, e.before);
        m_index[Key(e.profile, Arrival(m_cuts[size_t(c)]), -1)] = size_t(c);
        break;
    case evAscend:
        if ((c = Find(e.profile, before, +1)) < 0) {
            notFound("c3: k < 0, kexnext = ");
            break;
        }
        m_cuts[size_t(c)].segment = after;
        m_cuts[size_t(c)].x = X(p, after);
        m_index[Key(e.profile, Arrival(m_cuts[size_t(c)]), +1)] = size_t(c);
        break;
    case evMaximum:
        if ((c = Find(e.profile, after, -1)) < 0)
            notFound("c4: k < 0, kexnext = ");
        else
            m_cuts[size_t(c)].live = false;
        if ((c = Find(e.profile, before, +1)) < 0)
            notFound("k < 0, kexnext = ");
        else
            m_cuts[size_t(c)].live = false;
        break;
    default:
        break;
    }
}

// Moves every intersection that stands at the end of its segment onto the segment that goes
// on in its direction of travel; one that leaves the cell at its edge comes back at the other
// edge of the same profile.
void Sweep::Settle(double height)
{
    for (Cut& c : m_cuts) {
        const Profile& p = m_profiles[size_t(c.profile)];
        const int m = p.segments;
        for (int guard = 0; guard < m; ++guard) {
            if (c.dir > 0) {
                const int next = (c.segment + 1) % m;
                if (Z(p, c.segment + 1) > height + kEps || !(Rise(p, next) > 0.0))
                    break;
                c.segment = next;
                c.x = X(p, next);
            } else {
                const int previous = (c.segment + m - 1) % m;
                if (Z(p, c.segment) > height + kEps || !(Rise(p, previous) < 0.0))
                    break;
                c.segment = previous;
                c.x = X(p, previous + 1);
            }
        }
    }
}

// Walks the intersection up to the height along the segments in its direction of travel.
// Returns the height it reaches: the height asked, or lower where it meets the edge of the
// cell (the slice must end there, because the intersection goes on at the other edge).
double Sweep::Reach(const Cut& c, double height, int& segment, double& x) const
{
    const Profile& p = m_profiles[size_t(c.profile)];
    const int m = p.segments;
    int k = c.segment;
    if (c.dir > 0) {
        for (int guard = 0; Z(p, k + 1) < height - kEps; ++guard) {
            if (k + 1 == m || guard >= m || !(Rise(p, k + 1) > 0.0)) {
                segment = k;
                x = X(p, k + 1);
                return Z(p, k + 1);
            }
            ++k;
        }
    } else {
        for (int guard = 0; Z(p, k) < height - kEps; ++guard) {
            if (k == 0 || guard >= m || !(Rise(p, k - 1) < 0.0)) {
                segment = k;
                x = X(p, k);
                return Z(p, k);
            }
            --k;
        }
    }
    const double rise = Rise(p, k);
    const double t = rise != 0.0 ? std::clamp((height - Z(p, k)) / rise, 0.0, 1.0) : 0.0;
    segment = k;
    x = X(p, k) + t * (X(p, k + 1) - X(p, k));
    return height;
}

// Every intersection at the height, or at the lower height where the first of them meets the
// cell edge. Returns the height used.
double Sweep::Trial(double height)
{
    const size_t n = m_cuts.size();
    m_trialSegments.resize(n);
    m_trialX.resize(n);
    double reached = height;
    for (size_t j = 0; j < n; ++j)
        reached = std::min(reached, Reach(m_cuts[j], height, m_trialSegments[j], m_trialX[j]));
    if (reached < height) {
        for (size_t j = 0; j < n; ++j)
            Reach(m_cuts[j], reached, m_trialSegments[j], m_trialX[j]);
    }
    return reached;
}

// The medium of a layer that meets no profile: the one above the highest interface below it.
int Sweep::MediumAbove(double height) const
{
    int medium = 0;
    for (size_t i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i].used && m_profiles[i].zMax <= height + kEps)
            medium = int(i) + 1;
    return medium;
}

// The medium at the left edge of the cell at the height.
int Sweep::MediumAtEdge(double height) const
{
    int medium = 0;
    for (size_t i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i].used && Z(m_profiles[i], 0) < height)
            medium = int(i) + 1;
    return medium;
}

void Sweep::Partitions(SliceLayer& layer)
{
    struct Boundary {
        double middle;
        int left;   // medium left of the boundary
        int right;  // medium right of it
    };
    std::vector<Boundary> boundaries;
    boundaries.reserve(m_cuts.size());
    for (size_t j = 0; j < m_cuts.size(); ++j) {
        const Cut& c = m_cuts[j];
        // Left of a forward intersection the line runs above the profile, right of it below.
        const int above = c.profile + 1;
        const int below = m_profiles[size_t(c.profile)].below;
        boundaries.push_back({(c.x + m_trialX[j]) / 2.0, c.dir > 0 ? above : below,
                              c.dir > 0 ? below : above});
    }
    std::stable_sort(boundaries.begin(), boundaries.end(),
                     [](const Boundary& a, const Boundary& b) { return a.middle < b.middle; });

    // Boundaries that fall together (a spike, coinciding interfaces) are put in the order in
    // which each one's left medium is the medium right of the one before; the first follows
    // the medium at the left edge of the cell.
    int current = MediumAtEdge((layer.bottom + layer.top) / 2.0);
    for (size_t group = 0; group < boundaries.size();) {
        size_t end = group + 1;
        while (end < boundaries.size() && boundaries[end].middle == boundaries[group].middle)
            ++end;
        for (size_t i = group; i < end; ++i) {
            for (size_t j = i; j < end; ++j) {
                if (boundaries[j].left == current) {
                    std::swap(boundaries[i], boundaries[j]);
                    break;
                }
            }
            current = boundaries[i].right;
        }
        group = end;
    }

    // The partition right of the last boundary wraps round to the first one.
    std::vector<SlicePartition> all;
    all.reserve(boundaries.size() + 1);
    for (const Boundary& b : boundaries)
        all.push_back({b.left, std::clamp(b.middle / m_period, 0.0, 1.0)});
    all.push_back({boundaries.front().left, 1.0});

    // Partitions the file would show without width are left out.
    long long edge = 0;
    for (const SlicePartition& part : all) {
        const long long printed = Printed(part.rightEdge);
        if (printed <= edge)
            continue;
        layer.partitions.push_back(part);
        edge = printed;
    }
    layer.partitions.back().rightEdge = 1.0;
}

SlicingResult Sweep::Run()
{
    SlicingResult result;
    if (!Prepare(result))
        return result;

    double q = 0.0;
    if (!m_events.empty() && m_events.front().height < kEps)
        q = m_events.front().height;  // an interface at or below 0 starts the stack
    size_t next = 0;
    std::vector<SliceLayer> layers;
    for (;;) {
        Index();
        for (; next < m_events.size() && m_events[next].height <= q + kEps; ++next)
            Apply(m_events[next], next, result);
        m_cuts.erase(std::remove_if(m_cuts.begin(), m_cuts.end(), [](const Cut& c) { return !c.live; }),
                     m_cuts.end());
        Settle(q);
        if (q >= m_top - kEps)
            break;

        const double zNext = next < m_events.size() ? std::min(m_events[next].height, m_top) : m_top;
        SliceLayer layer;
        layer.bottom = q;
        if (m_cuts.empty()) {
            layer.top = zNext;
            layer.medium = MediumAbove(q);
        } else {
            std::stable_sort(m_cuts.begin(), m_cuts.end(),
                             [](const Cut& a, const Cut& b) { return a.x < b.x; });
            double top = Trial(m_step > 0.0 ? std::min(zNext, q + m_step) : zNext);
            if (std::abs(top - zNext) >= kEps) {
                // How far the intersections move sideways, in slicing criteria.
                double sum = 0.0;
                for (size_t j = 0; j < m_cuts.size(); ++j)
                    sum += (m_trialX[j] - m_cuts[j].x) * (m_trialX[j] - m_cuts[j].x);
                const double moved = std::sqrt(sum) / m_period / double(m_cuts.size());
                const double w = m_criterion > 0.0 ? moved / m_criterion
                                                   : (moved > 0.0 ? std::numeric_limits<double>::infinity() : 0.0);
                if (w < 1e-9)
                    top = Trial(zNext);
                else if (w < 1.0)
                    top = Trial(std::min(zNext, q + m_step / w));
            }
            layer.top = top;
            Partitions(layer);
            for (size_t j = 0; j < m_cuts.size(); ++j) {
                m_cuts[j].segment = m_trialSegments[j];
                m_cuts[j].x = m_trialX[j];
            }
        }
        if (!(layer.top > q)) {
            result.error = Failure(QStringLiteral("The slicing makes no progress at height %1 µm; "
                                                  "no sequence file was written.")
                                       .arg(platform::FormatFixed(q)));
            return result;
        }
        q = layer.top;
        layers.push_back(std::move(layer));
    }

    // A layer thinner than the file shows is merged into its neighbours: the file's heights
    // are its boundaries rounded to six decimals, so the thicknesses add up to the top.
    for (SliceLayer& layer : layers) {
        if (Printed(layer.top) == Printed(layer.bottom))
            continue;
        layer.bottom = double(Printed(layer.bottom)) / kPrinted;
        layer.top = double(Printed(layer.top)) / kPrinted;
        result.layers.push_back(std::move(layer));
    }
    if (result.layers.empty()) {
        result.error = Failure(QStringLiteral("The profiles enclose no height: there is nothing to slice."));
        return result;
    }
    result.ok = true;
    return result;
}

void Show(const std::vector<SliceMessage>& messages)
{
    // Messages of one caption go into one box, so that a flood cannot keep the user clicking.
    QStringList captions;
    for (const SliceMessage& m : messages)
        if (!captions.contains(m.caption))
            captions.push_back(m.caption);
    for (const QString& caption : captions) {
        QStringList lines;
        int count = 0;
        for (const SliceMessage& m : messages) {
            if (m.caption != caption)
                continue;
            if (++count <= kMaxShownWarnings)
                lines.push_back(m.text);
        }
        if (count > kMaxShownWarnings)
            lines.push_back(QStringLiteral("(%1 more)").arg(count - kMaxShownWarnings));
        const QString text = lines.join(QLatin1Char('\n'));
        if (caption.isEmpty())
            model::ShowError(text);
        else
            platform::ShowPlatformMessageBox(nullptr, text, caption, platform::MB_ICONERROR);
    }
}

}  // namespace

SlicingResult ComputeSlices(const ProfileSet& profiles, int nMax, double criterion)
{
    return Sweep(profiles, nMax, criterion).Run();
}

bool WriteSlices(const QString& sequenceFile, const std::vector<SliceLayer>& layers,
                 const std::vector<CRefractionData>& media)
{
    return model::WriteWholeFile(sequenceFile, [&](CTextFile& file) {
        // Each medium's block is written once and its bytes copied for every later partition:
        // here the medium's number alone tells the blocks apart, which is cheaper than the
        // file's own look-up by content over thousands of slices.
        std::vector<QByteArray> blocks(media.size());
        const auto writeMedium = [&](int medium) {
            QByteArray& block = blocks.at(size_t(medium));
            if (!block.isEmpty())
                return file.AppendLines(block);
            const CTextFile::EndMark end = file.End();
            if (!media[size_t(medium)].WriteBlock(&file))
                return false;
            block = file.AppendedSince(end);
            return true;
        };
        const QString header = QStringLiteral("1D_Stack_Sequence");
        int count = int(layers.size());
        bool ok = file.AppendValue(valString, &header) && file.AppendValue(valInt, &count);
        for (const SliceLayer& layer : layers) {
            if (!ok)
                break;
            const bool sliced = !layer.partitions.empty();
            // The thin-film and RCWA discrete identifiers of 1D files.
            int id = sliced ? 4 : 1;
            ok = file.AppendValue(valInt, &id, "mode");
            if (sliced) {
                int parts = int(layer.partitions.size());
                ok = ok && file.AppendValue(valInt, &parts, "number of partitions");
                for (const SlicePartition& part : layer.partitions) {
                    double edge = part.rightEdge;
                    ok = ok && writeMedium(part.medium) && file.AppendValue(valDouble, &edge);
                }
            } else {
                ok = ok && writeMedium(layer.medium);
            }
            double height = double(Printed(layer.top) - Printed(layer.bottom)) / kPrinted;
            ok = ok && file.AppendValue(valDouble, &height, "height");
        }
        return ok;
    });
}

SlicingResult SliceProfiles(int profileCount, const std::vector<int>& counts,
                            const std::vector<double>& x, const std::vector<double>& z, int nMax,
                            float criterion, const QString& sequenceFile,
                            const std::vector<CRefractionData>& media)
{
    SlicingResult result;
    if (profileCount < 1 || counts.size() != size_t(profileCount) ||
        media.size() != size_t(profileCount) + 1) {
        result.error = Failure(QStringLiteral("There is no profile to slice."));
    } else {
        result = ComputeSlices(ProfileSet{counts, x, z}, nMax, double(criterion));
    }
    Show(result.warnings);
    if (!result.ok) {
        Show({result.error});
        return result;
    }
    result.ok = WriteSlices(sequenceFile, result.layers, media);
    return result;
}
