#include "model/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "model/FileText.h"
#include "model/MessageBox.h"
#include "platform/SafeFile.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Number scanning with the rules of the C library's "%d" and "%f" conversions (leading white
// space skipped, optional sign, the longest number that fits), but always in the "C" format.
// Each returns the position after the number, or nullptr when none parses.

inline bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips white space and a "+" (from_chars takes only "-"); nullptr for "+-".
inline const char* SkipToNumber(const char* p, const char* end)
{
    while (p < end && IsScanSpace(*p))
        ++p;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-')
            return nullptr;
    }
    return p;
}

const char* ScanInt(const char* p, const char* end, int& out)
{
    p = SkipToNumber(p, end);
    if (!p)
        return nullptr;
    int v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc())
        return nullptr;
    out = v;
    return r.ptr;
}

// Non-finite numbers never stand in these files (the writer refuses them).
// The numbers the files hold are mostly "%f" texts: a sign, digits, a point, six digits.
// When the digits without the point fit the type's mantissa exactly and the decimals are few
// enough that their power of ten is exact too, one division of the two is the correctly
// rounded value, the same that from_chars gives (the exact fast path of decimal conversion);
// anything else (exponents, long mantissas) is left to from_chars. Null when not taken.
template <typename T>
const char* ScanPlainDecimal(const char* p, const char* end, T& out)
{
    constexpr std::uint64_t kMaxMantissa = sizeof(T) == 4 ? (std::uint64_t(1) << 24)
                                                          : (std::uint64_t(1) << 53);
    constexpr int kMaxDecimals = sizeof(T) == 4 ? 10 : 22;
    const bool negative = p < end && *p == '-';
    const char* q = negative ? p + 1 : p;
    std::uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; q < end; ++q) {
        const char c = *q;
        if (c >= '0' && c <= '9') {
            if (++digits > 18)
                return nullptr;
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0 || mantissa > kMaxMantissa || decimals > kMaxDecimals ||
        (q < end && (*q == 'e' || *q == 'E')))
        return nullptr;
    T scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;  // exact: 10^22 fits a double's mantissa, 10^10 a float's
    const T v = T(mantissa) / scale;
    out = negative ? -v : v;
    return q;
}

template <typename T>
const char* ScanReal(const char* p, const char* end, T& out)
{
    p = SkipToNumber(p, end);
    if (!p)
        return nullptr;
    if (const char* fast = ScanPlainDecimal(p, end, out))
        return fast;
    T v = 0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v))
        return nullptr;
    out = v;
    return r.ptr;
}

// "%d %d" / "%f %f ..." on a whole line: how many numbers parse one after the other.
int ScanInts(const char* p, const char* end, int* out, int max)
{
    int n = 0;
    while (n < max && (p = ScanInt(p, end, out[n])) != nullptr)
        ++n;
    return n;
}

int ScanFloats(const char* p, const char* end, float* out, int max)
{
    int n = 0;
    while (n < max && (p = ScanReal(p, end, out[n])) != nullptr)
        ++n;
    return n;
}

// "(%f,%f)"
bool ScanComplex(const char* p, const char* end, float* out)
{
    float re = 0, im = 0;
    if (p >= end || *p != '(')
        return false;
    p = ScanReal(p + 1, end, re);
    if (!p || p >= end || *p != ',')
        return false;
    if (!ScanReal(p + 1, end, im))
        return false;
    out[0] = re;
    out[1] = im;
    return true;
}

inline bool HasPoint(const char* b, const char* e)
{
    return std::memchr(b, '.', static_cast<size_t>(e - b)) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Formatting in the "C" format.

// The bytes right-aligned in width blanks. Grown and copied into rather than appended as a
// pointer and a length, or a count of blanks, which the library takes as general insertions:
// every number and comment of a file goes through here.
void AppendPadded(QByteArray& out, const char* bytes, qsizetype len, qsizetype width)
{
    const qsizetype pad = len < width ? width - len : 0;
    const qsizetype at = out.size();
    out.resize(at + pad + len);
    char* d = out.data() + at;
    std::memset(d, ' ', static_cast<size_t>(pad));
    std::memcpy(d + pad, bytes, static_cast<size_t>(len));
}

void AppendRaw(QByteArray& out, const char* bytes, qsizetype n)
{
    AppendPadded(out, bytes, n, 0);
}

void AppendInt(QByteArray& out, int v, int width = 0)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    AppendPadded(out, buf, r.ptr - buf, width);
}

// Millionths as "%f" writes them: the sign ("-0.000000" for a tiny negative value, as the C
// library writes it), the whole part and six decimals. Written at p (room for 32 bytes);
// returns the end.
char* WriteSixDecimals(char* p, bool negative, std::uint64_t millionths)
{
    if (negative)
        *p++ = '-';
    p = std::to_chars(p, p + 24, millionths / 1000000).ptr;
    *p++ = '.';
    // Three pairs of digits, each from one division by 100.
    static constexpr char kPairs[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243"
        "4445464748495051525354555657585960616263646566676869707172737475767778798081828384858687"
        "888990919293949596979899";
    std::uint32_t fraction = static_cast<std::uint32_t>(millionths % 1000000);
    for (int i = 4; i >= 0; i -= 2, fraction /= 100)
        std::memcpy(p + i, kPairs + 2 * (fraction % 100), 2);
    return p + 6;
}

void AppendSixDecimals(QByteArray& out, bool negative, std::uint64_t millionths)
{
    char buf[32];
    AppendRaw(out, buf, WriteSixDecimals(buf, negative, millionths) - buf);
}

// A float in "%f" (six decimals) the short way at p (room for 32 bytes), returning the end,
// or nullptr for the general one. A float times 10^6 is exact in a double (24 significant
// bits times 15625 times a power of two), so its nearest integer, ties to even as the C
// library rounds the exact value, holds the digits.
char* WriteFloatSixDecimals(char* p, float v)
{
    const double scaled = std::fabs(static_cast<double>(v) * 1e6);
    if (!(scaled < 1e15))
        return nullptr;
    // Rounded by hand: below 2^53 the integer part and the rest are exact.
    std::uint64_t n = static_cast<std::uint64_t>(scaled);
    const double rest = scaled - static_cast<double>(n);
    if (rest > 0.5 || (rest == 0.5 && (n & 1)))
        ++n;
    return WriteSixDecimals(p, std::signbit(v), n);
}

bool AppendFloatSixDecimals(QByteArray& out, float v)
{
    char buf[32];
    const char* end = WriteFloatSixDecimals(buf, v);
    if (!end)
        return false;
    AppendRaw(out, buf, end - buf);
    return true;
}

// A double in "%f" the short way, or false for the general one: its product with 10^6 is
// off by less than 2^-53 of itself, so below 10^9 a rest farther than 10^-6 from one half
// rounds as the exact value does. Nearer, or larger, takes the general way.
bool AppendDoubleSixDecimals(QByteArray& out, double v)
{
    const double scaled = std::fabs(v * 1e6);
    if (!(scaled < 1e9))
        return false;
    std::uint64_t n = static_cast<std::uint64_t>(scaled);
    const double rest = scaled - static_cast<double>(n);
    if (std::fabs(rest - 0.5) < 1e-6)
        return false;
    if (rest > 0.5)
        ++n;
    AppendSixDecimals(out, std::signbit(v), n);
    return true;
}

template <typename T>
void AppendFixed(QByteArray& out, T v, int precision = 6, int width = 0)
{
    if (precision == 6 && width == 0) {
        if constexpr (std::is_same_v<T, float>) {
            if (AppendFloatSixDecimals(out, v))
                return;
        } else {
            if (AppendDoubleSixDecimals(out, v))
                return;
        }
    }
    // Fixed notation of a float can run to 39 digits before the point, of a double to 309.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    AppendPadded(out, buf, r.ptr - buf, width);
}

void AppendFloats(QByteArray& out, const float* v, int n)
{
    for (int i = 0; i < n; ++i) {
        if (i)
            out.append(' ');
        AppendFixed(out, v[i]);
    }
}

bool AllFinite(const float* v, int n)
{
    return std::all_of(v, v + n, [](float f) { return std::isfinite(f); });
}

bool HasLineBreak(const QByteArray& text)
{
    return text.contains('\n') || text.contains('\r');
}

// Eight bytes at a time: a mask with the high bit set in every byte equal to b (and maybe
// in higher bytes after one that is; only whether any is set is used).
inline std::uint64_t BytesEqual(std::uint64_t word, unsigned char b)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t x = word ^ (kOnes * b);
    return (x - kOnes) & ~x & (kOnes << 7);
}

// Whether the bytes from the given position on hold a line end: a value or a comment of a
// line, checked for every line written, eight bytes at a time.
bool HasLineBreakFrom(const QByteArray& text, qsizetype from)
{
    const char* p = text.constData() + from;
    const char* const e = text.constData() + text.size();
    for (; e - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (BytesEqual(w, '\n') | BytesEqual(w, '\r'))
            return true;
    }
    return std::any_of(p, e, [](char c) { return c == '\n' || c == '\r'; });
}

// Text straight into the buffer of the file. The usual all-ASCII text is narrowed in place;
// any other is written as the file-text layer says (UTF-8, or the bytes a text read from this
// file in a code page came from), so the bytes are the same either way.
void AppendUtf8(QByteArray& out, QStringView text, QStringView file)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    const qsizetype at = out.size();
    out.resize(at + n);
    char* d = out.data() + at;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] >= 0x80) {
            out.truncate(at);
            model::AppendFileText(out, text, file);
            return;
        }
        d[i] = static_cast<char>(p[i]);
    }
}

void AppendUtf8(QByteArray& out, QAnyStringView text, QStringView file)
{
    text.visit([&out, file](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>)
            AppendUtf8(out, view, file);
        else if constexpr (std::is_same_v<View, QUtf8StringView>)
            AppendRaw(out, view.data(), view.size());
        else if (std::all_of(view.begin(), view.end(), [](char c) { return (c & 0x80) == 0; }))
            AppendRaw(out, view.data(), view.size());  // Latin-1 that is ASCII is UTF-8 already
        else
            AppendUtf8(out, QStringView(QString(view)), file);
    });
}

// One float or double in fixed notation; false for a value that is not finite.
template <typename T>
bool AppendFinite(QByteArray& out, const void* value)
{
    const T v = *static_cast<const T*>(value);
    if (!std::isfinite(v))
        return false;
    AppendFixed(out, v);
    return true;
}

// A text value on one line, in single quotes or bare; false when it holds a line break.
bool AppendText(QByteArray& out, const QString& text, bool quoted, QStringView file)
{
    const qsizetype from = out.size();
    if (quoted)
        out.append('\'');
    AppendUtf8(out, QStringView(text), file);
    if (quoted)
        out.append('\'');
    return !HasLineBreakFrom(out, from);
}

// The two angles behind the order(s) of an order-angles line, each 8 wide with 3 decimals.
void AppendAngles(QByteArray& out, float theta, float phi)
{
    out.append(' ');
    AppendFixed(out, theta, 3, 8);
    out.append(' ');
    AppendFixed(out, phi, 3, 8);
}

// Number of floats of the several-float types.
inline int FloatCount(int type)
{
    return type - valFloat2 + 2;
}

// The formatted value, as written into the file; false when the value cannot be written so
// that it reads back.
bool FormatValue(int type, const void* value, QByteArray& out, QStringView file)
{
    switch (type) {
    case valInt:
        AppendInt(out, *static_cast<const int*>(value));
        return true;
    case valLogical:
        out.append(*static_cast<const int*>(value) == 1 ? ".t." : ".f.");
        return true;
    case valFloat:
        return AppendFinite<float>(out, value);
    case valComplex: {
        const float* v = static_cast<const float*>(value);
        if (!AllFinite(v, 2))
            return false;
        out.append('(');
        AppendFixed(out, v[0]);
        out.append(',');
        AppendFixed(out, v[1]);
        out.append(')');
        return true;
    }
    case valString:
        return AppendText(out, *static_cast<const QString*>(value), true, file);
    case valFloat2:
    case valFloat3:
    case valFloat4:
    case valFloat5:
    case valFloat6: {
        const float* v = static_cast<const float*>(value);
        if (!AllFinite(v, FloatCount(type)))
            return false;
        AppendFloats(out, v, FloatCount(type));
        return true;
    }
    case valRawLine:
        return AppendText(out, *static_cast<const QString*>(value), false, file);
    case valOrderAngles: {
        const auto* v = static_cast<const ORDERANGLEStag*>(value);
        if (!std::isfinite(v->theta) || !std::isfinite(v->phi))
            return false;
        AppendInt(out, v->order, 8);
        AppendAngles(out, v->theta, v->phi);
        return true;
    }
    case valOrderPairAngles: {
        const auto* v = static_cast<const ORDERPAIRANGLEStag*>(value);
        if (!std::isfinite(v->theta) || !std::isfinite(v->phi))
            return false;
        AppendInt(out, v->order1, 8);
        out.append(' ');
        AppendInt(out, v->order2, 8);
        AppendAngles(out, v->theta, v->phi);
        return true;
    }
    case valDouble:
        return AppendFinite<double>(out, value);
    case valIntPair: {
        const int* v = static_cast<const int*>(value);
        AppendInt(out, v[0]);
        out.append(' ');
        AppendInt(out, v[1]);
        return true;
    }
    default:
        return false;
    }
}

// "%-20s // %s": the value (the bytes of out from the position from) filled to 20 characters
// (not bytes, so that a comment behind a text with letters beyond ASCII stays in its column;
// a text in a code page has one byte per character), then the comment, written by
// appendComment straight behind. False when the comment holds a line end.
template <typename AppendCommentText>
bool AppendComment(QByteArray& out, qsizetype from, AppendCommentText&& appendComment)
{
    qsizetype chars = out.size() - from;
    const auto continuations = std::count_if(out.cbegin() + from, out.cend(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    });
    if (continuations > 0 && QByteArrayView(out).sliced(from).isValidUtf8())
        chars -= continuations;
    AppendPadded(out, " // ", 4, std::max<qsizetype>(20 - chars, 0) + 4);
    const qsizetype commentFrom = out.size();
    appendComment(out);
    return !HasLineBreakFrom(out, commentFrom);
}

bool AppendComment(QByteArray& out, qsizetype from, const char* comment)
{
    return AppendComment(out, from, [comment](QByteArray& o) {
        AppendRaw(o, comment, static_cast<qsizetype>(std::strlen(comment)));
    });
}

// The text of a value that begins with a single quote (at b): up to the next quote, or, when
// there is none, the rest of the line, comment included, without trailing blanks.
QByteArrayView QuotedText(const char* b, const char* e)
{
    const char* q = static_cast<const char*>(std::memchr(b + 1, '\'', static_cast<size_t>(e - b - 1)));
    if (!q) {
        q = e;
        while (q > b + 1 && q[-1] == ' ')
            --q;
    }
    return QByteArrayView(b + 1, q - b - 1);
}

// The end of an unquoted value text: before the first TAB, CR, LF or "/", trailing blanks
// left off. Every line read is parsed through here, so whole words of eight bytes are passed
// over at once (a padded value with its comment is some forty bytes).
const char* ValueTextEnd(const char* b, const char* e)
{
    const char* p = b;
    while (e - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (BytesEqual(w, '\t') | BytesEqual(w, '\r') | BytesEqual(w, '\n') | BytesEqual(w, '/'))
            break;
        p += 8;
    }
    while (p < e && *p != '\t' && *p != '\r' && *p != '\n' && *p != '/')
        ++p;
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    while (p - b >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p - 8, 8);
        if (w != kBlanks)
            break;
        p -= 8;
    }
    while (p > b && p[-1] == ' ')
        --p;
    return p;
}

// The first token: the text before the first blank, TAB, CR or LF.
const char* TokenEnd(const char* b, const char* e)
{
    while (b < e && *b != ' ' && *b != '\t' && *b != '\r' && *b != '\n')
        ++b;
    return b;
}

// The lines most of a stack or sequence file is made of, a number or a few and a comment of
// the format's own, are put together in room on the stack and appended in one piece, with the
// bytes the general way gives them. Each step returns where it stopped, or nullptr for a line
// that takes the general way (another type, a number the short way does not write, a text
// beyond ASCII, a line too long for the room) or that the general way refuses (a number that
// is not finite, a comment that holds a line end).
constexpr qsizetype kShortLine = 256;

// The value at p (room for six floats): "%d", or "%f" and "%f %f" ... of the float types.
char* ShortValue(int type, const void* value, char* p)
{
    if (type == valInt)
        return std::to_chars(p, p + 16, *static_cast<const int*>(value)).ptr;
    if (type != valFloat && (type < valFloat2 || type > valFloat6))
        return nullptr;
    const float* v = static_cast<const float*>(value);
    const int n = type == valFloat ? 1 : FloatCount(type);
    for (int i = 0; i < n && p; ++i) {
        if (i)
            *p++ = ' ';
        p = WriteFloatSixDecimals(p, v[i]);
    }
    return p;
}

// The value (ASCII, one byte a character) filled to 20 and " // " behind it, as AppendComment.
char* ShortCommentStart(const char* line, char* p)
{
    const qsizetype pad = std::max<qsizetype>(20 - (p - line), 0);
    std::memset(p, ' ', static_cast<size_t>(pad));
    p += pad;
    std::memcpy(p, " // ", 4);
    return p + 4;
}

// Characters of a comment, each below 0x80, copied up to end.
char* ShortText(const char16_t* text, qsizetype n, char* p, const char* end)
{
    if (n > end - p)
        return nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c >= 0x80 || c == '\n' || c == '\r')
            return nullptr;
        p[i] = static_cast<char>(c);
    }
    return p + n;
}

// The same for bytes, eight at a time (a comment of the format is some twenty to forty).
char* ShortText(const char* text, qsizetype n, char* p, const char* end)
{
    if (n > end - p)
        return nullptr;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    qsizetype i = 0;
    for (; n - i >= 8; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text + i, 8);
        if ((w & kHighBits) | BytesEqual(w, '\n') | BytesEqual(w, '\r'))
            return nullptr;
        std::memcpy(p + i, &w, 8);
    }
    for (; i < n; ++i) {
        const char c = text[i];
        if ((static_cast<unsigned char>(c) & 0x80) || c == '\n' || c == '\r')
            return nullptr;
        p[i] = c;
    }
    return p + n;
}

// A whole line with a comment of the format's own (a C string); its length with the "\n",
// or 0.
qsizetype ShortLine(int type, const void* value, const char* comment, char* line)
{
    char* p = ShortValue(type, value, line);
    if (p && comment) {
        p = ShortCommentStart(line, p);
        p = ShortText(comment, static_cast<qsizetype>(std::strlen(comment)), p, line + kShortLine - 1);
    }
    if (!p)
        return 0;
    *p++ = '\n';
    return p - line;
}

// The same with a comment in pieces.
qsizetype ShortLine(int type, const void* value, std::initializer_list<QAnyStringView> comment,
                    char* line)
{
    char* p = ShortValue(type, value, line);
    if (!p)
        return 0;
    p = ShortCommentStart(line, p);
    const char* const end = line + kShortLine - 1;
    for (const QAnyStringView piece : comment) {
        p = piece.visit([p, end](auto view) -> char* {
            if constexpr (std::is_same_v<decltype(view), QStringView>)
                return ShortText(view.utf16(), view.size(), p, end);
            else
                return ShortText(view.data(), view.size(), p, end);
        });
        if (!p)
            return 0;
    }
    *p++ = '\n';
    return p - line;
}

void ReportError(const QString& text, const QString& append = QString())
{
    model::ShowError(text, append);
}

}  // namespace

// -------------------------------------------------------------------------------------------------

CTextFile::CTextFile(const QString& path, unsigned flags) : m_path(path)
{
    if (flags & modeCreate) {
        // Nothing is touched here: the file is replaced (or made) as a whole when the object
        // writes it, which it always does, so a failed write leaves the old contents in place
        // and no empty file where there was none. The write says what went wrong.
        m_bOpen = true;
        m_bModified = true;
        return;
    }
    m_bReadOnly = !(flags & (modeWrite | modeReadWrite));
    Read();
}

CTextFile::~CTextFile()
{
    if (m_bOpen && m_bModified)
        Save();
}

void CTextFile::Read()
{
    QFile file;
    platform::FileKind kind = platform::FileKind::Missing;
    // Read only, whatever the mode: a rewrite replaces the file as a whole, so a file that is
    // never changed is never opened for writing (a stack on a read-only disk still reads).
    if (!platform::OpenRegularFile(file, m_path, QIODevice::ReadOnly, &kind)) {
        // A folder, pipe or device is refused unopened, as a file that cannot be read.
        ReportError(kind == platform::FileKind::Missing ? QStringLiteral("File not found: ")
                                                        : QStringLiteral("Read Error "),
                    m_path);
        return;
    }
    try {
        // Small files (most control files) are read in one piece of their own size. The
        // pieces stay as they were read and the lines point into them, so a line costs no
        // copy of its own; only a line that runs on from one piece into the next is copied.
        // Pieces of a large file are small enough to come from the heap, which gives the
        // memory of the pieces a reader has let go to what it makes of them.
        const qint64 kChunk = std::clamp<qint64>(file.size() + 1, 4096, qint64(1) << 16);
        // Room for the lines of a file of control lines (some thirty bytes each).
        m_arrLines.reserve(size_t(std::min<qint64>(file.size() / 24 + 8, kMaxLines)));
        QByteArray carry;  // the beginning of a line that runs on into the next piece
        qint64 lineNo = 1; // the line of the file being taken, for messages
        bool stop = false;
        // A Ctrl-Z (which old Windows editors put at the end) ends the text, as it does for
        // the text-mode streams the solvers read with: it is no line of the file.
        bool textEnded = false;
        for (bool first = true;; first = false) {
            if (textEnded) {
                if (!carry.isEmpty()) {
                    if (carry.size() > kMaxLineLength)
                        return ReportLongLine(lineNo);
                    if (!AppendReadLine(carry.constData(), carry.constData() + carry.size(), stop, true))
                        return;
                }
                break;
            }
            QByteArray chunk(kChunk, Qt::Uninitialized);
            qint64 got = file.read(chunk.data(), kChunk);
            if (got < 0) {
                ReportError(QStringLiteral("Read Error "), m_path);
                return;  // never write back a file that was only partly read
            }
            textEnded = got == 0;
            if (const void* ctrlZ = std::memchr(chunk.constData(), model::kCtrlZ, static_cast<size_t>(got))) {
                // The Ctrl-Z and whatever follows it are kept as they are, so that a rewrite
                // puts back bytes that were never read as lines.
                const qint64 at = static_cast<const char*>(ctrlZ) - chunk.constData();
                m_afterEnd = QByteArray(chunk.constData() + at, got - at) + file.readAll();
                if (file.error() != QFileDevice::NoError) {
                    ReportError(QStringLiteral("Read Error "), m_path);
                    return;
                }
                got = at;
                textEnded = true;
            }
            chunk.truncate(got);
            const char* const data = chunk.constData();
            const char* const end = data + got;
            const char* p = data;
            // A UTF-8 byte-order mark (Windows editors start files with one) is no part of the
            // first line; a rewrite puts it back.
            if (first && QByteArrayView(data, got).startsWith(model::kByteOrderMark)) {
                p += model::kByteOrderMark.size();
                m_bByteOrderMark = true;
            }
            bool viewed = false;  // whether a line points into this piece
            for (;;) {
                const char* nl =
                    static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
                if (!nl)
                    break;
                const qsizetype length = (nl - p) - (nl > p && nl[-1] == '\r');
                if (!carry.isEmpty()) {
                    if (carry.size() + length > kMaxLineLength)
                        return ReportLongLine(lineNo);
                    carry.append(p, nl - p);
                    if (!AppendReadLine(carry.constData(), carry.constData() + carry.size(), stop, true))
                        return;
                    carry.clear();
                } else {
                    if (length > kMaxLineLength)
                        return ReportLongLine(lineNo);
                    if (!AppendReadLine(p, nl, stop, false))
                        return;
                    viewed = true;
                }
                ++lineNo;
                p = nl + 1;
                if (stop)
                    break;
            }
            if (viewed) {
                m_chunks.push_back(std::move(chunk));
                m_chunkEnds.push_back(GetLineCount());
            }
            if (stop)
                break;
            if (carry.size() + (end - p) > kMaxLineLength + 1)  // room for the CR of a CR LF
                return ReportLongLine(lineNo);
            carry.append(p, end - p);
        }
    } catch (const std::bad_alloc&) {
        ReportError(QStringLiteral("Not enough memory!"));
        return;
    }
    m_bOpen = true;
}

void CTextFile::ForgetLinesBefore(int line)
{
    if (!m_bReadOnly)
        return;
    line = std::min(line, static_cast<int>(m_arrLines.size()));
    for (; m_linesForgotten < line; ++m_linesForgotten)
        m_arrLines[static_cast<size_t>(m_linesForgotten)] = QByteArray();
    // The pieces read come first in m_chunks, in the order of their lines.
    while (m_chunksForgotten < m_chunkEnds.size() && m_chunkEnds[m_chunksForgotten] <= line)
        m_chunks[m_chunksForgotten++] = QByteArray();
}

void CTextFile::ReportLongLine(qint64 lineNo)
{
    ReportError(QStringLiteral("Line %1 is longer than %2 characters:\n").arg(lineNo).arg(kMaxLineLength),
                m_path);
}

// Takes one line of the file (without its LF). False when reading must end without the file
// being written back (the line limit); stop is set at the marker line.
bool CTextFile::AppendReadLine(const char* b, const char* e, bool& stop, bool copy)
{
    if (e > b && e[-1] == '\r')
        --e;
    // A marker line (bytes 2 to 10 of value 0xCD, left by an unwritten buffer) ends the file.
    const qsizetype head = std::min<qsizetype>(e - b, 10);
    if (head >= 9 &&
        std::all_of(b + head - 9, b + head, [](char c) { return static_cast<unsigned char>(c) == 0xCD; })) {
        stop = true;
        return true;
    }
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    if (b == e)
        return true;
    if (GetLineCount() == kMaxLines) {
        ReportError(QStringLiteral("File contains more than %1 lines:\n").arg(kMaxLines), m_path);
        return false;
    }
    if (e[-1] == '$') {
        --e;
        m_iWildcardLine = GetLineCount();
        m_markedLines.push_back(m_iWildcardLine);
    }
    // A view into the piece read (which the object keeps), or a copy of a line put together.
    m_arrLines.push_back(copy ? QByteArray(b, e - b) : QByteArray::fromRawData(b, e - b));
    return true;
}

bool CTextFile::Save()
{
    if (!m_bOpen)
        return false;
    if (!m_bModified)
        return true;
    if (m_bReadOnly) {
        m_bOpen = false;
        model::ShowWriteError(m_path, QStringLiteral("It was opened for reading only."));
        return false;
    }
    bool ok = false;
    QString reason;
    try {
        // The wildcard mark is written behind its line, which the tail has not on its own.
        if (m_iWildcardLine >= static_cast<int>(m_arrLines.size()))
            SplitTail();
        if (m_out) {
            // The file has gone out piece by piece: the last piece, and it takes its place.
            ok = m_out->Write(m_tail) && m_out->Commit();
            reason = m_out->ErrorString();
            m_out.reset();
        } else if (m_arrLines.empty() && !m_bByteOrderMark && m_afterEnd.isEmpty()) {
            // A file written from the start: its bytes are ready as they are.
            ok = platform::WriteFileAtomically(m_path, m_tail, &reason);
        } else {
            qsizetype total = m_tail.size() + 3 + m_afterEnd.size();
            for (const QByteArray& l : m_arrLines)
                total += l.size() + 2;
            QByteArray data;
            data.reserve(total);
            if (m_bByteOrderMark)
                data.append(model::kByteOrderMark);
            const int lines = static_cast<int>(m_arrLines.size());
            for (int i = 0; i < lines; ++i) {
                data.append(m_arrLines[static_cast<size_t>(i)]);
                data.append(i == m_iWildcardLine ? "$\n" : "\n");
            }
            data.append(m_tail);
            data.append(m_afterEnd);
            ok = platform::WriteFileAtomically(m_path, data, &reason);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
        reason = QStringLiteral("Not enough memory.");
    }
    if (!ok) {
        // A failed write closes the file: the object makes no further attempt, so one failure
        // gives one message and the file on disk stays as it was.
        m_bOpen = false;
        model::ShowWriteError(m_path, reason);
        return false;
    }
    m_bModified = false;
    // Lines that went out are no longer held: the file cannot be written whole once more.
    if (m_bytesWritten > 0)
        m_bOpen = false;
    return true;
}

bool CTextFile::GetLine(int line, QString& text) const
{
    text.clear();
    if (!HasLine(line))
        return false;
    text = model::DecodeFileText(LineAt(line), m_path);
    return true;
}

bool CTextFile::GetLineComment(int line, QString& comment) const
{
    comment.clear();
    if (!HasLine(line))
        return false;
    const QByteArray& l = LineAt(line);
    const qsizetype at = l.indexOf("//");
    if (at < 0)
        return true;
    qsizetype from = at + 2;
    if (from < l.size() && l[from] == ' ')
        ++from;
    comment = model::DecodeFileText(QByteArrayView(l.constData() + from, l.size() - from), m_path);
    return true;
}

bool CTextFile::ReadValue(int line, int type, void* value) const
{
    if (!HasLine(line))
        return false;
    const QByteArray& l = LineAt(line);
    const char* const lb = l.constData();
    const char* const le = lb + l.size();

    // The value text.
    const char* vb = lb;
    const char* ve;
    if (lb < le && *lb == '\'') {
        if (type != valString)
            return false;
        *static_cast<QString*>(value) = model::DecodeFileText(QuotedText(lb, le), m_path);
        return true;
    }
    ve = ValueTextEnd(lb, le);
    if (ve == vb)
        return false;

    if (*vb == '(' && ve[-1] == ')') {
        return type == valComplex && ScanComplex(vb, ve, static_cast<float*>(value));
    }
    if (*vb == '.' && ve - vb >= 3 && vb[2] == '.') {
        if (type != valLogical || (vb[1] != 't' && vb[1] != 'f'))
            return false;
        *static_cast<int*>(value) = vb[1] == 't' ? 1 : 0;
        return true;
    }
    if (!HasPoint(vb, ve)) {
        if (type == valInt) {
            int v = 0;
            if (!ScanInt(vb, ve, v))
                return false;
            *static_cast<int*>(value) = v;
            return true;
        }
        if (type == valIntPair) {
            // As with the several floats: the line's first number is the value text's.
            int pair[2];
            if (ScanInts(lb, le, pair, 2) != 2)
                return false;
            std::memcpy(value, pair, sizeof pair);
            return true;
        }
        return false;
    }
    switch (type) {
    case valFloat: {
        float f = 0;
        if (!ScanReal(vb, ve, f))
            return false;
        *static_cast<float*>(value) = f;
        return true;
    }
    case valDouble: {
        float f = 0;
        double d = 0;
        if (!ScanReal(vb, ve, f) || !ScanReal(vb, ve, d))
            return false;
        *static_cast<double*>(value) = d;
        return true;
    }
    case valFloat2:
    case valFloat3:
    case valFloat4:
    case valFloat5:
    case valFloat6: {
        // The value text starts the line and no number runs over its end (a TAB, CR, LF or
        // "/"), so the line's first number is the value text's: one pass reads both.
        float v[6];
        const int n = FloatCount(type);
        if (ScanFloats(lb, le, v, 6) != n)
            return false;
        std::memcpy(value, v, sizeof(float) * static_cast<size_t>(n));
        return true;
    }
    default:
        return false;
    }
}

bool CTextFile::ReadStringBytes(int line, QByteArray* bytes) const
{
    if (!HasLine(line))
        return false;
    const QByteArray& l = LineAt(line);
    const char* const lb = l.constData();
    if (l.isEmpty() || *lb != '\'')
        return false;
    *bytes = QuotedText(lb, lb + l.size()).toByteArray();
    return true;
}

const QByteArray& CTextFile::LineAt(int line) const
{
    if (static_cast<size_t>(line) >= m_arrLines.size())
        SplitTail();
    return m_arrLines[static_cast<size_t>(line)];
}

void CTextFile::SplitTail() const
{
    if (m_tailLines == 0)
        return;
    // Room first, so that nothing below can fail half-way.
    m_arrLines.reserve(m_arrLines.size() + static_cast<size_t>(m_tailLines));
    m_chunks.reserve(m_chunks.size() + 1);
    m_tail.squeeze();
    const char* p = m_tail.constData();
    const char* const end = p + m_tail.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        m_arrLines.push_back(QByteArray::fromRawData(p, nl - p));
        p = nl + 1;
    }
    m_chunks.push_back(std::move(m_tail));
    m_tail = QByteArray();
    m_tailLines = 0;
    ++m_tailSplits;
}

template <typename Format>
bool CTextFile::InsertWith(int line, Format&& format)
{
    if (line < 0 || line > GetLineCount())
        return false;
    if (line < GetLineCount()) {
        if (!HasLine(line))
            return false;
        SplitTail();
        QByteArray text;
        if (!format(text, 0))
            return false;
        return InsertFormatted(line, std::move(text));
    }
    const qsizetype from = m_tail.size();
    try {
        if (!format(m_tail, from)) {
            m_tail.truncate(from);
            return false;
        }
        m_tail.append('\n');
    } catch (const std::bad_alloc&) {
        m_tail.truncate(from);
        ReportError(QStringLiteral("Not enough memory!"));
        return false;
    }
    ++m_tailLines;
    m_bModified = true;
    WriteOutTail();
    return true;
}

void CTextFile::WriteOutTail()
{
    // Lines go out only while they are the whole file, in order: nothing read, nothing split
    // into lines of their own, no mark before them and nothing to put after them.
    if (!m_writeAsItGrows || m_tail.size() < kWritePiece || !m_bOpen || m_bReadOnly ||
        !m_arrLines.empty() || m_bByteOrderMark || !m_afterEnd.isEmpty())
        return;
    if (!m_out) {
        m_out = std::make_unique<platform::CAtomicFile>(m_path);
        m_out->Open();  // a failure shows when the file is saved
    }
    if (m_out->Write(m_tail))
        m_out->StartWriteback();
    m_bytesWritten += m_tail.size();
    m_linesWritten = GetLineCount();
    m_tail.resize(0);  // the same buffer takes the next piece
}

void CTextFile::Discard()
{
    m_bModified = false;
    m_out.reset();  // what went out goes, unnamed
}

bool CTextFile::InsertFormatted(int line, QByteArray&& text)
{
    try {
        m_arrLines.insert(m_arrLines.begin() + line, std::move(text));
    } catch (const std::bad_alloc&) {
        ReportError(QStringLiteral("Not enough memory!"));
        return false;
    }
    m_markedLines.clear();
    m_bModified = true;
    return true;
}

bool CTextFile::InsertValue(int line, int type, const void* value, const char* comment)
{
    if (line == GetLineCount()) {
        char text[kShortLine];
        if (const qsizetype n = ShortLine(type, value, comment, text))
            return AppendFormatted(text, n, 1);
    }
    return InsertWith(line, [&](QByteArray& out, qsizetype from) {
        return FormatValue(type, value, out, WrittenFile()) && (!comment || AppendComment(out, from, comment));
    });
}

bool CTextFile::InsertValue(int line, int type, const void* value, const QString& comment)
{
    return InsertWith(line, [&](QByteArray& out, qsizetype from) {
        return FormatValue(type, value, out, WrittenFile()) &&
               AppendComment(out, from, [&](QByteArray& o) { AppendUtf8(o, QStringView(comment), WrittenFile()); });
    });
}

bool CTextFile::AppendValue(int type, const void* value, const char* comment)
{
    return InsertValue(GetLineCount(), type, value, comment);
}

bool CTextFile::AppendValue(int type, const void* value, const QString& comment)
{
    return InsertValue(GetLineCount(), type, value, comment);
}

bool CTextFile::AppendValue(int type, const void* value, std::initializer_list<QAnyStringView> comment)
{
    char text[kShortLine];
    if (const qsizetype n = ShortLine(type, value, comment, text))
        return AppendFormatted(text, n, 1);
    return InsertWith(GetLineCount(), [&](QByteArray& out, qsizetype from) {
        return FormatValue(type, value, out, WrittenFile()) && AppendComment(out, from, [&](QByteArray& o) {
                   for (const QAnyStringView piece : comment)
                       AppendUtf8(o, piece, WrittenFile());
               });
    });
}

bool CTextFile::AppendLine(const QString& text)
{
    return InsertWith(GetLineCount(), [&](QByteArray& out, qsizetype from) {
        AppendUtf8(out, QStringView(text), WrittenFile());
        return !HasLineBreakFrom(out, from);
    });
}

bool CTextFile::AppendLineOf(const CTextFile& from, int line)
{
    if (line < 0 || line >= from.GetLineCount())
        return false;
    const QByteArray bytes = from.LineAt(line);
    return InsertWith(GetLineCount(), [&bytes](QByteArray& out, qsizetype at) {
        out.append(bytes);
        return !HasLineBreakFrom(out, at);
    });
}

QByteArray CTextFile::AppendedSince(const EndMark& mark) const
{
    // A tail turned into lines since the mark means something else happened to the lines:
    // the caller formats them anew.
    // Lines that went out to the disk meanwhile are not at hand either.
    if (m_tailSplits != mark.splits || mark.bytes < m_bytesWritten ||
        m_bytesWritten + m_tail.size() < mark.bytes)
        return QByteArray();
    return m_tail.sliced(mark.bytes - m_bytesWritten);
}

bool CTextFile::AppendLines(const QByteArray& lines)
{
    const char* p = lines.constData();
    const char* const end = p + lines.size();
    if (p == end || end[-1] != '\n' || std::memchr(p, '\r', static_cast<size_t>(end - p)))
        return false;
    int count = 0;
    for (; p < end; ++count)
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))) + 1;
    return AppendFormatted(lines.constData(), lines.size(), count);
}

namespace {

// A few dozen media make a big stack; a writer of ever new blocks must not fill memory. The
// table has twice as many places as blocks, so a look-up finds a free place soon.
constexpr size_t kMaxRemembered = 256;
constexpr size_t kRememberedSlots = 2 * kMaxRemembered;

// The keys are a record's fields as bytes: eight at a time into a multiplicative hash.
std::uint64_t KeyHash(QByteArrayView key)
{
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = static_cast<std::uint64_t>(key.size()) * kMul;
    const char* p = key.data();
    qsizetype n = key.size();
    const auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    };
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (n > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, static_cast<size_t>(n));
        mix(w);
    }
    return h ^ (h >> 32);
}

}  // namespace

int CTextFile::FindRemembered(QByteArrayView key, std::uint64_t hash, size_t* slot) const
{
    const size_t mask = m_rememberedSlots.size() - 1;
    size_t s = static_cast<size_t>(hash) & mask;
    for (;; s = (s + 1) & mask) {
        const int i = m_rememberedSlots[s];
        if (i < 0)
            break;
        const RememberedBlock& b = m_remembered[static_cast<size_t>(i)];
        if (b.hash == hash && b.key.size() == key.size() &&
            std::memcmp(b.key.constData(), key.data(), static_cast<size_t>(key.size())) == 0) {
            if (slot)
                *slot = s;
            return i;
        }
    }
    if (slot)
        *slot = s;
    return -1;
}

void CTextFile::Remember(QByteArrayView key, const EndMark& since)
{
    QByteArray lines = AppendedSince(since);
    if (lines.isEmpty())
        return;
    if (m_rememberedSlots.empty())
        m_rememberedSlots.assign(kRememberedSlots, -1);
    if (m_remembered.size() >= kMaxRemembered) {
        m_remembered.clear();
        std::fill(m_rememberedSlots.begin(), m_rememberedSlots.end(), -1);
    }
    const std::uint64_t hash = KeyHash(key);
    size_t slot = 0;
    const int found = FindRemembered(key, hash, &slot);
    const int count = static_cast<int>(std::count(lines.cbegin(), lines.cend(), '\n'));
    if (found >= 0) {
        RememberedBlock& b = m_remembered[static_cast<size_t>(found)];
        b.lines = std::move(lines);
        b.lineCount = count;
        return;
    }
    m_remembered.push_back({hash, key.toByteArray(), std::move(lines), count});
    m_rememberedSlots[slot] = static_cast<int>(m_remembered.size() - 1);
}

bool CTextFile::AppendRemembered(QByteArrayView key)
{
    if (m_remembered.empty())
        return false;
    const int found = FindRemembered(key, KeyHash(key), nullptr);
    if (found < 0)
        return false;
    // Lines this object formatted itself: no line end to look for, their count known.
    const RememberedBlock& b = m_remembered[static_cast<size_t>(found)];
    return AppendFormatted(b.lines.constData(), b.lines.size(), b.lineCount);
}

bool CTextFile::AppendFormatted(const char* bytes, qsizetype length, int lines)
{
    try {
        AppendRaw(m_tail, bytes, length);
    } catch (const std::bad_alloc&) {
        ReportError(QStringLiteral("Not enough memory!"));
        return false;
    }
    m_tailLines += lines;
    m_bModified = true;
    WriteOutTail();
    return true;
}

bool CTextFile::AppendValueToFile(const QString& path, int type, const void* value,
                                  const char* comment)
{
    QByteArray text;
    if (!FormatValue(type, value, text, path) || (comment && !AppendComment(text, 0, comment)))
        return false;
    // A last line without its line end (a solver may leave one) must not be joined.
    QFile file;
    if (platform::OpenRegularFile(file, path, QIODevice::ReadOnly) && file.size() > 0) {
        char last = '\n';
        if (file.seek(file.size() - 1) && file.getChar(&last) && last != '\n')
            text.prepend('\n');
    }
    file.close();
    text.append('\n');
    QString reason;
    if (!platform::AppendToFile(path, text, &reason)) {
        model::ShowWriteError(path, reason);
        return false;
    }
    return true;
}

bool CTextFile::ReplaceValue(int line, int type, const void* value)
{
    if (!HasLine(line))
        return false;
    QByteArray formatted;
    if (!FormatValue(type, value, formatted, WrittenFile()))
        return false;
    m_bModified = true;
    if (type > valString)
        return true;  // these types are not replaced in place
    LineAt(line);  // a line of the tail gets its own
    QByteArray& l = m_arrLines[static_cast<size_t>(line)];
    const char* b = l.constData();
    const char* e = b + l.size();
    qsizetype oldLen;
    if (type == valString) {
        const char* q = l.isEmpty() ? nullptr
                                    : static_cast<const char*>(std::memchr(b + 1, '\'', static_cast<size_t>(e - b - 1)));
        oldLen = q ? q - b + 1 : std::min<qsizetype>(l.size(), 1);
    } else {
        oldLen = TokenEnd(b, e) - b;
    }
    l.replace(0, oldLen, formatted);
    return true;
}

bool CTextFile::ReplaceLine(int line, const QString& text)
{
    if (!HasLine(line))
        return false;
    QByteArray bytes = model::EncodeFileText(text, WrittenFile());
    if (HasLineBreak(bytes))
        return false;
    LineAt(line);
    m_arrLines[static_cast<size_t>(line)] = std::move(bytes);
    m_bModified = true;
    return true;
}

bool CTextFile::DeleteLine(int line)
{
    if (!HasLine(line))
        return false;
    LineAt(line);
    m_arrLines.erase(m_arrLines.begin() + line);
    m_markedLines.clear();
    m_bModified = true;
    return true;
}

bool CTextFile::GetValueType(int line, int* type) const
{
    *type = -1;
    if (!HasLine(line))
        return false;
    const QByteArray& l = LineAt(line);
    const char* b = l.constData();
    const char* e = TokenEnd(b, b + l.size());
    const qsizetype len = e - b;
    if (len == 0)
        return false;
    if (len >= 2 && b[0] == '\'' && e[-1] == '\'' && !std::memchr(b + 1, '\'', static_cast<size_t>(len - 2))) {
        *type = valString;
        return true;
    }
    float c[2];
    if (b[0] == '(' && e[-1] == ')' && ScanComplex(b, e, c)) {
        *type = valComplex;
        return true;
    }
    if (len == 3 && b[0] == '.' && b[2] == '.' && (b[1] == 't' || b[1] == 'f')) {
        *type = valLogical;
        return true;
    }
    float f;
    if (HasPoint(b, e) && ScanReal(b, e, f)) {
        *type = valFloat;
        return true;
    }
    int i;
    if (ScanInt(b, e, i)) {
        *type = valInt;
        return true;
    }
    return false;
}

bool CTextFile::ValueTextIs(int line, QByteArrayView bytes) const
{
    if (!HasLine(line))
        return false;
    const QByteArray& l = LineAt(line);
    const char* const lb = l.constData();
    const char* const le = lb + l.size();
    return (lb == le || *lb != '\'') && QByteArrayView(lb, ValueTextEnd(lb, le) - lb) == bytes;
}

bool CTextFile::EndedInWildcardMark(int line) const
{
    return std::binary_search(m_markedLines.begin(), m_markedLines.end(), line);
}

int CTextFile::GetWildcardLine(int* type)
{
    if (type) {
        *type = -1;
        if (m_iWildcardLine >= 0 && !GetValueType(m_iWildcardLine, type))
            m_iWildcardLine = -1;
    }
    return m_iWildcardLine;
}
