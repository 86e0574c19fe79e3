/*
 * Moves a medium record into the editor's flat values and back, decides which dialog controls each
 * input type shows, and turns an n&k table into the plot's two curves and its x range. The dialog
 * fills its values with ValuesFromRecord when it opens and writes them back with StoreValues only
 * on accept; StoreValues writes back every field except reserved.
 */
#include "stack/refrindex/RefrIndexValues.h"

#include <algorithm>
#include <initializer_list>

#include "model/NkFile.h"
#include "model/RefractionData.h"

namespace stack {

void RefrIndexValues::GetCoefs(float* coef) const
{
    const float v[6] = {coef1, coef2, coef3, coef4, coef5, coef6};
    std::copy(v, v + 6, coef);
}

void RefrIndexValues::SetCoefs(const float* coef)
{
    coef1 = coef[0];
    coef2 = coef[1];
    coef3 = coef[2];
    coef4 = coef[3];
    coef5 = coef[4];
    coef6 = coef[5];
}

RefrIndexValues ValuesFromRecord(const CRefractionData& record)
{
    RefrIndexValues v;
    v.type = record.m_iType;
    v.reserved = record.m_iReserved;
    v.n = record.m_flN;
    v.k = record.m_flK;
    v.file = record.m_pathIndexFile;
    v.SetCoefs(record.m_flCoef);
    v.materialId = record.m_strMaterialID;
    v.dataSet = record.m_strDataSet;
    return v;
}

void StoreValues(const RefrIndexValues& values, CRefractionData& record)
{
    record.m_iType = values.type;
    record.m_flN = values.n;
    record.m_flK = values.k;
    record.m_pathIndexFile = values.file;
    values.GetCoefs(record.m_flCoef);
    record.m_strMaterialID = values.materialId;
    record.m_strDataSet = values.dataSet;
}

bool ShowsControl(int type, bool fileNamed, const QString& control)
{
    // Coefficient controls are decided first: edit and label i show when i is below the formula's
    // count. Example: 3 coefficients show indices 0 to 2.
    for (int i = 0; i < 6; ++i) {
        if (control == QLatin1String(kCoefEdits[i]) || control == QLatin1String(kCoefLabels[i]))
            return i < CRefractionData::CoefficientCount(type);
    }
    const auto among = [&control](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(),
                           [&control](const char* name) { return control == QLatin1String(name); });
    };
    if (among({"realPartLabel", "realPartEdit", "imaginaryPartLabel", "imaginaryPartEdit"}))
        return type == CRefractionData::riDirect;
    if (among({"fileLocationLabel", "fileLocationEdit", "selectNkFileButton", "plotArea"}))
        return type == CRefractionData::riFile;
    if (among({"notePadButton"}))
        return type == CRefractionData::riFile && fileNamed;
    if (among({"selectDataSetGroup"}))
        return CRefractionData::CoefficientCount(type) > 0;
    // Any control not named above, such as the type selector, shows for every type.
    return true;
}

NkCurves MakeNkCurves(const NkTable& table, bool deltaBeta)
{
    NkCurves c;
    const size_t n = table.rows.size();
    // The n curve's n x/y pairs come first, then the k curve's n pairs: 4n floats, with both point
    // counts set to n. Example: 3 rows give 12 floats.
    c.data.reserve(4 * n);
    for (const NkRow& r : table.rows)
        c.data.insert(c.data.end(), {r.wavelength, deltaBeta ? 1.0f - r.n : r.n});
    for (const NkRow& r : table.rows)
        c.data.insert(c.data.end(), {r.wavelength, r.k});
    c.points[0] = c.points[1] = static_cast<unsigned>(n);
    return c;
}

void NkRange(const NkTable& table, float* xmin, float* xmax)
{
    // An empty table gives the range 0 to 0.
    if (table.rows.empty()) {
        *xmin = *xmax = 0.0f;
        return;
    }
    // Minimum and maximum are taken by wavelength, so the rows need not be sorted.
    const auto [lo, hi] = std::minmax_element(
        table.rows.begin(), table.rows.end(),
        [](const NkRow& a, const NkRow& b) { return a.wavelength < b.wavelength; });
    *xmin = lo->wavelength;
    *xmax = hi->wavelength;
}

}  // namespace stack
