#pragma once
// Whole files in and out for the tests: written as given, read back as bytes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace support {

// The bytes of the file; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file by the bytes; a file that cannot be opened fails the test.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

}  // namespace support
