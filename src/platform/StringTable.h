#pragma once
// Texts of the program's string table (resources/strings.inc), asked for by number.

#include <QString>

namespace platform {

// The text with the given number; empty when the table has no such entry.
QString LoadString(unsigned id);

}  // namespace platform
