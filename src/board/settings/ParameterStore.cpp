#include "board/settings/ParameterStore.h"

#include <QDir>
#include <variant>

#include "platform/NumberText.h"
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

// The installation folder the stored paths were chosen in. A board of another installation
// takes none of them: they name the other installation's output-control and result files.
const QString kInstallDirKey = QStringLiteral("pathInstallDir");

// A path that resolves inside the folder (a relative one resolves in it: it is the current
// folder of the board).
bool LiesBelow(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(folder);
    const QString full = QDir::cleanPath(QDir(base).absoluteFilePath(path));
    return full.startsWith(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'));
}

// Whether a stored path is this installation's.
bool StoredPathBelongsHere(const QString& path, const CBoardParams& p)
{
    if (platform::HasProfileValue(kParameters, kInstallDirKey))
        return QDir::cleanPath(platform::GetProfileString(kParameters, kInstallDirKey)) ==
               QDir::cleanPath(p.m_pathWorkDir);
    // Settings of a board that did not note its folder: only what lies in this one is its own.
    return LiesBelow(path, p.m_pathWorkDir);
}

double DefaultOf(const char* key)
{
    for (const NumberDefault& d : kDefaults)
        if (qstrcmp(d.key, key) == 0)
            return d.value;
    return 0.0;
}

}  // namespace

void LoadParameters(CBoardParams& p)
{
    for (const StoredValue& s : kStored) {
        if (!s.readAtStart)
            continue;
        const QString key = QString::fromLatin1(s.key);
        if (auto path = std::get_if<QString CBoardParams::*>(&s.member)) {
            if (platform::HasProfileValue(kParameters, key)) {
                const QString stored = platform::GetProfileString(kParameters, key);
                if (StoredPathBelongsHere(stored, p))
                    p.*(*path) = stored;
            }
        } else if (auto integer = std::get_if<int CBoardParams::*>(&s.member)) {
            p.*(*integer) = platform::GetProfileInt(kParameters, key, int(DefaultOf(s.key)));
        } else {
            const QString text =
                platform::GetProfileString(kParameters, key,
                                           platform::FormatFixed(DefaultOf(s.key)));
            double v = 0.0;
            if (!platform::ScanDouble(text, &v))
                continue;
            if (auto dbl = std::get_if<double CBoardParams::*>(&s.member))
                p.*(*dbl) = v;
            else if (auto flt = std::get_if<float CBoardParams::*>(&s.member))
                p.*(*flt) = float(v);
        }
    }
    // The method is chosen anew at every start.
    p.SetMethod(model::Method::Classic1D);
    // A stored loop mode the board does not know would leave no loop radio ticked.
    if (!IsLoopModeNumber(p.m_iLoopMode))
        p.SetLoopMode(LoopMode::Wavelength);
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
            platform::WriteProfileString(kParameters, key, platform::FormatFixed(p.*(*dbl)));
        else if (auto flt = std::get_if<float CBoardParams::*>(&s.member))
            platform::WriteProfileString(kParameters, key,
                                         platform::FormatFixed(double(p.*(*flt))));
    }
    platform::WriteProfileString(kParameters, kInstallDirKey, p.m_pathWorkDir);
    platform::SyncProfile();
}

}  // namespace board
