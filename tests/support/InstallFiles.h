#pragma once
// Files of a prepared installation that the tests and the benchmarks write alike. Plain Qt,
// no test framework, so that a benchmark can include it too.

#include <QByteArray>

#include "board/settings/BoardParams.h"

namespace support {

// The input file of a first start: orders -10 to 10, no angles, 0.4 µm, both polarisations.
inline QByteArray InputFileBytes()
{
    return "-10                  // iomin: minimum Rayleigh order\n"
           "10                   // iomax: maximum Rayleigh order\n"
           "0.000000             // theta_i: incidence angle\n"
           "0.000000             // phi_i: azimuth angle\n"
           "0.400000             // lambda: wavelength in vacuum\n"
           ".t.                  // pol_te: TE-calculation\n"
           ".t.                  // pol_tm: TM-calculation\n"
           "0.000000             // speed 2d\n";
}

// "talven.ctr" naming the input, stack and output-control files of the parameters.
inline QByteArray CtrFileBytes(const CBoardParams& p)
{
    return "'" + p.m_pathInputFile.toUtf8() + "'\n'" + p.m_pathGitterFile.toUtf8() + "'\n'" +
           p.m_pathOutCtrFile.toUtf8() + "'\n";
}

}  // namespace support
