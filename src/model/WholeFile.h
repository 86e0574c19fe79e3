#pragma once
// Writing a file that is built whole: the stack editor's files and the profile slicer's
// sequence files share it, so that a half-built file never replaces a good one.

#include <QString>
#include <functional>

class CTextFile;

namespace model {

// Builds a whole file in memory and replaces the file only when every line was built and
// written; otherwise the old file stays (a new one is not left behind) and the failure is
// reported.
bool WriteWholeFile(const QString& path, const std::function<bool(CTextFile&)>& build);

}  // namespace model
