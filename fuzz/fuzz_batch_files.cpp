// Arbitrary bytes as a batch file (each line a job) or as a job file; the first byte picks
// which.
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "board/runs/BatchRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath("_batch.txt");
    if (!fuzz::WriteAfterPick(path, data, size))
        return 0;
    if (data[0] & 1) {
        board::ReadJobFile(path);
        return 0;
    }
    QStringList lines;
    if (!board::ReadBatchFile(path, &lines))
        return 0;
    for (const QString& line : lines) {
        board::BatchLine job;
        if (board::ParseBatchLine(line, &job))
            board::OutputHeader(1, job, path);
    }
    return 0;
}
