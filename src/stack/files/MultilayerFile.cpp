/*
 * Reads a multilayer text file into MultilayerData and turns that data into the slicer's input.
 * Read resets the data and checks the header. It then reads a profile count and, for each profile,
 * a medium block, a point count and that many "x z" lines, and finally the top medium. Each count
 * is checked against the lines still left before the loop uses it. ReadMedium sets data.nkMissing
 * the first time a file-type medium names no existing file, so that warning appears at most once
 * per read. SlicerInput flattens the profiles and their media into parallel lists.
 */
#include "stack/files/MultilayerFile.h"

#include <QFileInfo>
#include <cmath>
#include <new>

#include "model/MessageBox.h"
#include "model/TextFile.h"

namespace {

// Every profile holds at least its medium's two lines and its count; the top medium two.
constexpr long long kMinLinesPerProfile = 3;
constexpr int kMinTopLines = 2;

// The file, the line that failed (0-based index) counted from 1, its text and why.
void LineError(const CTextFile& file, int line, const QString& why = QString())
{
    QString text;
    file.GetLine(line, text);
    model::ShowError(file.GetFilePath() + QStringLiteral("\n\nError in Line %1:\n").arg(line + 1) + text +
          (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
}

// A count at the line, checked against the lines after it that it needs (at least
// linesPerItem per item and `reserve` more behind them).
bool ReadCount(CTextFile& file, int& line, long long linesPerItem, int reserve, int& count)
{
    if (!file.ReadValue(line, valInt, &count)) {
        LineError(file, line);
        return false;
    }
    // Room is the lines after the count line, less the reserve. For example, with 20 lines, the
    // count at index 1 and a reserve of 2, room is 16, so at most 5 items of 3 lines fit.
    const long long room = file.GetLineCount() - (line + 1) - reserve;
    // The product is long long because linesPerItem is, so a huge count cannot overflow before the
    // comparison.
    if (count < 0 || count * linesPerItem > room) {
        LineError(file, line,
                  QStringLiteral("The count %1 does not fit the lines that follow.").arg(count));
        return false;
    }
    ++line;
    return true;
}

bool ReadMedium(CTextFile& file, int& line, CRefractionData& medium, MultilayerData& data,
                bool report)
{
    if (!medium.ReadBlock(&file, &line)) {
        LineError(file, line - 1);
        return false;
    }
    if (medium.m_iType == CRefractionData::riFile && !data.nkMissing &&
        !QFileInfo(medium.m_pathIndexFile).isFile()) {
        data.nkMissing = true;  // told once per file
        if (report)
            model::ShowError(QStringLiteral("nk File path not valid - will not be able to slice\n") +
                             medium.m_pathIndexFile);
    }
    return true;
}

}  // namespace

bool CMultilayerFile::Read(const QString& path, MultilayerData& data, bool reportMissingNk)
{
    // The reset keeps earlier profiles and an earlier nkMissing flag from carrying over.
    data = MultilayerData();
    CTextFile file(path, CTextFile::modeRead);
    // An empty file that does exist goes on, and then fails at the header read with a line error.
    if (file.GetLineCount() == 0 && !QFileInfo(path).isFile())
        return false;  // the text file has said so
    int line = 0;
    QString header;
    if (!file.ReadValue(line, valString, &header)) {
        LineError(file, line);
        return false;
    }
    // A wrong header is only reported; reading continues.
    if (header != QLatin1String("TMF File"))
        model::ShowError(QStringLiteral("This file is not a Talven Multilayer File (TMF)"));
    ++line;

    try {
        int profiles = 0;
        if (!ReadCount(file, line, kMinLinesPerProfile, kMinTopLines, profiles))
            return false;
        for (int i = 0; i < profiles; ++i) {
            MultilayerProfile profile;
            if (!ReadMedium(file, line, profile.medium, data, reportMissingNk))
                return false;
            // The points must leave room for every later profile's minimum lines plus the top
            // medium. For example, with 3 profiles at i = 0, the reserve is 2 * 3 + 2 = 8.
            const int left = profiles - i - 1;
            int points = 0;
            if (!ReadCount(file, line, 1, int(left * kMinLinesPerProfile) + kMinTopLines, points))
                return false;
            // The line advances with k, so each point takes exactly one line.
            for (int k = 0; k < points; ++k, ++line) {
                float xz[2];
                if (!file.ReadValue(line, valFloat2, xz)) {
                    LineError(file, line);
                    return false;
                }
                profile.x.push_back(xz[0]);
                profile.z.push_back(xz[1]);
            }
            data.profiles.push_back(std::move(profile));
        }
        // The top medium comes last, and whether it reads is the result of the whole read.
        return ReadMedium(file, line, data.top, data, reportMissingNk);
    } catch (const std::bad_alloc&) {
        model::ShowError(61447);
        return false;
    }
}

int CMultilayerFile::FirstOpenProfile(const MultilayerData& data)
{
    for (size_t i = 0; i < data.profiles.size(); ++i) {
        const std::vector<float>& z = data.profiles[i].z;
        // A profile counts as open when its last height differs from its first. Empty profiles are
        // skipped.
        if (!z.empty() && z.back() != z.front())
            return int(i);
    }
    return -1;
}

bool CMultilayerFile::SlicerInput(const MultilayerData& data, double period,
                                  ProfileSet& profiles, std::vector<CRefractionData>& media)
{
    // The negated comparison also rejects NaN.
    if (!(period > 0.0) || !std::isfinite(period)) {
        model::ShowError(QStringLiteral("The grating period must be greater than 0 to slice the profiles "
                             "(it is %1 µm).")
                  .arg(period));
        return false;
    }
    profiles = ProfileSet();
    media.clear();
    for (size_t i = 0; i < data.profiles.size(); ++i) {
        const MultilayerProfile& p = data.profiles[i];
        profiles.counts.push_back(int(p.x.size()));
        for (size_t k = 0; k < p.x.size(); ++k) {
            // For example, x = 0.25 µm with a period of 0.5 gives 0.5.
            profiles.x.push_back(double(p.x[k]) / period);
            profiles.z.push_back(double(p.z[k]));
        }
        media.push_back(p.medium);
        // An unnamed medium gets "#" plus its 1-based profile index, so the third becomes "#3".
        if (media.back().m_strMaterialID.isEmpty())
            media.back().m_strMaterialID = QStringLiteral("#%1").arg(i + 1);
    }
    // The top medium goes last, so media always holds one entry more than counts.
    media.push_back(data.top);
    return true;
}
