#pragma once
// The two small control files the board writes for every run: the main control file
// "talven.ctr" (which names the input, stack or project, and output-control files) and the
// input file (orders, angles, wavelength, polarisations, speed).

#include <QString>
#include <QStringList>

#include "board/settings/BoardParams.h"

class CTextFile;

namespace board {

// The three lines of "talven.ctr": each path in single quotes.
QStringList MainControlLines(const CBoardParams& p);

// Writes "talven.ctr" anew with those three lines, replacing the old file at once; false (the
// old file untouched, nothing shown) when it could not be written.
bool WriteMainControlFile(const QString& path, const CBoardParams& p);

// Appends the eight values of the input file with their comments (wavelengths as the
// members hold them: callers convert nm to microns first). Stops at the first that fails.
bool AppendInputValues(CTextFile& file, const CBoardParams& p);

// The factor a wildcard value is multiplied by when "/d" is ticked: the grating period x of
// the stack file (the line after the header; after the Lalanne factor line while a run has
// inserted it). 1.0 when it cannot be read. The loop runner uses the same factor.
float WildcardFactor(const CTextFile& stack);

// The integer a wildcard value is written as: halves go away from zero.
int RoundWildcard(float value);

}  // namespace board
