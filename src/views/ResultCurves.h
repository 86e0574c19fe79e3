#pragma once
// Reading the files of the control board's result list into curves for the result graph.

#include <QByteArray>
#include <QString>
#include <vector>

// The control board's result-file list as the result graph needs it. The board implements it
// over its list control; tests implement it over a plain list.
class CResultFileList {
public:
    virtual ~CResultFileList() = default;
    virtual int GetResultFileCount() const = 0;
    // Full path of the file at index (list order).
    virtual QString GetResultFile(int index) const = 0;
    // Drops the file at index: the item leaves the list, the file count drops by one and
    // the count text shows "%d File(s)" with the new count.
    virtual void RemoveResultFile(int index) = 0;
};

// One curve: the file it was read from and its points, x and y alternating.
struct ResultCurve {
    QString path;
    std::vector<float> xy;
    size_t PointCount() const { return xy.size() / 2; }
};

// Parses the bytes of one result file: "//" comment lines and blank lines are skipped, every
// other line must begin with two numbers (x, then y). Returns false for a line that does not,
// or for a number that is not finite. Every point of the file is kept.
bool ParseResultCurve(const QByteArray& bytes, std::vector<float>& xy);

// Reads every listed file in list order. A file that gives at least one point becomes a
// curve; a file that cannot be opened or read is reported and dropped from the list; a file
// without data lines gives no curve and stays listed.
std::vector<ResultCurve> ReadResultCurves(CResultFileList& list);
