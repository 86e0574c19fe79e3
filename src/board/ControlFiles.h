#pragma once
// The two small control files the board writes for every run: the main control file
// "talven.ctr" (which names the input, stack or project, and output-control files) and the
// input file (orders, angles, wavelength, polarisations, speed).

#include <QString>
#include <QStringList>

#include "board/BoardParams.h"

namespace board {

// A value with its comment, laid out as the control files want it: the value padded to
// 20 characters, then " // " and the comment.
QString CommentedLine(const QString& value, const QString& comment);

// The three lines of "talven.ctr": each path in single quotes.
QStringList MainControlLines(const CBoardParams& p);

// The eight lines of the input file (wavelengths as the members hold them: callers convert
// nm to microns first).
QStringList InputFileLines(const CBoardParams& p);

// The integer a wildcard value is written as: halves go away from zero.
int RoundWildcard(float value);

// Writes lines (each followed by LF) to a file through a temporary file renamed over it.
// On failure shows "Write Error" with the path and returns false; the old file stays.
bool WriteLinesFile(const QString& path, const QStringList& lines, bool report = true);

// Makes sure a file can be created (an existing one is emptied).
bool CreateEmptyFile(const QString& path);

}  // namespace board
