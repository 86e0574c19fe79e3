// Arbitrary bytes as a multilayer file; whatever reads with closed profiles is sliced. The
// first byte picks the grating period (its value / 16, 0 included) and whether the slices are
// written out as a sequence file; the rest is the file.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "stack/files/MultilayerFile.h"
#include "geometry/ProfileSlicer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath(".tmf");
    static const QString out = fuzz::ScratchPath("_out.seq");
    if (size < 1 || !fuzz::WriteScratch(path, data + 1, size - 1))
        return 0;
    MultilayerData file;
    if (!CMultilayerFile::Read(path, file) || CMultilayerFile::FirstOpenProfile(file) >= 0)
        return 0;
    ProfileSet profiles;
    std::vector<CRefractionData> media;
    if (!CMultilayerFile::SlicerInput(file, (data[0] & 0x7F) / 16.0, profiles, media))
        return 0;
    const SlicingResult result = ComputeSlices(profiles, 100, 0.01);
    if (result.ok && (data[0] & 0x80))
        WriteSlices(out, result.layers, media);
    return 0;
}
