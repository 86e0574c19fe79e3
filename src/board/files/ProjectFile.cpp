#include "board/files/ProjectFile.h"

#include <QFileInfo>
#include <cmath>

#include "model/MessageBox.h"
#include "model/TextFile.h"

namespace board {

namespace {

const char* const kCorrupt = "project file corrupt - expected: 'input'";
const char* const kReadError = "read error project file when trying to retrieve input information";

// Start, end and step are stored in single precision, so a typed 0.6 is kept only as the nearest
// float; ReadProjectInput recovers the typed decimal through AsTyped.
void AppendRange(CTextFile& f, double start, double end, double step, const char* comment)
{
    const float v[3] = {float(start), float(end), float(step)};
    f.AppendValue(valFloat3, v, comment);
}

// The minus and plus truncation orders go into one two-float line; the reader turns them back into
// ints through its range check.
void AppendOrders(CTextFile& f, const CBoardParams& p)
{
    const float v[2] = {float(p.m_iRoMinus), float(p.m_iRoPlus)};
    f.AppendValue(valFloat2, v, "truncation");
}

void AppendDouble(CTextFile& f, double value, const char* comment)
{
    f.AppendValue(valDouble, &value, comment);
}

// Canonical paths are compared only when both files exist, so links and "." or ".." parts resolve
// to the same file; a target that does not exist yet is compared by its absolute path.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

QString LoopTitle(LoopMode loopMode)
{
    switch (loopMode) {
    case LoopMode::Wavelength:
        return QStringLiteral("Wavelength Loop");
    case LoopMode::Truncation:
        return QStringLiteral("Truncation Loop");
    case LoopMode::PolarAngle:
        return QStringLiteral("AOI Loop");
    case LoopMode::Wildcard:
        return QStringLiteral("Wildcard Loop");
    case LoopMode::Azimuth:
        return QStringLiteral("Azimuth Loop");
    default:
        // A mode outside the five gives an empty title.
        return QString();
    }
}

bool WriteProjectFile(const QString& projectFile, const CBoardParams& p)
{
    CTextFile f(projectFile, CTextFile::modeCreate | CTextFile::modeWrite);
    const int method = model::MethodNumber(p.Method());
    const LoopMode mode = p.LoopMode();
    const int modeNumber = LoopModeNumber(mode);
    f.AppendValue(valInt, &method);
    const QString input = QStringLiteral("input");
    f.AppendValue(valString, &input);
    f.AppendValue(valInt, &modeNumber, "loop mode");

    // The loop block: the looped quantity as start, end and step; the wildcard loop keeps the
    // azimuth range and the azimuth loop the wildcard range, as stored projects have always
    // had it.
    switch (mode) {
    case LoopMode::Wavelength:
        AppendRange(f, p.m_flWStart, p.m_flWEnd, p.m_flWStep, "wavelength loop");
        AppendOrders(f, p);
        AppendDouble(f, p.m_flTheta, "AOI");
        AppendDouble(f, p.m_flPhi, "azimuth");
        break;
    case LoopMode::Truncation:
        AppendDouble(f, p.m_flWavelength, "wavelength");
        AppendRange(f, p.m_iRoStart, p.m_iRoEnd, p.m_iRoStep, "truncation loop");
        AppendDouble(f, p.m_flTheta, "AOI");
        AppendDouble(f, p.m_flPhi, "azimuth");
        break;
    case LoopMode::PolarAngle:
        AppendDouble(f, p.m_flWavelength, "wavelength");
        AppendOrders(f, p);
        AppendRange(f, p.m_flAStart, p.m_flAEnd, p.m_flAStep, "AOI loop");
        // This azimuth line is written without a comment.
        AppendDouble(f, p.m_flPhi, nullptr);
        break;
    case LoopMode::Wildcard:
        AppendDouble(f, p.m_flWavelength, "wavelength");
        AppendOrders(f, p);
        AppendDouble(f, p.m_flTheta, "AOI");
        AppendRange(f, p.m_flAzStart, p.m_flAzEnd, p.m_flAzStep, "azimuth loop");
        break;
    case LoopMode::Azimuth:
        AppendDouble(f, p.m_flWavelength, "wavelength");
        AppendOrders(f, p);
        AppendDouble(f, p.m_flTheta, "AOI");
        AppendDouble(f, p.m_flPhi, "azimuth");
        AppendRange(f, p.m_flGStart, p.m_flGEnd, p.m_flGStep, "wildcard loop");
        break;
    default:
        break;
    }

    {
        // Line by line as the stack file holds them: the project carries the same stack.
        CTextFile stack(p.m_pathGitterFile, CTextFile::modeRead);
        for (int i = 0; i < stack.GetLineCount(); ++i)
            f.AppendLineOf(stack, i);
    }
    const QString results = QStringLiteral("Results");
    const QString title = LoopTitle(mode);
    f.AppendValue(valString, &results);
    f.AppendValue(valString, &title);
    return f.Save();
}

namespace {

// A value the file holds in single precision, as the double the user typed: the shortest
// decimal that reads back as the same float, so the board shows 0.6 and not
// 0.600000023841858.
double AsTyped(float value)
{
    // A NaN never compares equal to itself, so the search below could not match it; non-finite
    // values are returned unchanged.
    if (!std::isfinite(value))
        return double(value);
    // Example: 0.6f is 0.60000002384...; one digit gives "0.6", float(0.6) equals the stored
    // value, and 0.6 is returned. Nine significant digits are enough to reproduce any float.
    for (int digits = 1; digits <= 9; ++digits) {
        const double typed = QString::number(double(value), 'g', digits).toDouble();
        if (float(typed) == value)
            return typed;
    }
    return double(value);
}

}  // namespace

bool ReadProjectInput(CBoardParams& p)
{
    // Outside project mode nothing is read and no message is shown.
    if (!p.m_bProjectMode)
        return false;
    CTextFile f(p.m_pathGitterFile, CTextFile::modeRead);
    QString text;
    if (!f.ReadValue(1, valString, &text) || text != QLatin1String("input")) {
        model::ShowError(QString::fromLatin1(kCorrupt));
        return false;
    }
    // A failure names the file and the line (counted from 1) with its text.
    const auto fail = [&](int at, const char* why = nullptr) {
        QString text;
        f.GetLine(at, text);
        QString message = QString::fromLatin1(kReadError) + QLatin1Char('\n') +
                          p.m_pathGitterFile +
                          QStringLiteral("\n\nError in Line %1:\n").arg(at + 1) + text;
        if (why)
            message += QLatin1Char('\n') + QLatin1String(why);
        model::ShowError(message);
        return false;
    };
    // Orders are whole numbers stored as floats: one that no int holds is no order.
    const auto toInts = [&](int at, const float* v, int n, int* out[]) {
        // The negated test also rejects NaN; 2147483648.0f is 2^31, so every float that passes
        // fits an int, while for example 3e9 fails with a message and no member is changed.
        for (int i = 0; i < n; ++i)
            if (!(v[i] >= -2147483648.0f && v[i] < 2147483648.0f))
                return fail(at, "A number is out of range.");
        for (int i = 0; i < n; ++i)
            *out[i] = int(v[i]);
        return true;
    };
    int line = 2;
    int modeNumber = 0;
    if (!f.ReadValue(line, valInt, &modeNumber))
        return fail(line);
    // A value that is no loop mode is passed over: the next integer line 0 to 4 is the mode.
    while (!IsLoopModeNumber(modeNumber)) {
        ++line;
        if (!f.ReadValue(line, valInt, &modeNumber))
            return false;
    }
    const LoopMode mode = LoopModeFromNumber(modeNumber);
    p.SetLoopMode(mode);
    // With no skipped lines b is 3: wavelength at 3, orders at 4, AOI at 5, azimuth at 6, the
    // wildcard range at 7.
    const int b = line + 1;

    // Wavelengths are stored in µm; the board holds nm while "nm" is ticked.
    const double unit = p.m_bNm ? 1000.0 : 1.0;
    float range[3] = {};
    double value = 0.0;
    if (mode == LoopMode::Wavelength) {
        if (!f.ReadValue(b, valFloat3, range))
            return fail(b);
        p.m_flWStart = AsTyped(range[0]) * unit, p.m_flWEnd = AsTyped(range[1]) * unit,
        p.m_flWStep = AsTyped(range[2]) * unit;
    } else if (f.ReadValue(b, valDouble, &value)) {
        p.m_flWavelength = value * unit;
    } else if (mode != LoopMode::Wildcard && mode != LoopMode::Azimuth) {
        return fail(b);
    }

    // In the truncation loop the orders line holds the looped range instead of the fixed minus and
    // plus orders.
    if (mode == LoopMode::Truncation) {
        if (!f.ReadValue(b + 1, valFloat3, range))
            return fail(b + 1);
        int* members[] = {&p.m_iRoStart, &p.m_iRoEnd, &p.m_iRoStep};
        if (!toInts(b + 1, range, 3, members))
            return false;
    } else {
        float orders[2] = {};
        if (!f.ReadValue(b + 1, valFloat2, orders))
            return fail(b + 1);
        int* members[] = {&p.m_iRoMinus, &p.m_iRoPlus};
        if (!toInts(b + 1, orders, 2, members))
            return false;
    }

    // An angle's line holds start, end and step while the loop runs over it, else the fixed
    // angle, which is then the start as well.
    const auto readAngle = [&](int at, bool looped, double& start, double& end, double& step,
                               double& fixed) {
        if (looped) {
            if (!f.ReadValue(at, valFloat3, range))
                return false;
            start = AsTyped(range[0]), end = AsTyped(range[1]), step = AsTyped(range[2]);
        } else {
            if (!f.ReadValue(at, valDouble, &value))
                return false;
            fixed = value, start = value;
        }
        return true;
    };
    // Only the AOI loop reads a range here; otherwise m_flTheta and m_flAStart both take the fixed
    // angle and the range end and step keep their values.
    if (!readAngle(b + 2, mode == LoopMode::PolarAngle, p.m_flAStart, p.m_flAEnd, p.m_flAStep,
                   p.m_flTheta))
        return fail(b + 2);
    // The wildcard loop's line at b+3 holds the azimuth range, as WriteProjectFile put it there.
    if (!readAngle(b + 3, mode == LoopMode::Wildcard, p.m_flAzStart, p.m_flAzEnd, p.m_flAzStep,
                   p.m_flPhi))
        return fail(b + 3);

    // Only the azimuth loop has a fifth value line, carrying the wildcard range.
    if (mode == LoopMode::Azimuth) {
        if (!f.ReadValue(b + 4, valFloat3, range))
            return fail(b + 4);
        p.m_flGStart = AsTyped(range[0]), p.m_flGEnd = AsTyped(range[1]),
        p.m_flGStep = AsTyped(range[2]);
    }
    return true;
}

bool GetStackFromProject(const QString& projectFile, const QString& targetFile,
                         model::Method* method)
{
    // Writing the stack over the project would replace the file the stack is being read from, so
    // this is refused before the target is opened.
    if (SameFile(projectFile, targetFile)) {
        model::ShowError(QStringLiteral("The stack cannot be written over the project file "
                                                  "itself - choose another file name"));
        return false;
    }
    CTextFile f(projectFile, CTextFile::modeRead);
    QString text;
    if (!f.ReadValue(1, valString, &text))
        return false;
    if (text != QLatin1String("input")) {
        model::ShowError(QString::fromLatin1(kCorrupt));
        return false;
    }
    int mode = 0;
    f.ReadValue(2, valInt, &mode);
    // Only the azimuth loop's extra value line moves the stack's first line from 7 to 8.
    const int first = LoopModeFromNumber(mode) == LoopMode::Azimuth ? 8 : 7;
    QString kind;
    if (!f.ReadValue(first, valString, &kind))
        return false;
    using model::Method;
    Method newMethod = *method;
    bool lalanne = false;
    if (kind == QLatin1String("1D_Stack")) {
        // "1D_Stack" keeps the conical method when it is already chosen and otherwise selects the
        // classic one.
        newMethod = *method == Method::Conical1D ? Method::Conical1D : Method::Classic1D;
    } else if (kind == QLatin1String("1C_Stack")) {
        newMethod = Method::CMethod1D;
    } else if (kind == QLatin1String("2D_Stack") || kind == QLatin1String("2D_Stack_n")) {
        newMethod = Method::TwoD;
    } else if (kind == QLatin1String("2D_Stack_l")) {
        // Written during a run with Lalanne factorisation: give back the plain stack.
        newMethod = Method::TwoD;
        lalanne = true;
    } else {
        model::ShowError(QStringLiteral("The project does not contain a regular Talven stack "
                                                  "file or is corrupted otherwise"));
        return false;
    }

    CTextFile out(targetFile, CTextFile::modeCreate | CTextFile::modeWrite);
    QString line, comment;
    // Copying stops at the 'Results' line or at the end of the file.
    for (int i = first; i < f.GetLineCount(); ++i) {
        f.GetLine(i, line);
        if (line == QLatin1String("'Results'"))
            break;
        // The Lalanne kind line is replaced by "'2D_Stack_n'", the kind of the layout that has a
        // zeta line.
        if (lalanne && i == first) {
            out.AppendLine(QStringLiteral("'2D_Stack_n'"));
            continue;
        }
        // Only the line right after the kind is dropped, and only when its comment is "Lalanne
        // Factor".
        if (lalanne && i == first + 1) {
            f.GetLineComment(i, comment);
            if (comment == QLatin1String("Lalanne Factor"))
                continue;
        }
        // The stack's lines as the project holds them.
        out.AppendLineOf(f, i);
    }
    // *method changes only after the stack file was saved; on failure the caller's method stays.
    if (!out.Save())
        return false;
    *method = newMethod;
    return true;
}

bool ReadSetStackChoice(const QString& outCtrFile, QString* name)
{
    CTextFile f(outCtrFile, CTextFile::modeRead);
    int project = 0;
    f.ReadValue(15, valLogical, &project);
    name->clear();
    f.ReadValue(16, valString, name);
    return project == 1;
}

}  // namespace board
