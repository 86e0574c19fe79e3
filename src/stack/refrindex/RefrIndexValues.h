#pragma once
// What the refractive-index editor edits and shows, without its window: the values of a
// record, which controls each input type shows, and the n&k plot's curves.

#include <QString>
#include <vector>

#include "platform/WinColor.h"

class CRefractionData;
struct NkTable;

namespace stack {

// What the editor needs of the board: the colour table, the folder of the data-set files and
// the installation folder (where the user guide lies).
struct RefrIndexSetup {
    QString colorTable;
    QString nkDataDir;
    QString installDir;
};

// The editor's own copy of a record's values, and the plot settings.
struct RefrIndexValues {
    int type = 0;            // input type 0 to 9
    int reserved = 0;        // carried unchanged
    float n = 1.0f;
    float k = 0.0f;
    QString file;            // n&k file
    float coef1 = 0, coef2 = 0, coef3 = 0, coef4 = 0, coef5 = 0, coef6 = 0;  // n1 to n6
    QString materialId;
    QString dataSet;
    float xmin = 0.0f;       // x range of the n&k plot
    float xmax = 1000.0f;
    bool deltaBeta = false;  // "n/1-n": the plot shows 1 - n

    // The coefficients n1 to n6 as an array and back.
    void GetCoefs(float* coef) const;
    void SetCoefs(const float* coef);
};

RefrIndexValues ValuesFromRecord(const CRefractionData& record);
// Writes what the editor changes into the record: type, n, k, file, coefficients, material
// and data-set name. The other fields (areas' positions, patch rectangles) stay.
void StoreValues(const RefrIndexValues& values, CRefractionData& record);

// The controls that depend on the input type, by object name: the direct n and k, the n&k
// file with its picker, NotePad and plot, and the data-set group.
constexpr const char* kTypeControls[] = {
    "realPartLabel",     "realPartEdit",       "imaginaryPartLabel", "imaginaryPartEdit",
    "fileLocationLabel", "fileLocationEdit",   "selectNkFileButton", "notePadButton",
    "plotArea",          "selectDataSetGroup",
};
// Edits n1 to n6 and their labels, by object name.
constexpr const char* kCoefEdits[6] = {"n1Edit", "n2Edit", "n3Edit", "n4Edit", "n5Edit", "n6Edit"};
constexpr const char* kCoefLabels[6] = {"n1Label", "n2Label", "n3Label",
                                        "n4Label", "n5Label", "n6Label"};

// Whether the control (one of the object names above) is shown for the input type;
// fileNamed: the n&k file name is not empty. Controls that are not listed here are always
// shown.
bool ShowsControl(int type, bool fileNamed, const QString& control);

// The two curves of the n&k plot as (x, y) pairs: n (or 1 - n) and k over the wavelength.
struct NkCurves {
    std::vector<float> data;     // curve 1's pairs, then curve 2's
    unsigned points[2] = {0, 0};
};
NkCurves MakeNkCurves(const NkTable& table, bool deltaBeta);

// The smallest and largest wavelength of the table (both 0 for an empty one).
void NkRange(const NkTable& table, float* xmin, float* xmax);

// Curve colours: n red, k green.
constexpr platform::COLORREF kNkColors[2] = {0x0000FF, 0x00FF00};

}  // namespace stack
