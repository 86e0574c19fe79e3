#pragma once
// Raster-fill files (".f2d"): the unit cell of a Fill 2D layer as a square raster of material
// numbers. The solver reads the whole file; the program reads it only to draw the raster.
//
//   K                      number of material entries
//   <integer>              K entries of two lines each (an integer, usually with a comment,
//   <float> <float>        and two floats), skipped by this reader
//   M R                    the raster has 2^M x 2^M cells; R runs follow
//   <count> <value>        R runs: count cells of material `value`, row by row from the
//                          bottom of the cell, left to right, continuing into the next rows
//
// Line numbers count the non-empty lines; a value may be followed by a "//" comment.

#include <QString>
#include <vector>

#include "platform/WinColor.h"

// 2^M must fit a 32-bit integer.
constexpr int kMaxFill2DExponent = 30;

// One rectangle of a run in cell fractions (x from 0 to 1, y upwards), with the run's value.
struct Fill2DItem {
    float x1, y1, x2, y2;
    int value;
};

struct Fill2DPicture {
    int exponent = -1;            // M; -1 until a raster line was read
    long long runsAnnounced = 0;  // R
    long long runsRead = 0;
    std::vector<Fill2DItem> items;  // in the order of the runs
    // Empty when the whole file read; otherwise what is wrong, naming the file and the line.
    // The items read before the fault stay.
    QString problem;
};

// Reads the file into picture. False when the file could not be opened (its message has been
// shown); a file whose contents stop early reads with a problem and shows no message. An
// empty path reads as an empty picture without a problem.
bool ReadFill2DFile(const QString& path, Fill2DPicture& picture);

// The colour of a material value: the page palette for 0 to 15, a neutral grey for anything
// else (the palette has no entry there, and grey is none of its colours).
platform::COLORREF Fill2DColor(int value);
constexpr platform::COLORREF kFill2DFallbackColor = 0x808080;
