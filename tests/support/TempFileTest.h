#pragma once
// A test fixture with a temporary folder of its own. Its files are written and read whole;
// a call that names no file uses the fixture's default name.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace support {

class TempFileTest : public ::testing::Test {
protected:
    explicit TempFileTest(const char* defaultName) : m_defaultName(defaultName) {}

    QString path(const char* name = nullptr) const
    {
        return m_dir.filePath(QString::fromLatin1(name ? name : m_defaultName));
    }
    // The bytes of the file, or "<missing>" when it cannot be read.
    std::string contents(const char* name = nullptr) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
    }
    void write(const QByteArray& bytes, const char* name = nullptr) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;

private:
    const char* m_defaultName;
};

}  // namespace support
