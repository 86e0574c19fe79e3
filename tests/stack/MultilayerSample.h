#pragma once
// A multilayer file for the tests of its reader, the slicer and the slicing page.

namespace support {

// Two profiles: a triangle over a Cauchy medium and a flat-topped one over a direct medium
// without identifier; air above. Written from the format's line table.
inline const char* const kTwoProfiles =
    "'TMF File'\n"
    "2                    // number of profiles\n"
    "3                    // 'SiO2'   *Cauchy*\n"
    "1.450000             // n1\n"
    "0.003000             // n2\n"
    "0.000000             // n3\n"
    "3\n"
    "0.000000 0.000000\n"
    "1.000000 0.500000\n"
    "2.000000 0.000000\n"
    "0                    // ''   *Direct Input*\n"
    "(2.000000,0.100000)  // Refraction Index\n"
    "4\n"
    "0.000000 0.800000\n"
    "0.500000 1.000000\n"
    "1.500000 1.000000\n"
    "2.000000 0.800000\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n";

}  // namespace support
