#include "model/FileText.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/FieldExchange.h"

namespace model {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves undefined stand for themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const e = p + bytes.size();
    for (; e - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ULL)
            return false;
    }
    return std::all_of(p, e, [](char c) { return (c & 0x80) == 0; });
}

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Files are remembered by their absolute, cleaned path, so that "a/../s.tst" and the same
// file named from the current folder count as one.
QString FileKey(QStringView file)
{
    const QString path = file.toString();
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

// Files that hold a text, each with the tick the text was read at.
using FilesAndTicks = std::vector<std::pair<QString, std::uint64_t>>;

// The texts read in the code page during this run, by the file they were read from, each with
// the tick of the typing clock when it was read. Only such texts are ever held, so a run that
// meets none pays one flag test per text that is not ASCII. A text the user typed after it was
// read is no longer the file's: it is written as typed, in UTF-8, until it is read in the
// code page again.
struct CodePageTexts {
    using Texts = QHash<QString, std::uint64_t>;
    QMutex mutex;
    QHash<QString, Texts> byFile;
    std::atomic<bool> any{false};

    static bool StillTheFiles(const QString& text, std::uint64_t readAt)
    {
        return platform::TextTypedAt(text) <= readAt;
    }
    void Add(QStringView file, const QString& text)
    {
        if (file.isEmpty())
            return;
        const QString key = FileKey(file);
        const std::uint64_t now = platform::TextTypingClock();
        QMutexLocker lock(&mutex);
        byFile[key].insert(text, now);
        any.store(true, std::memory_order_release);
    }
    bool Holds(QStringView file, QStringView text)
    {
        if (!any.load(std::memory_order_acquire) || file.isEmpty())
            return false;
        const QString key = FileKey(file);
        const QString t = text.toString();
        std::uint64_t readAt = 0;
        {
            QMutexLocker lock(&mutex);
            const auto it = byFile.constFind(key);
            if (it == byFile.cend())
                return false;
            const auto found = it->constFind(t);
            if (found == it->cend())
                return false;
            readAt = *found;
        }
        return StillTheFiles(t, readAt);
    }
    // The files that hold the text, with the tick it was read at (a piece cut out of it is
    // theirs too, as old as the text).
    FilesAndTicks FilesHolding(const QString& text)
    {
        FilesAndTicks files;
        if (!any.load(std::memory_order_acquire))
            return files;
        {
            QMutexLocker lock(&mutex);
            for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
                const auto found = it->constFind(text);
                if (found != it->cend())
                    files.emplace_back(it.key(), *found);
            }
        }
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&text](const auto& f) { return !StillTheFiles(text, f.second); }),
                    files.end());
        return files;
    }
    void AddToFiles(const FilesAndTicks& files, const QString& piece)
    {
        QMutexLocker lock(&mutex);
        for (const auto& [key, readAt] : files) {
            std::uint64_t& at = byFile[key][piece];
            at = std::max(at, readAt);
        }
    }
};

CodePageTexts& ReadInCodePage()
{
    static CodePageTexts texts;
    return texts;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* d = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return text;
}

// The Windows-1252 bytes of a text read so; false for a character the code page has not
// (which no text read in it holds).
bool AppendWindows1252(QByteArray& out, QStringView text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char* d = out.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x100 && (c < 0x80 || c >= 0xA0 || kHigh[c - 0x80] == c)) {
            d[i] = static_cast<char>(c);
            continue;
        }
        const char16_t* const hit = std::find(std::begin(kHigh), std::end(kHigh), c);
        if (hit == std::end(kHigh)) {
            out.truncate(at);
            return false;
        }
        d[i] = static_cast<char>(0x80 + (hit - std::begin(kHigh)));
    }
    return true;
}

}  // namespace

bool CutToFileText(QByteArray& bytes, bool atStart, bool* byteOrderMark, QByteArray* afterEnd)
{
    const bool mark = atStart && QByteArrayView(bytes).startsWith(kByteOrderMark);
    if (byteOrderMark)
        *byteOrderMark = mark;
    const qsizetype ctrlZ = bytes.indexOf(kCtrlZ);
    if (afterEnd)
        *afterEnd = ctrlZ >= 0 ? bytes.mid(ctrlZ) : QByteArray();
    if (ctrlZ >= 0)
        bytes.truncate(ctrlZ);
    if (mark)
        bytes.remove(0, std::min(kByteOrderMark.size(), bytes.size()));
    return ctrlZ >= 0;
}

QString DecodeFileText(QByteArrayView bytes, QStringView file)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), bytes.size());
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text = DecodeWindows1252(bytes);
    ReadInCodePage().Add(file, text);
    return text;
}

void AppendFileText(QByteArray& out, QStringView text, QStringView file)
{
    if (!IsAscii(text) && ReadInCodePage().Holds(file, text) && AppendWindows1252(out, text))
        return;
    out.append(text.toUtf8());
}

QByteArray EncodeFileText(QStringView text, QStringView file)
{
    QByteArray out;
    AppendFileText(out, text, file);
    return out;
}

// One character per byte: a piece of a text read in the code page has the same piece of its
// bytes, and is written so too, into the file the text was read from.
QString FileTextPiece(const QString& text, qsizetype pos, qsizetype n)
{
    QString piece = text.mid(pos, n);
    if (!IsAscii(QStringView(piece))) {
        const FilesAndTicks files = ReadInCodePage().FilesHolding(text);
        if (!files.empty())
            ReadInCodePage().AddToFiles(files, piece);
    }
    return piece;
}

QString FileTextPiece(QString&& text, qsizetype pos, qsizetype n)
{
    const FilesAndTicks files =
        IsAscii(QStringView(text)) ? FilesAndTicks() : ReadInCodePage().FilesHolding(text);
    // As QString::mid counts.
    const qsizetype from = std::clamp<qsizetype>(pos, 0, text.size());
    const qsizetype size = n < 0 || n > text.size() - from ? text.size() - from : n;
    QString piece = std::move(text);
    piece.truncate(from + size);
    piece.remove(0, from);
    if (!files.empty() && !IsAscii(QStringView(piece)))
        ReadInCodePage().AddToFiles(files, piece);
    return piece;
}

}  // namespace model
