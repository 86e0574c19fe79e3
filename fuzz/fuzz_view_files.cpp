// Arbitrary bytes as the files the views read: the first byte picks a diffraction-matrix file
// (near-field view), a slicing program's output or a sequence file (stack cross-section).
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "model/LayerData.h"
#include "views/MatrixFile.h"
#include "views/StackCrossSection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath(".view");
    if (!fuzz::WriteAfterPick(path, data, size))
        return 0;
    const int kind = data[0] % 3;
    if (kind == 0) {
        ReadMatrixColumn(path);
        return 0;
    }
    CLayerData layer;
    layer.m_iType = kind == 1 ? CLayerData::ltSlicingPolygon : CLayerData::ltSequence;
    layer.m_pathSequenceFile = path;
    layer.m_arrAreas.resize(2);
    layer.m_arrAreas[1].m_pathIndexFile = path;
    CrossSectionStack stack;
    stack.layers = {&layer};
    BuildCrossSection(stack);
    return 0;
}
