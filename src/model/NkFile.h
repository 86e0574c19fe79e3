#pragma once
// n&k files (".nk"): the refractive index of a material tabulated over the wavelength. Line 0
// is a free header; when it begins with "color:" the rest of it names the material in the
// colour table. Line 1 holds the number of rows N, lines 2 to N + 1 one row each: wavelength
// in nm, n and k. Lines after the table are not part of it.
//
// The index editor plots the table, the diffraction-angle report interpolates it and the
// cross-section takes the material from the header: all of them read the file here.

#include <QString>
#include <vector>

struct NkRow {
    float wavelength = 0;   // nm
    float n = 0;
    float k = 0;
};

struct NkTable {
    QString header;               // line 0 as stored
    std::vector<NkRow> rows;      // only with NkRead::Table
};

enum class NkRead {
    Header,   // line 0 only: the table is neither read nor checked
    Table,    // line 0 and the whole table
};

// Reads the file. False when it cannot be opened (the text file's own message) or, for the
// table, when the count is not a whole number from 1 to the rows that follow or a row does not
// hold three numbers: then a message under "Error" names the file and the line (counted from
// 1), unless error is given, which receives the text instead. A count never sizes memory
// before its rows have been read.
bool ReadNkFile(const QString& path, NkRead what, NkTable* table, QString* error = nullptr);

// The material a header names: the text after a leading "color:" (case-sensitive), unchanged;
// empty when the header does not begin so.
QString NkMaterialId(const QString& header);
