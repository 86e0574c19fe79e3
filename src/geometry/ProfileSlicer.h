#pragma once
// The profile slicer: cuts the interface profiles of a multilayer file into horizontal layers
// that a 1D solver can run, and writes them as a sequence file. Each layer is homogeneous or
// an RCWA slice cut into partitions of different media. Layer boundaries lie at the heights of
// the profiles' extrema and flat stretches; in between a slice is 1/NMax of the tallest
// profile's height thick, thicker where the interfaces move sideways by less than the slicing
// criterion, and thinner only where an extremum or the edge of the cell comes first.
//
// Profiles are periodic polylines z(x), the lowest first; profile i has medium i below it and
// medium i+1 above it. The sweep follows where a horizontal line meets each profile: an
// intersection that rises with the point index runs "forward", one that rises against it
// "backward", and it walks from segment to segment as the line rises, so the work grows with
// the points walked and the intersections sorted, never with a fixed capacity.

#include <QString>
#include <vector>

#include "model/RefractionData.h"

// The profiles as the slicer takes them: counts[i] points of profile i, their x relative to
// the grating period (0 to 1) and their heights in µm, profile after profile.
struct ProfileSet {
    std::vector<int> counts;
    std::vector<double> x;
    std::vector<double> z;
};

struct SlicePartition {
    int medium = 0;          // index into the media (0 .. number of profiles)
    double rightEdge = 0.0;  // relative to the period; the last partition ends at 1
};

struct SliceLayer {
    double bottom = 0.0;  // µm
    double top = 0.0;
    int medium = 0;       // a homogeneous layer's medium
    std::vector<SlicePartition> partitions;  // empty for a homogeneous layer
};

// A message for the user: shown under "Slicing Error" (or "Profile Error"), or under the
// string-table caption "Error".
struct SliceMessage {
    QString text;
    QString caption;  // empty: the program's "Error" caption
};

struct SlicingResult {
    bool ok = false;
    SliceMessage error;                  // why nothing was (or can be) written, when !ok
    std::vector<SliceMessage> warnings;  // told while the work went on
    std::vector<SliceLayer> layers;      // from the bottom up
};

// The slices of the profiles, without writing or showing anything. Layers whose thickness
// the sequence file cannot show (below its 1e-6 µm resolution) are merged into their
// neighbours, and so are partitions narrower than the file shows.
SlicingResult ComputeSlices(const ProfileSet& profiles, int nMax, double criterion);

// Writes the layers as a sequence file with the given media (one more than profiles), whole
// or not at all. False after the failure was reported.
bool WriteSlices(const QString& sequenceFile, const std::vector<SliceLayer>& layers,
                 const std::vector<CRefractionData>& media);

// Slices the profiles and writes the sequence file; every warning and failure is shown to the
// user. ok says whether the file was written.
SlicingResult SliceProfiles(int profileCount, const std::vector<int>& counts,
                            const std::vector<double>& x, const std::vector<double>& z, int nMax,
                            float criterion, const QString& sequenceFile,
                            const std::vector<CRefractionData>& media);
