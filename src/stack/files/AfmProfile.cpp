#include "stack/files/AfmProfile.h"

#include <algorithm>

#include "model/TextFile.h"

namespace stack {

AfmProfile ReadAfmProfile(const QString& path)
{
    static const QString kCountError = QStringLiteral(
        "read error profile data file - first line has to provide the total number of sampling "
        "points");
    static const QString kPairError =
        QStringLiteral("read error profile data file - x, y pair expected");

    AfmProfile profile;
    CTextFile file(path, CTextFile::modeRead | CTextFile::typeText);
    int count = 0;
    if (!file.ReadValue(0, valInt, &count) || count < 2) {
        profile.error = kCountError;
        return profile;
    }
    profile.countRead = true;
    // The count never sizes anything before the lines are there: a count beyond them reads
    // what there is and reports the first missing line.
    const int available = file.GetLineCount() - 1;
    profile.points.reserve(static_cast<size_t>(std::min(count, std::max(available, 0))));
    for (int line = 1; line <= count; ++line) {
        float xz[2] = {0.0f, 0.0f};
        if (line > available || !file.ReadValue(line, valFloat2, xz)) {
            profile.error = kPairError;
            break;
        }
        profile.points.push_back({xz[0], xz[1]});
    }
    return profile;
}

}  // namespace stack
