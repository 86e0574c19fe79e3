#include "views/MatrixFile.h"

#include "model/TextFile.h"

MatrixColumn ReadMatrixColumn(const QString& path)
{
    MatrixColumn result;
    CTextFile file(path, CTextFile::modeRead);
    const long long lineCount = file.GetLineCount();
    result.opened = lineCount > 0;
    if (!result.opened)
        return result;

    int a = 0;
    int b = 0;
    const bool haveA = file.ReadValue(0, valInt, &a);
    const bool haveB = file.ReadValue(1, valInt, &b);
    result.haveOrders = haveA && haveB;
    result.lowestOrder = a;
    result.highestOrder = b;
    // Orders are whatever the file says; the size is taken in 64 bits so that no pair of
    // ints overflows it.
    const long long n = static_cast<long long>(b) - static_cast<long long>(a) + 1;
    result.size = n;
    if (n <= 0)
        return result;

    // Column b of row k lies on line b + 7 + k * n. Lines before the file's start cannot
    // hold a value; skip straight to the first row whose line is not negative, and stop at
    // the first line past the end (the lines only grow with k).
    const long long first = static_cast<long long>(b) + 7;
    long long k = 0;
    if (first < 0)
        k = (-first + n - 1) / n;
    for (; k < n; ++k) {
        const long long line = first + k * n;
        if (line >= lineCount)
            break;
        float v[2] = {0.0f, 0.0f};
        if (file.ReadValue(static_cast<int>(line), valComplex, v))
            result.values.push_back({static_cast<int>(line), {v[0], v[1]}});
    }
    return result;
}
