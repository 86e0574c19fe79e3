#include "board/settings/BoardParams.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <variant>

#include "platform/Settings.h"

namespace board {
namespace {

// How a value lives in the "Parameters" section: numbers with a fraction as "%f" strings,
// counts and switches as integers, paths as strings.
struct StoredValue {
    const char* key;
    std::variant<QString CBoardParams::*, double CBoardParams::*, float CBoardParams::*,
                 int CBoardParams::*>
        member;
    bool readAtStart;
};

// The order in which the values are written; a start reads them in the same order.
const StoredValue kStored[] = {
    {"pathInputFile", &CBoardParams::m_pathInputFile, false},
    {"pathGitterFile", &CBoardParams::m_pathGitterFile, false},
    {"pathOutCtrFile", &CBoardParams::m_pathOutCtrFile, true},
    {"pathResultFile", &CBoardParams::m_pathResultFile, true},
    {"wstart", &CBoardParams::m_flWStart, true},
    {"wend", &CBoardParams::m_flWEnd, true},
    {"wstep", &CBoardParams::m_flWStep, true},
    {"rostart", &CBoardParams::m_iRoStart, true},
    {"roend", &CBoardParams::m_iRoEnd, true},
    {"rostep", &CBoardParams::m_iRoStep, true},
    {"astart", &CBoardParams::m_flAStart, true},
    {"aend", &CBoardParams::m_flAEnd, true},
    {"astep", &CBoardParams::m_flAStep, true},
    {"azstart", &CBoardParams::m_flAzStart, true},
    {"azend", &CBoardParams::m_flAzEnd, true},
    {"azstep", &CBoardParams::m_flAzStep, true},
    {"select", &CBoardParams::m_iLoopMode, true},
    {"iRCWA_ProgNo", &CBoardParams::m_iRCWA_ProgNo, true},
    {"bCalcTE", &CBoardParams::m_bCalcTE, true},
    {"bCalcTM", &CBoardParams::m_bCalcTM, true},
    {"iRoMinus", &CBoardParams::m_iRoMinus, true},
    {"iRoPlus", &CBoardParams::m_iRoPlus, true},
    {"flPhi", &CBoardParams::m_flPhi, true},
    {"flWavelength", &CBoardParams::m_flWavelength, true},
    {"flTheta", &CBoardParams::m_flTheta, true},
    {"bH_D", &CBoardParams::m_bH_D, true},
    {"lflGStart", &CBoardParams::m_flGStart, true},
    {"lflGStep", &CBoardParams::m_flGStep, true},
    {"lflGEnd", &CBoardParams::m_flGEnd, true},
    {"flGpFix", &CBoardParams::m_flGpFix, true},
};

// Defaults of a first start (the stored paths default to what the board set before).
struct NumberDefault {
    const char* key;
    double value;
};
const NumberDefault kDefaults[] = {
    {"wstart", 0.2},   {"wend", 0.4},     {"wstep", 0.02},       {"rostart", 1},
    {"roend", 10},     {"rostep", 1},     {"astart", 0.0},       {"aend", 10.0},
    {"astep", 1.0},    {"azstart", 0.0},  {"azend", 10.0},       {"azstep", 1.0},
    {"select", 0},     {"iRCWA_ProgNo", 0}, {"bCalcTE", 1},      {"bCalcTM", 1},
    {"iRoMinus", -10}, {"iRoPlus", 10},   {"flPhi", 0.0},        {"flWavelength", 0.4},
    {"flTheta", 0.0},  {"bH_D", 0},       {"lflGStart", 0.0},    {"lflGStep", 0.1},
    {"lflGEnd", 1.0},  {"flGpFix", 0.1},
};

double DefaultOf(const char* key)
{
    for (const NumberDefault& d : kDefaults)
        if (qstrcmp(d.key, key) == 0)
            return d.value;
    return 0.0;
}

}  // namespace

QString FormatFixed(double value)
{
    return QString::asprintf("%f", value);
}

bool ScanDouble(const QString& text, double* value)
{
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r'))
        ++first;
    if (first < last && *first == '+')
        ++first;
    double v = 0.0;
    const auto result = std::from_chars(first, last, v, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

namespace {

// The whole text (but for surrounding white space and a leading "+") as one number.
template <typename T>
bool ParseWhole(const QString& text, T* value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first < last && *first == '+')
        ++first;
    T v = 0;
    const auto result = std::from_chars(first, last, v);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v))
            return false;
    }
    *value = v;
    return true;
}

}  // namespace

bool ParseWholeDouble(const QString& text, double* value)
{
    return ParseWhole(text, value);
}

bool ParseWholeInt(const QString& text, int* value)
{
    return ParseWhole(text, value);
}

void LoadParameters(CBoardParams& p)
{
    for (const StoredValue& s : kStored) {
        if (!s.readAtStart)
            continue;
        const QString key = QString::fromLatin1(s.key);
        if (auto path = std::get_if<QString CBoardParams::*>(&s.member)) {
            p.*(*path) = platform::GetProfileString(kParameters, key, p.*(*path));
        } else if (auto integer = std::get_if<int CBoardParams::*>(&s.member)) {
            p.*(*integer) = platform::GetProfileInt(kParameters, key, int(DefaultOf(s.key)));
        } else {
            const QString text =
                platform::GetProfileString(kParameters, key, FormatFixed(DefaultOf(s.key)));
            double v = 0.0;
            if (!ScanDouble(text, &v))
                continue;
            if (auto dbl = std::get_if<double CBoardParams::*>(&s.member))
                p.*(*dbl) = v;
            else if (auto flt = std::get_if<float CBoardParams::*>(&s.member))
                p.*(*flt) = float(v);
        }
    }
    // The method is chosen anew at every start.
    p.m_iRCWA_ProgNo = 0;
    // A stored loop mode the board does not know would leave no loop radio ticked.
    if (p.m_iLoopMode < 0 || p.m_iLoopMode > 4)
        p.m_iLoopMode = 0;
}

void StoreParameters(const CBoardParams& p)
{
    for (const StoredValue& s : kStored) {
        const QString key = QString::fromLatin1(s.key);
        if (auto path = std::get_if<QString CBoardParams::*>(&s.member))
            platform::WriteProfileString(kParameters, key, p.*(*path));
        else if (auto integer = std::get_if<int CBoardParams::*>(&s.member))
            platform::WriteProfileInt(kParameters, key, p.*(*integer));
        else if (auto dbl = std::get_if<double CBoardParams::*>(&s.member))
            platform::WriteProfileString(kParameters, key, FormatFixed(p.*(*dbl)));
        else if (auto flt = std::get_if<float CBoardParams::*>(&s.member))
            platform::WriteProfileString(kParameters, key, FormatFixed(double(p.*(*flt))));
    }
    platform::SyncProfile();
}

namespace {

FieldBinding Ranged(FieldBinding b, double lo, double hi)
{
    b.ranged = true;
    b.min = lo;
    b.max = hi;
    return b;
}

FieldBinding Dbl(int id, double CBoardParams::*m, double lo, double hi, bool five = false)
{
    FieldBinding b{id, five ? FieldBinding::Double5 : FieldBinding::Double};
    b.dbl = m;
    return Ranged(b, lo, hi);
}
FieldBinding Dbl(int id, double CBoardParams::*m)
{
    FieldBinding b{id, FieldBinding::Double};
    b.dbl = m;
    return b;
}
FieldBinding Int(int id, int CBoardParams::*m)
{
    FieldBinding b{id, FieldBinding::Int};
    b.integer = m;
    return b;
}
FieldBinding Int(int id, int CBoardParams::*m, int lo, int hi)
{
    return Ranged(Int(id, m), lo, hi);
}
FieldBinding Flt(int id, float CBoardParams::*m)
{
    FieldBinding b{id, FieldBinding::Float};
    b.flt = m;
    return b;
}
FieldBinding Flt(int id, float CBoardParams::*m, double lo, double hi)
{
    return Ranged(Flt(id, m), lo, hi);
}
FieldBinding Txt(int id, QString CBoardParams::*m, int maxChars = -1)
{
    FieldBinding b{id, FieldBinding::Text};
    b.text = m;
    b.maxChars = maxChars;
    return b;
}

using P = CBoardParams;
const FieldBinding kFields[] = {
    Int(1036, &P::m_iRoStep, 1, 100),
    Int(1034, &P::m_iRoStart, 1, 900),
    Int(1035, &P::m_iRoEnd, 1, 1000),
    Dbl(1013, &P::m_flPhi, -180, 360),
    Int(1003, &P::m_iRoMinus),
    Int(1005, &P::m_iRoPlus, 0, 1000),
    Dbl(1001, &P::m_flWavelength, 0.00001, 100000),
    Dbl(1012, &P::m_flTheta, -90, 90, true),
    Dbl(1008, &P::m_flAEnd, -90, 90, true),
    Dbl(1006, &P::m_flAStart, -90, 90, true),
    Dbl(1010, &P::m_flAStep, 0, 90, true),
    Dbl(1009, &P::m_flAzEnd, -180, 180, true),
    Dbl(1007, &P::m_flAzStart, -180, 180),
    Dbl(1011, &P::m_flAzStep, 0, 360),
    Dbl(1002, &P::m_flWEnd, 0.00001, 1000000),
    Dbl(1000, &P::m_flWStart, 0.00001, 1000000),
    Dbl(1004, &P::m_flWStep, 0.00001, 1000000),
    Dbl(1014, &P::m_flGStart),
    Dbl(1017, &P::m_flGStep),
    Dbl(1015, &P::m_flGEnd),
    Flt(1018, &P::m_flGpFix),
    Txt(1058, &P::m_pathSaveResult, 260),
    Txt(1078, &P::m_pathLoopFile),
    Flt(1247, &P::m_flLalanneFactor, 0, 1),
};

QString Bound(double v)
{
    return QString::asprintf("%.15g", v);
}

}  // namespace

const FieldBinding* FieldBindings(int* count)
{
    *count = int(sizeof(kFields) / sizeof(kFields[0]));
    return kFields;
}

QString FormatField(const FieldBinding& b, const CBoardParams& p)
{
    switch (b.kind) {
    case FieldBinding::Double:
        return QString::asprintf("%.15g", p.*(b.dbl));
    case FieldBinding::Double5:
        return QString::asprintf("%.5f", p.*(b.dbl));
    case FieldBinding::Float:
        return QString::asprintf("%.6g", double(p.*(b.flt)));
    case FieldBinding::Int:
        return QString::number(p.*(b.integer));
    case FieldBinding::Text:
        return p.*(b.text);
    }
    return QString();
}

std::optional<QString> TakeField(const FieldBinding& b, const QString& text, CBoardParams& p)
{
    if (b.kind == FieldBinding::Text) {
        if (b.maxChars >= 0 && text.size() > b.maxChars)
            return QStringLiteral("Please enter no more than %1 characters.").arg(b.maxChars);
        p.*(b.text) = text;
        return std::nullopt;
    }
    if (b.kind == FieldBinding::Int) {
        int v = 0;
        if (!ParseWholeInt(text, &v))
            return QStringLiteral("Please enter an integer.");
        if (b.ranged && (v < b.min || v > b.max))
            return QStringLiteral("Please enter an integer between %1 and %2.")
                .arg(Bound(b.min), Bound(b.max));
        p.*(b.integer) = v;
        return std::nullopt;
    }
    double v = 0.0;
    if (!ParseWholeDouble(text, &v))
        return QStringLiteral("Please enter a number.");
    if (b.kind == FieldBinding::Float) {
        v = double(float(v));
        if (!std::isfinite(v))
            return QStringLiteral("Please enter a number.");
    }
    if (b.ranged && (v < b.min || v > b.max))
        return QStringLiteral("Please enter a number between %1 and %2.")
            .arg(Bound(b.min), Bound(b.max));
    if (b.kind == FieldBinding::Float)
        p.*(b.flt) = float(v);
    else
        p.*(b.dbl) = v;
    return std::nullopt;
}

}  // namespace board
