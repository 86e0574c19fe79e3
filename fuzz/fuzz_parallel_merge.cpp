// Arbitrary bytes as the parts a parallel run leaves: the first byte gives the number of
// steps (1 to 4) and whether they are appended to the result file; the rest, cut at each byte 0x1E, gives the result parts of the steps and
// then their energy-error parts (a part beyond the pieces is missing).
#include <QDir>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "board/runs/ParallelRun.h"
#include "board/runs/SolverPrograms.h"
#include "board/window/RunUi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString dir = [] {
        const QString d = fuzz::ScratchPath("_merge");
        QDir().mkpath(d);
        return d;
    }();
    static const QString result = dir + QStringLiteral("/result");
    if (size < 1)
        return 0;
    const int steps = 1 + (data[0] & 3);
    const QList<QByteArray> pieces =
        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split('\x1e');
    for (int k = 1; k <= steps; ++k) {
        const QString parts[2] = {board::ResultPartName(result, k),
                                  board::EnergyErrorPartName(dir, k)};
        for (int kind = 0; kind < 2; ++kind) {
            const int at = kind * steps + k - 1;
            QFile::remove(parts[kind]);
            if (at < pieces.size()) {
                const QByteArray& piece = pieces[at];
                fuzz::WriteScratch(parts[kind], reinterpret_cast<const uint8_t*>(piece.constData()),
                                   size_t(piece.size()));
            }
        }
    }
    board::QuietRunUi ui;
    board::MergeParallelParts(result, dir, steps, (data[0] & 4) != 0, ui);
    return 0;
}
