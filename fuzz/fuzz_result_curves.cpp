// Arbitrary bytes as a result file read for the plots.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QByteArray>

#include "views/ResultCurves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     qsizetype(size));
    std::vector<float> xy;
    ParseResultCurve(bytes, xy);
    return 0;
}
