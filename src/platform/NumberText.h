#pragma once
// The one way numbers become text and text becomes numbers, for every dialog field, the
// settings store and the files. Always the "C" format (a point, no group separators),
// whatever the desktop's locale; only finite numbers are ever taken.

#include <QByteArray>
#include <QString>

namespace platform {

// Every "%f"-style number of the program, on screen and in files, is formatted here, with the
// C library's rounding.

// "%*.*f" appended to bytes: fixed notation right-aligned in at least width characters.
void AppendFixed(QByteArray& out, double value, int decimals = 6, int width = 0);

// "%.*f": fixed notation with the given number of decimals ("%f" is six).
QString FormatFixed(double value, int decimals = 6);

// "%*.*f": fixed notation right-aligned in at least width characters ("%6.4f").
QString FormatFixed(double value, int width, int decimals);

// "%.*g": the shortest of fixed and exponent notation with at most `significant` digits
// ("%.15g" shows a double as typed, "%.6g" a float).
QString FormatGeneral(double value, int significant);

// Reads a number the way "%lf" does: leading blanks, then the longest number at the start
// (the rest of the text is ignored); false when there is none or it is not finite, and the
// value is left as it was.
bool ScanDouble(const QString& text, double* value);

// Reads the whole text as one number, as a dialog field is read: blanks around it and a
// leading "+" are allowed, anything else after the number is not. False (value unchanged)
// for an empty text, trailing characters, a comma for the point, or a number that is not
// finite.
bool ParseWholeDouble(const QString& text, double* value);

// The same for an integer in the range of int ("1.0" and "1e3" are refused).
bool ParseWholeInt(const QString& text, int* value);

// An integer between min and max (both included); false (value unchanged) when the text is
// not an integer or lies outside.
bool ParseWholeInt(const QString& text, int* value, int min, int max);

}  // namespace platform
