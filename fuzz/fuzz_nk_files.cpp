// Arbitrary bytes as the files of the refractive-index editor: the first byte picks an n&k
// file (its header alone or its table, whose rows are then plotted) or the data-set file of
// one of the eight dispersion formulas (every listed set read, one saved and one deleted).
#include <QDir>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "model/NkFile.h"
#include "stack/refrindex/DataSetFile.h"
#include "stack/refrindex/RefrIndexValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] % 10;
    if (kind < 2) {
        static const QString path = fuzz::ScratchPath(".nk");
        if (!fuzz::WriteScratch(path, data + 1, size - 1))
            return 0;
        NkTable table;
        if (ReadNkFile(path, kind == 0 ? NkRead::Header : NkRead::Table, &table)) {
            NkMaterialId(table.header);
            const stack::NkCurves curves = stack::MakeNkCurves(table, true);
            float xmin = 0, xmax = 0;
            stack::NkRange(table, &xmin, &xmax);
            if (curves.data.size() != 4 * table.rows.size())
                __builtin_trap();
        }
        return 0;
    }
    // Data-set files are found by their formula's name in the folder.
    static const QString folder = fuzz::ScratchPath("_nkdata");
    QDir().mkpath(folder);
    const int type = kind;   // 2 to 9
    const QString path = QDir(folder).filePath(stack::DataSetFileName(type));
    if (!fuzz::WriteScratch(path, data + 1, size - 1))
        return 0;
    stack::CDataSetFile sets(folder, type);
    float coef[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < sets.Names().size(); ++i)
        sets.Read(i, coef);
    const float fresh[6] = {1.5f, 0.25f, 0.125f, 1, 2, 3};
    const int at = sets.Save(QStringLiteral("fuzz"), fresh, nullptr);
    if (at >= 0 && sets.Names().value(at).compare(QStringLiteral("fuzz"), Qt::CaseInsensitive) != 0)
        __builtin_trap();
    sets.Delete(0, nullptr);
    return 0;
}
