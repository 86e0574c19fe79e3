#include "board/files/ResultExtraction.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "board/settings/LoopMode.h"
#include "model/MessageBox.h"
#include "model/Method.h"
#include "model/TextFile.h"
#include "platform/NumberText.h"

namespace board {

namespace {

// Result values are written with the C library's "%f", as the control files are.
QString Fixed(double value)
{
    return platform::FormatFixed(value);
}

// Degrees as the solvers' tools have always converted them (pi to nine digits).
constexpr double kPi = 3.14159265;

struct Amplitude {
    float re = 0.0f;
    float im = 0.0f;
    // Single precision, as the values were stored.
    float Abs2() const { return re * re + im * im; }
    float Abs() const { return std::sqrt(Abs2()); }
    float PhaseDeg() const { return float(std::atan2(double(im), double(re)) * 180.0 / kPi); }
    double PhaseRad() const { return std::atan2(double(im), double(re)); }
};

struct Order {
    int m = 0;
    int my = 0;
    float f1 = 0.0f;  // the reflected factor, or the transmitted factor of c1 and c3
    float f2 = 0.0f;  // the transmitted factor of c2 and c4
    float angle[2] = {};
    Amplitude c[4];
};

// Leading numbers of a line as "%d %f" and the like read them: the first tokens, each a
// whole number of its kind, in the "C" format.
bool ParseNumbers(const QString& line, const char* kinds, int* ints, float* floats)
{
    // Built once: compiling the pattern anew for every order line was most of the work.
    static const QRegularExpression kBlanks(QStringLiteral("[ \\t]+"));
    const QStringList tokens = line.split(kBlanks, Qt::SkipEmptyParts);
    int ti = 0, tf = 0;
    for (int k = 0; kinds[k]; ++k) {
        if (k >= tokens.size())
            return false;
        bool ok = false;
        if (kinds[k] == 'd')
            ints[ti++] = tokens[k].toInt(&ok);
        else
            floats[tf++] = tokens[k].toFloat(&ok);
        if (!ok)
            return false;
    }
    return true;
}

using model::Method;

// The conical and 2D solvers give four amplitudes per order (TE and TM into both
// polarisations), the classic and C-method solvers one per polarisation. A project file's
// number past the methods counts as four.
bool FourAmplitudes(Method method)
{
    return method >= Method::Conical1D;
}

int LabelTabs(int ieff, Method method)
{
    const bool one = !FourAmplitudes(method);
    switch (ieff) {
    case 0:
    case 3:
        return one ? 4 : 8;
    case 5:
        return 3;
    case 6:
        return one ? 6 : 12;
    case 7:
        return one ? 2 : 4;
    default:
        return one ? 6 : 16;
    }
}

QString HeaderLine2(int ieff, Method method)
{
    const bool one = !FourAmplitudes(method);
    switch (ieff) {
    case 0:
        return one ? QStringLiteral("\t\tTE: Efficiency\tTM: Efficiency")
                   : QStringLiteral("\t\tTEE: Efficiency\tTEM: Efficiency\tTME: Efficiency\tTMM: Efficiency");
    case 1:
        return one ? QStringLiteral("\t\tTE: Efficiency, Phase\tTM: Efficiency, Phase")
                   : QStringLiteral("\t\tTEE: Efficiency, Phase\t\tTEM: Efficiency, Phase\t\tTME: "
                                    "Efficiency, Phase\t\tTMM: Efficiency, Phase");
    case 2:
        return one ? QStringLiteral("\t\tTE: Amplitude, Phase \tTM: Amplitude, Phase")
                   : QStringLiteral("\t\tTEE: Amplitude, Phase\t\tTEM: Amplitude, Phase\t\tTME: "
                                    "Amplitude, Phase\t\tTMM: Amplitude, Phase");
    case 3:
        return one ? QStringLiteral("\t\tTE: Phase\tTM: Phase")
                   : QStringLiteral("\t\tTEE: Phase\tTEM: Phase\tTME: Phase\tTMM: Phase");
    case 5:
        return QStringLiteral("\t\tCos Delta, Tan Psi");
    case 6:
        return one ? QStringLiteral("\t\tTE: Complex\t\tTM: Complex")
                   : QStringLiteral("\t\tTEE: Complex\t\tTEM: Complex\t\tTME: Complex\t\tTMM: Complex");
    case 7:
        return one ? QStringLiteral("\t\tDiffr. Angle") : QStringLiteral("\t\tDiffr. Angle\tAzimuth");
    default:
        return QString();
    }
}

// The title of the step-value column. The wildcard and azimuth loops look swapped against
// the loop title the project file carries ("Wildcard Loop", "Azimuth Loop") on purpose: the
// project head records for the wildcard loop the azimuth loop's range (and no wildcard range)
// and for the azimuth loop the wildcard loop's range, and the column is labelled after the
// range the project records. A wildcard-loop project therefore reads "Azimuth/deg", an
// azimuth-loop one "Wildcard"; result files made so far carry these titles and tools reading
// them rely on it.
QString ColumnTitle(LoopMode loopMode)
{
    switch (loopMode) {
    case LoopMode::Wavelength:
        return QString::fromUtf8("Wavelength/\xC2\xB5m\t");
    case LoopMode::Truncation:
        return QStringLiteral("Truncation\t");
    case LoopMode::PolarAngle:
        return QStringLiteral("AOI/deg\t");
    case LoopMode::Wildcard:
        return QStringLiteral("Azimuth/deg\t");
    case LoopMode::Azimuth:
        return QStringLiteral("Wildcard\t");
    default:
        return QString();
    }
}

class Extractor {
public:
    Extractor(const CTextFile& project, CTextFile& result, Method method, LoopMode loopMode)
        : m_f(project), m_out(result), m_method(method), m_title(ColumnTitle(loopMode))
    {
    }

    int iout = 0, ieff = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
    float percentFactor = 1.0f;
    int rowPairs = 0, steps = 0, unreadable = 0;

    void Run(int firstLine)
    {
        m_c = firstLine;
        float value = 0.0f;
        while (m_f.ReadValue(m_c, valFloat, &value)) {
            ++m_c;
            ++steps;
            if (!Step(value))
                ++unreadable;
        }
        // Something that is no step value before the end: a part that could not be read.
        if (m_c < m_f.GetLineCount())
            ++unreadable;
    }

private:
    int AbsOut() const { return std::abs(iout); }

    bool Step(float value)
    {
        bool whole = true;
        m_g = 1.0f;
        m_suppress = false;
        if (FourAmplitudes(m_method)) {
            float g[2] = {};
            if (m_f.ReadValue(m_c++, valFloat2, g))
                m_g = g[0];
            else
                whole = false;
            // The cross-polarised values are divided by this ratio: without a usable one the
            // step gives no rows.
            if (!(std::isfinite(m_g) && m_g != 0.0f)) {
                m_suppress = true;
                whole = false;
            }
        }
        m_labels = m_title;
        m_values = Fixed(value) + QLatin1Char('\t');
        m_written = false;

        ++m_c;  // the line before the reflected orders is not used
        int reflected = 0;
        if (!m_f.ReadValue(m_c++, valInt, &reflected))
            whole = false;
        for (int i = 0; i < reflected; ++i) {
            Order o;
            if (!ReadOrder(false, o)) {
                whole = false;
                break;
            }
            if (AbsOut() != 2 && AbsOut() != 5 && InRange(o))
                Add(o, false);
            const bool atMax = o.m == maxX && (m_method != Method::TwoD || o.my == maxY);
            if ((AbsOut() == 1 || AbsOut() == 4) && !m_written && (atMax || i == reflected - 1))
                Write();
        }

        ++m_c;  // the line before the transmitted orders is not used
        int transmitted = 0;
        if (!m_f.ReadValue(m_c++, valInt, &transmitted))
            whole = false;
        if (transmitted == 0) {
            if (!m_written && (AbsOut() == 0 || AbsOut() == 3 || AbsOut() == 6))
                Write();
        }
        for (int i = 0; i < transmitted; ++i) {
            Order o;
            if (!ReadOrder(true, o)) {
                whole = false;
                break;
            }
            if (AbsOut() != 1 && AbsOut() != 4 && InRange(o))
                Add(o, true);
            const bool atMax = m_method != Method::TwoD && o.m == maxX;
            if (!m_written && (atMax || i == transmitted - 1))
                Write();
        }
        return whole;
    }

    bool ReadOrder(bool transmitted, Order& o)
    {
        QString line;
        if (!m_f.GetLine(m_c++, line))
            return false;
        int ints[2] = {};
        float floats[2] = {};
        const char* kinds = m_method == Method::TwoD ? (transmitted ? "ddff" : "ddf")
                                                     : (transmitted ? "dff" : "df");
        if (!ParseNumbers(line, kinds, ints, floats))
            return false;
        o.m = ints[0];
        o.my = m_method == Method::TwoD ? ints[1] : 0;
        o.f1 = floats[0];
        o.f2 = transmitted ? floats[1] : floats[0];
        if (!m_f.ReadValue(m_c++, valFloat2, o.angle))
            return false;
        const int count = FourAmplitudes(m_method) ? 4 : 2;
        for (int k = 0; k < count; ++k) {
            float c[2] = {};
            if (!m_f.ReadValue(m_c++, valComplex, c))
                return false;
            o.c[k].re = c[0];
            o.c[k].im = c[1];
        }
        return true;
    }

    bool InRange(const Order& o) const
    {
        if (o.m < minX || o.m > maxX)
            return false;
        return m_method != Method::TwoD || (o.my >= minY && o.my <= maxY);
    }

    void Add(const Order& o, bool transmitted)
    {
        const bool one = !FourAmplitudes(m_method);
        const QString label = m_method == Method::TwoD ? QString::asprintf("%d, %d", o.m, o.my)
                                                       : QString::asprintf("%d", o.m);
        m_labels += label + QString(LabelTabs(ieff, m_method), QLatin1Char('\t'));

        const float w1 = o.f1 * percentFactor;
        const float w2 = (transmitted ? o.f2 : o.f1) * percentFactor;
        float e[4];
        float p[4];
        float a[4];
        for (int k = 0; k < 4; ++k) {
            e[k] = o.c[k].Abs2() * ((k % 2 == 0) ? w1 : w2);
            p[k] = o.c[k].PhaseDeg();
            a[k] = o.c[k].Abs();
        }
        if (!one) {
            e[1] /= m_g;
            e[2] *= m_g;
        }
        QString v;
        const int n = one ? 2 : 4;
        switch (ieff) {
        case 0:
            for (int k = 0; k < n; ++k)
                v += Fixed(e[k]) + QLatin1Char('\t');
            break;
        case 1:
        case 2:
            for (int k = 0; k < n; ++k) {
                const double first = ieff == 1 ? e[k] : a[k];  // float to double
                v += Fixed(first) + (one ? QStringLiteral(", ") : QStringLiteral("\t")) + Fixed(p[k]) +
                     QLatin1Char('\t');
            }
            break;
        case 3:
            for (int k = 0; k < n; ++k)
                v += Fixed(p[k]) + QLatin1Char('\t');
            break;
        case 5: {
            const Amplitude& cE = o.c[0];
            const Amplitude& cM = one ? o.c[1] : o.c[3];
            const double cosDelta = std::cos(cM.PhaseRad() - cE.PhaseRad());
            // Without a TE amplitude the ratio has no value; 0 stands in for it.
            const double tanPsi = cE.Abs() > 0.0f ? double(cM.Abs() / cE.Abs()) : 0.0;
            v = Fixed(cosDelta) + QStringLiteral(", ") + Fixed(tanPsi) + QLatin1Char('\t');
            break;
        }
        case 6:
            for (int k = 0; k < n; ++k)
                v += QLatin1Char('(') + Fixed(o.c[k].re) + QStringLiteral(", ") + Fixed(o.c[k].im) +
                     QStringLiteral(")\t");
            break;
        case 7:
            v = Fixed(o.angle[0]) + QLatin1Char('\t');
            if (!one)
                v += Fixed(o.angle[1]) + QLatin1Char('\t');
            break;
        default:
            break;
        }
        m_values += v;
    }

    void Write()
    {
        m_written = true;
        if (m_suppress)
            return;
        m_out.AppendLine(m_labels);
        m_out.AppendLine(m_values);
        ++rowPairs;
    }

    const CTextFile& m_f;
    CTextFile& m_out;
    const Method m_method;
    const QString m_title;
    int m_c = 0;
    float m_g = 1.0f;
    bool m_suppress = false;
    bool m_written = false;
    QString m_labels;
    QString m_values;
};

}  // namespace

QString ResultsExtractedStatus()
{
    return QStringLiteral("The results have been extracted from the project file !");
}

ExtractionReport ExtractResults(const QString& projectFile, const QString& outCtrFile,
                                QString* status)
{
    ExtractionReport report;
    CTextFile out(outCtrFile, CTextFile::modeRead);
    int iout = 0, ieff = 0, percent = 0;
    int orders[4] = {};
    out.ReadValue(1, valInt, &iout);
    out.ReadValue(3, valString, &report.resultFile);
    out.ReadValue(4, valInt, &ieff);
    out.ReadValue(5, valLogical, &percent);
    for (int k = 0; k < 4; ++k)
        out.ReadValue(6 + k, valInt, &orders[k]);

    CTextFile project(projectFile, CTextFile::modeRead);
    CTextFile result(report.resultFile, CTextFile::modeCreate | CTextFile::modeWrite);
    int methodNumber = 0, loopModeNumber = 0;
    project.ReadValue(0, valInt, &methodNumber);
    project.ReadValue(2, valInt, &loopModeNumber);
    const Method method = model::MethodFromNumber(methodNumber);
    const LoopMode loopMode = LoopModeFromNumber(loopModeNumber);

    int first = -1;
    QString line;
    for (int i = 0; i < project.GetLineCount(); ++i) {
        project.GetLine(i, line);
        if (line == QLatin1String("'Results'")) {
            first = i + 2;  // the loop title follows "Results"
            break;
        }
    }
    if (first < 0) {
        model::ShowError(QStringLiteral("Result extraction not successfull"));
        first = project.GetLineCount();
    }

    const int side = std::abs(iout);
    if (side == 1 || side == 4)
        result.AppendLine(QStringLiteral("Reflection"));
    else if (side == 2 || side == 5)
        result.AppendLine(QStringLiteral("Transmission"));
    else if (side == 0 || side == 3 || side == 6)
        result.AppendLine(QStringLiteral("Reflection & Transmission"));
    else
        result.AppendLine(QStringLiteral("No valid ID"));
    result.AppendLine(HeaderLine2(ieff, method));

    Extractor x(project, result, method, loopMode);
    x.iout = iout;
    x.ieff = ieff;
    x.percentFactor = percent == 1 ? 100.0f : 1.0f;
    x.minX = orders[0], x.maxX = orders[1], x.minY = orders[2], x.maxY = orders[3];
    x.Run(first);
    report.rowPairs = x.rowPairs;
    report.steps = x.steps;
    report.unreadableSteps = x.unreadable;
    // A result file that could not be written has said so, naming it: no success to claim.
    const bool saved = result.Save();
    if (saved && report.rowPairs > 0)
        *status = ResultsExtractedStatus();
    else if (saved)
        model::ShowError(QStringLiteral("No result information extracted - check output "
                                        "settings and .tpr file"));
    if (report.unreadableSteps > 0)
        model::ShowWarning(QString::asprintf("%d steps of the project file could not be read "
                                             "whole: their results are missing or incomplete",
                                             report.unreadableSteps));
    return report;
}

}  // namespace board
