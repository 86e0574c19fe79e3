#pragma once
// The first bytes of a file named by the bytes the system takes as its name, in one open: a
// check that looks at the head of many files (a stack naming a file per layer) costs about
// what finding each file costs, and a pipe or device in a file's place is never read.

#include <QByteArray>

#include "platform/SafeFile.h"

namespace platform {

// What stands at the name; for a regular file that can be opened, head receives its first
// bytes (at most n). A file that cannot be opened counts as no regular file.
FileKind ReadNativeFileHead(const QByteArray& native, qsizetype n, QByteArray* head);

}  // namespace platform
