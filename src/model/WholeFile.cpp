#include "model/WholeFile.h"

#include <new>

#include "model/MessageBox.h"
#include "model/TextFile.h"

namespace model {

bool WriteWholeFile(const QString& path, const std::function<bool(CTextFile&)>& build)
{
    bool built = false;
    {
        CTextFile file(path, CTextFile::modeCreate | CTextFile::typeText);
        // A large stack or sequence goes out as it is formatted, not held whole first.
        file.WriteAsItGrows();
        try {
            built = build(file);
        } catch (const std::bad_alloc&) {
            built = false;
        }
        if (!built) {
            file.Discard();
        } else if (!file.Save()) {
            return false;  // the text file has reported it; the old file is whole
        }
    }
    if (!built) {
        // Nothing was written: an existing file keeps its contents, and a new one was never
        // made (the text file touches the disk only when it writes).
        ShowError(QStringLiteral("Write Error\n") + path);
    }
    return built;
}

}  // namespace model
