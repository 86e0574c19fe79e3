/*
 * Tests ExtractResults, which reads the steps in a project file's results section and writes a
 * tab-separated table chosen by an output control file. Project builds the project bytes from
 * per-order data made by Orders. Extraction writes both files into a temporary folder, runs the
 * extraction and keeps its report, status line, messages and result bytes. The tests cover a
 * golden table over methods and quantities, single values, a result file that cannot be written,
 * and damaged projects that must be reported rather than crash.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/StandinInstall.h"
#include "board/files/ResultExtraction.h"
#include "board/settings/LoopMode.h"
#include "model/Method.h"
#include "support/MessageRecorder.h"

using board::LoopMode;
using model::Method;
using namespace support;

namespace {

// One order as the project writes it: the orders m and my, the numbers on its order line (f2 only
// for transmitted orders), and its amplitude lines as "(re,im)" text.
struct OrderData {
    int m, my;
    float f1, f2;
    QList<QByteArray> amplitudes;
};

// The conical and 2D solvers write four amplitudes per order, the others two.
bool FourAmplitudes(Method method)
{
    return method == Method::Conical1D || method == Method::TwoD;
}

// A project file: head (method, "input", loop mode, a loop block, a stack line), "Results",
// the loop title, and the steps.
QByteArray Project(Method method, LoopMode loopMode, const QList<float>& steps,
                   const QList<OrderData>& reflected, const QList<OrderData>& transmitted,
                   const QByteArray& g = "1.000000 1.000000")
{
    // The head always carries the same wavelength loop block, stack line and 'Wavelength Loop'
    // title. Only the method number and the loop-mode number change with the arguments.
    QByteArray b = QByteArray::number(model::MethodNumber(method)) + "\n'input'\n" +
                   QByteArray::number(board::LoopModeNumber(loopMode)) +
                   "                    // loop mode\n"
                   "0.200000 0.400000 0.020000 // wavelength loop\n"
                   "-10.000000 10.000000 // truncation\n0.000000 // AOI\n0.000000 // azimuth\n"
                   "'1D_Stack'\n0.500000 // Grating Periode x in um\n'Results'\n'Wavelength Loop'\n";
    // Each step writes its value with six decimals and, for four-amplitude methods, the g line.
    // The reflected and transmitted blocks follow, each a count and then, per order, an order
    // line, a line of two numbers and the amplitudes.
    for (float v : steps) {
        b += QByteArray::number(v, 'f', 6) + "\n";
        if (FourAmplitudes(method))
            b += g + "\n";
        b += "reflected\n" + QByteArray::number(reflected.size()) + "\n";
        for (const auto& o : reflected) {
            b += method == Method::TwoD
                     ? QString::asprintf("%d %d %f\n", o.m, o.my, o.f1).toUtf8()
                     : QString::asprintf("%d %f\n", o.m, o.f1).toUtf8();
            // The second line of each order is 10·m and 5·my, negated for transmitted orders.
            b += QString::asprintf("%f %f\n", 10.0 * o.m, 5.0 * o.my).toUtf8();
            for (const auto& a : o.amplitudes)
                b += a + "\n";
        }
        b += "transmitted\n" + QByteArray::number(transmitted.size()) + "\n";
        for (const auto& o : transmitted) {
            b += method == Method::TwoD
                     ? QString::asprintf("%d %d %f %f\n", o.m, o.my, o.f1, o.f2).toUtf8()
                     : QString::asprintf("%d %f %f\n", o.m, o.f1, o.f2).toUtf8();
            b += QString::asprintf("%f %f\n", -10.0 * o.m, -5.0 * o.my).toUtf8();
            for (const auto& a : o.amplitudes)
                b += a + "\n";
        }
    }
    return b;
}

// Orders -1, 0 and 1, with my equal to m only for TwoD. Amplitude k of order m is (0.1(k+1) +
// 0.05m, 0.2 - 0.03k); for m = -1 and k = 0 that gives (0.050000,0.200000).
QList<OrderData> Orders(Method method, float f1, float f2)
{
    QList<OrderData> out;
    for (int m = -1; m <= 1; ++m) {
        OrderData o{m, method == Method::TwoD ? m : 0, f1, f2, {}};
        const int n = FourAmplitudes(method) ? 4 : 2;
        for (int k = 0; k < n; ++k)
            o.amplitudes << QString::asprintf("(%f,%f)", 0.1 * (k + 1) + 0.05 * m, 0.2 - 0.03 * k)
                                .toUtf8();
        out << o;
    }
    return out;
}

// Runs one extraction on construction. The QTemporaryDir removes its folder when the object goes,
// and the MessageRecorder collects the messages raised during the run.
struct Extraction {
    QTemporaryDir dir;
    support::MessageRecorder rec;
    QString status;
    board::ExtractionReport report;
    QByteArray result;

    Extraction(const QByteArray& project, int iout, int ieff, int minX, int maxX,
               bool percent = true, int minY = -1, int maxY = 1,
               const QString& resultName = QStringLiteral("extracted.txt"))
    {
        const QString tpr = dir.filePath("p.tpr"), out = dir.filePath("output.ctr"),
                      res = dir.filePath(resultName);
        WriteAll(tpr, project);
        // The output control file, in order: the lfout flag, iout, the info flag, the quoted
        // result path, i_eff, the percent flag, the X order range, the Y order range, four '0'
        // strings, 2, .t. and the quoted project path.
        QByteArray o = ".t. // lfout\n" + QByteArray::number(iout) + " // iout\n.f. // info\n'" +
                       res.toUtf8() + "'   \\* name of the result file *\\\n" +
                       QByteArray::number(ieff) + " // i_eff\n" + (percent ? ".t." : ".f.") +
                       " // lpercent\n" + QByteArray::number(minX) + "\n" +
                       QByteArray::number(maxX) + "\n" + QByteArray::number(minY) + "\n" +
                       QByteArray::number(maxY) + "\n'0'\n'0'\n'0'\n'0'\n2\n.t.\n'" +
                       tpr.toUtf8() + "'\n";
        WriteAll(out, o);
        // status receives the status line; report counts row pairs and unreadable steps.
        report = board::ExtractResults(tpr, out, &status);
        result = ReadAll(res);
    }
};

}  // namespace

// One table over method, quantity, order range and side, checked against a golden file.
// TALVEN_UPDATE_GOLDEN=1 writes the file anew.
TEST(ExtractResults, GoldenTable)
{
    struct Range {
        int minX, maxX;
    };
    QByteArray all;
    for (Method method : {Method::Classic1D, Method::Conical1D, Method::TwoD}) {
        const QByteArray project =
            Project(method, LoopMode::Wavelength, {0.2f, 0.3f}, Orders(method, 0.5f, 0.5f),
                    Orders(method, 0.8f, 1.2f), "0.500000 0.000000");
        for (int ieff = 0; ieff <= 7; ++ieff) {
            for (Range r : {Range{-1, 1}, Range{0, 0}}) {
                for (int iout : {-4, -5, -6}) {
                    Extraction x(project, iout, ieff, r.minX, r.maxX);
                    all += QString::asprintf("=== method %d i_eff %d orders %d..%d iout %d\n",
                                             model::MethodNumber(method), ieff, r.minX, r.maxX,
                                             iout)
                               .toUtf8();
                    all += x.result;
                    EXPECT_EQ(x.report.unreadableSteps, 0);
                }
            }
        }
    }
    const QString golden = QStringLiteral(TALVEN_SOURCE_DIR "/tests/board/golden/extraction.txt");
    // With the variable set, the golden file is first rewritten from this run, so the comparison
    // below passes by construction.
    if (qEnvironmentVariableIsSet("TALVEN_UPDATE_GOLDEN"))
        WriteAll(golden, all);
    const QByteArray expected = ReadAll(golden);
    // A missing or empty golden file stops the test here.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(all == expected) << "extraction differs from " << golden.toStdString();
}

TEST(ExtractResults, ValuesOfSingleOrders)
{
    // f = 0.5, amplitudes (0.6,0.8) and (1,0), in percent: 50 and 50.
    OrderData o{0, 0, 0.5f, 0.5f, {"(0.600000,0.800000)", "(1.000000,0.000000)"}};
    {
        // i_eff 0 with percent on gives the TE and TM efficiency columns for order 0; the µm in
        // the label is written as UTF-8 bytes.
        Extraction x(Project(Method::Classic1D, LoopMode::Wavelength, {0.4f}, {o}, {}), -4, 0,
                     0, 0);
        EXPECT_EQ(x.result, QByteArray("Reflection\n\t\tTE: Efficiency\tTM: Efficiency\n"
                                       "Wavelength/\xC2\xB5m\t0\t\t\t\t\n"
                                       "0.400000\t50.000000\t50.000000\t\n"));
        // A successful run sets this exact status line and raises no message.
        EXPECT_EQ(x.status, "The results have been extracted from the project file !");
        EXPECT_TRUE(x.rec.empty());
    }
    {
        // TE 1, TM i: phases 0 and 90 degrees.
        OrderData e{0, 0, 1.0f, 1.0f, {"(1.000000,0.000000)", "(0.000000,1.000000)"}};
        // Loop mode 3 with i_eff 5: the step's row ends in one cell holding both values as
        // "0.000000, 1.000000", and the label reads Azimuth/deg.
        Extraction x(Project(Method::Classic1D, LoopMode::Wildcard, {5.0f}, {e}, {}), -4, 5, 0,
                     0);
        EXPECT_TRUE(x.result.endsWith("5.000000\t0.000000, 1.000000\t\n"));
        EXPECT_TRUE(x.result.contains("\nAzimuth/deg\t0\t\t\t\n"));
    }
    {
        // Total efficiency: only the step value and the labels.
        Extraction x(Project(Method::Classic1D, LoopMode::Wavelength, {0.4f}, {o}, {}), -4, 4,
                     0, 0);
        EXPECT_TRUE(x.result.endsWith("\n\nWavelength/\xC2\xB5m\t0\t\t\t\t\t\t\n0.400000\t\n"));
    }
    {
        // Highest order of the range missing: the pair is written at the last order.
        Extraction x(Project(Method::Classic1D, LoopMode::Wavelength, {0.4f},
                             Orders(Method::Classic1D, 1, 1), {}),
                     -4, 0, -1, 5);
        EXPECT_EQ(x.report.rowPairs, 1);
        EXPECT_TRUE(x.result.contains("\t-1\t\t\t\t0\t\t\t\t1\t\t\t\t\n"));
    }
    {
        // Both sides without transmitted orders: the reflected orders alone.
        Extraction x(Project(Method::Classic1D, LoopMode::Wavelength, {0.4f, 0.5f}, {o}, {}), 6,
                     0, -1, 1);
        EXPECT_EQ(x.report.rowPairs, 2);
    }
}

// A result file that cannot be written is said so, naming it, and the status line does not
// claim the extraction; once its folder is there, the same extraction writes it.
TEST(ExtractResults, AResultFileThatCannotBeWrittenIsNoSuccess)
{
    OrderData o{0, 0, 0.5f, 0.5f, {"(0.600000,0.800000)", "(1.000000,0.000000)"}};
    const QByteArray project = Project(Method::Classic1D, LoopMode::Wavelength, {0.4f}, {o}, {});
    // "missing" names a parent folder that does not exist, and "folder" later puts a directory at
    // the result's own path. In the "folder" case the constructor's run already failed on the
    // missing parent, so the run is repeated with a cleared recorder once the directory exists.
    for (const char* cause : {"missing", "folder"}) {
        SCOPED_TRACE(cause);
        const QString name = QStringLiteral("%1/extracted.txt").arg(cause);
        Extraction x(project, -4, 0, 0, 0, true, -1, 1, name);
        const QString res = x.dir.filePath(name);
        if (QByteArray(cause) == "folder") {
            // The result's name is taken by a folder.
            ASSERT_TRUE(QDir().mkpath(res));
            x.rec.clear();
            x.report = board::ExtractResults(x.dir.filePath("p.tpr"), x.dir.filePath("output.ctr"), &x.status);
        }
        EXPECT_TRUE(x.status.isEmpty()) << x.status.toStdString();
        ASSERT_EQ(x.rec.texts().size(), 1) << x.rec.texts().join('|').toStdString();
        EXPECT_TRUE(x.rec.texts()[0].startsWith("Write Error: could not write\n" + res))
            << x.rec.texts()[0].toStdString();

        // Remove the blocking directory and create the parent folder; the same extraction must now
        // succeed without a message.
        QDir(res).removeRecursively();
        QDir().mkpath(x.dir.filePath(cause));
        x.rec.clear();
        board::ExtractResults(x.dir.filePath("p.tpr"), x.dir.filePath("output.ctr"), &x.status);
        EXPECT_TRUE(x.rec.empty()) << x.rec.texts().join('|').toStdString();
        EXPECT_EQ(x.status, "The results have been extracted from the project file !");
        EXPECT_TRUE(ReadAll(res).startsWith("Reflection\n"));
    }
}

TEST(ExtractResults, BrokenProjectsAreReportedNotCrashed)
{
    {
        // A project with only its head raises two messages, and the result file holds just the
        // header lines.
        Extraction x("0\n'input'\n0\n", -4, 0, -1, 1);
        EXPECT_EQ(x.rec.texts(),
                  QStringList({"Result extraction not successfull",
                               "No result information extracted - check output settings and "
                               ".tpr file"}));
        EXPECT_EQ(x.result, "Reflection\n\t\tTE: Efficiency\tTM: Efficiency\n");
    }
    {
        // The second step's amplitude is unreadable and a third is cut off mid-block.
        QByteArray p = Project(Method::Classic1D, LoopMode::Wavelength, {0.2f, 0.3f},
                               Orders(Method::Classic1D, 1, 1), Orders(Method::Classic1D, 1, 1));
        // The first amplitude of the second step becomes "(x.y,...". A third step is then appended
        // whose count promises three orders but which gives only one order line.
        const int second = p.indexOf("0.300000\n");
        const int amp = p.indexOf("(", second);
        p.replace(amp, 5, "(x.y,");
        p += "0.400000\nreflected\n3\n-1 1.000000\n";
        Extraction x(p, -6, 0, -1, 1);
        // Both damaged steps are counted, at least one row pair still comes from the first step,
        // and the last message is a warning.
        EXPECT_GE(x.report.unreadableSteps, 2);
        EXPECT_GE(x.report.rowPairs, 1);
        ASSERT_FALSE(x.rec.empty());
        EXPECT_EQ(x.rec.messages().back().caption, "Warning");
    }
    {
        // A ratio of 0 would divide by zero: the step gives no rows and is counted.
        Extraction x(Project(Method::Conical1D, LoopMode::Wavelength, {0.2f},
                             Orders(Method::Conical1D, 1, 1), Orders(Method::Conical1D, 1, 1),
                             "0.000000 0.000000"),
                     -6, 0, -1, 1);
        EXPECT_EQ(x.report.rowPairs, 0);
        EXPECT_EQ(x.report.unreadableSteps, 1);
    }
    {
        // A count far beyond the lines there are.
        Extraction x("0\n'input'\n0\n'Results'\n'x'\n0.2\nr\n2000000000\n", -4, 0, -1, 1);
        EXPECT_EQ(x.report.rowPairs, 0);
        EXPECT_EQ(x.report.unreadableSteps, 1);
    }
}
