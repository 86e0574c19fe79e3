#pragma once
// Diffraction-matrix files as the solvers write them: the lowest and highest order, three
// floats and two complex values, then the n x n matrix (n = highest - lowest + 1), one
// complex value per line, row after row. The near-field view takes the column of order 0.

#include <QString>
#include <complex>
#include <vector>

struct MatrixColumnValue {
    int line;                    // line of the file (from 0) the value was read from
    std::complex<float> value;
};

struct MatrixColumn {
    bool opened = false;         // the file could be read (else the text file has said why)
    bool haveOrders = false;     // lines 0 and 1 held the two orders
    int lowestOrder = 0;
    int highestOrder = 0;
    long long size = 0;          // n, the matrix's rows and columns (0 or less: no matrix)
    // The values of column b (b = highest order) that the file holds, in row order. A line
    // that is missing or holds no complex value is left out, so this never grows beyond
    // the lines that are there, whatever the orders claim.
    std::vector<MatrixColumnValue> values;
};

// Reads the file as a control text file (a file that cannot be opened shows the text file's
// own message). Never throws or crashes on junk: orders of any size only bound the loop.
MatrixColumn ReadMatrixColumn(const QString& path);
