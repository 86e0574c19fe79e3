#pragma once
// The first bytes of a file named by the bytes the system takes as its name: a check that looks
// at the head of many files (a stack naming a file per layer) opens each only once; a file seen
// before and unchanged since (same device, inode, size and modification time to the
// nanosecond) costs no more than finding it. A pipe or device in a file's place is never read.

#include <QByteArray>

#include "platform/SafeFile.h"

namespace platform {

// What stands at the name; for a regular file, begins tells whether its first bytes are
// prefix (false for a regular file that cannot be opened).
FileKind NativeFileBeginsWith(const QByteArray& native, QByteArrayView prefix, bool* begins);

}  // namespace platform
