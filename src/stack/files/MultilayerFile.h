#pragma once
// Multilayer files (".tmf"): interface profiles z(x) over one grating period, the lowest
// first, with the medium below each profile and the medium above the last one. The multi-layer
// slicing page draws the profiles and hands them to the profile slicer.
//
//   'TMF File'                 header
//   L                          number of profiles
//   per profile:  index block of the medium below it, P (its points), P lines "x z" in µm
//   index block of the medium above the last profile

#include <QString>
#include <vector>

#include "model/RefractionData.h"
#include "geometry/ProfileSlicer.h"

struct MultilayerProfile {
    CRefractionData medium;  // below the profile
    std::vector<float> x;    // µm, 0 to the grating period
    std::vector<float> z;    // µm
};

struct MultilayerData {
    std::vector<MultilayerProfile> profiles;  // lowest first
    CRefractionData top;                      // above the last profile
    bool nkMissing = false;  // a medium names an n&k file that does not exist
};

class CMultilayerFile {
public:
    // Reads the whole file. A wrong header and (when asked) a missing n&k file are reported
    // and reading goes on; a line that does not read, or a count that the lines after it
    // cannot hold, is reported naming the file and the line, and the result is false.
    static bool Read(const QString& path, MultilayerData& data, bool reportMissingNk = true);

    // The first profile whose last height differs from its first, or -1.
    static int FirstOpenProfile(const MultilayerData& data);

    // The slicer's input: x relative to the period, media without identifier named "#1",
    // "#2", ... after their profile (the top medium keeps its own). False after a message when
    // the period is not above 0.
    static bool SlicerInput(const MultilayerData& data, double period, ProfileSet& profiles,
                            std::vector<CRefractionData>& media);
};
