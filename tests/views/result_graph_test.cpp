// The result graph dialog against a graph control that records every call.
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <qcustomplot.h>

#include "board/window/Help.h"
#include "support/MessageRecorder.h"
#include "support/AccessibleNames.h"
#include "views/Grtest5Dlg.h"
#include "views/QcpGraphControl.h"
#include "views/UpDown.h"
#include "support/Controls.h"
#include "support/Render.h"

// Readable failure output for texts and call lists.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using support::Control;

namespace {

// Records each call as its number and arguments, e.g. "36 1 255".
class RecordingGraph : public CDGrcntl {
public:
    // Every logged call in order; Take returns and empties it, so tests call Take to drop the
    // start-up calls before the step they check.
    QStringList calls;
    // The handle CreateCurve gives next: handles run 1, 2, 3 in creation order, which is why the
    // calls name curves from 1 while the curve spin counts from 0.
    std::int16_t next = 1;
    // GetRanges writes these back in x minimum, x maximum, y minimum, y maximum order; the
    // start-up fields show 400 and 1 from them, and ticking AutoScale again sends 400 800 0 1.
    double ranges[4] = {400, 800, 0, 1};

    void Log(const QString& s) { calls << s; }
    // No widget is handed out, so tests on this graph check only the call list; the rendering
    // tests build the dialog from the list alone and find a QCustomPlot in it.
    QWidget* Widget() override { return nullptr; }
    void Initialize(std::int16_t v) override { Log(QStringLiteral("50 %1").arg(v)); }
    std::int16_t CreateCurve() override
    {
        Log(QStringLiteral("33 -> %1").arg(next));
        return next++;
    }
    std::int16_t AddPoint(std::int16_t h, double x, double y) override
    {
        // Doubles go through QString::arg's default format, so 0.5 logs as 0.5 and 2.0 as 2.
        Log(QStringLiteral("32 %1 %2 %3").arg(h).arg(x).arg(y));
        return 0;
    }
    std::int16_t ClearCurve(std::int16_t h) override
    {
        Log(QStringLiteral("35 %1").arg(h));
        return 0;
    }
    void DeleteCurve(std::int16_t h) override { Log(QStringLiteral("62 %1").arg(h)); }
    void SetCurveColor(std::int16_t h, platform::COLORREF c) override
    {
        // The colour is logged as six zero-padded hex digits, so a value of 255 reads 0x0000ff.
        Log(QStringLiteral("36 %1 0x%2").arg(h).arg(c, 6, 16, QLatin1Char('0')));
    }
    void SetCurveMarker(std::int16_t h, std::int16_t m) override { Log(QStringLiteral("43 %1 %2").arg(h).arg(m)); }
    void SetCurveConnect(std::int16_t h, std::int16_t f) override { Log(QStringLiteral("45 %1 %2").arg(h).arg(f)); }
    std::int16_t SetCurvePenSize(std::int16_t h, std::int16_t s) override
    {
        Log(QStringLiteral("39 %1 %2").arg(h).arg(s));
        return 0;
    }
    void SetCurveMarkerSize(std::int16_t h, std::int16_t a, std::int16_t b) override
    {
        Log(QStringLiteral("44 %1 %2 %3").arg(h).arg(a).arg(b));
    }
    std::int16_t SetCurveName(std::int16_t h, const QString& t) override
    {
        Log(QStringLiteral("57 %1 %2").arg(h).arg(t));
        return 0;
    }
    std::int8_t SetCurveLabel(std::int16_t h, const QString& t) override
    {
        Log(QStringLiteral("63 %1 %2").arg(h).arg(t));
        return 0;
    }
    void SetXTitle(const QString& t) override { Log(QStringLiteral("47 ") + t); }
    void SetYTitle(const QString& t) override { Log(QStringLiteral("46 ") + t); }
    // Number and value are logged as given; in these tests the second argument of the 54 16 call
    // follows the font size field, 15 at start-up and 20 once typed.
    std::int16_t SetProperty(std::int32_t c, std::int16_t v) override
    {
        Log(QStringLiteral("54 %1 %2").arg(c).arg(v));
        return 0;
    }
    std::int32_t SetTextProperty(std::int32_t c, const QString& t) override
    {
        Log(QStringLiteral("69 %1 %2").arg(c).arg(t));
        return 0;
    }
    std::int32_t ShowLegend(std::int32_t f) override
    {
        Log(QStringLiteral("55 %1").arg(f));
        return 0;
    }
    // Logs the request, then writes the four stored ranges through the pointers; the dialog reads
    // them once, since re-ticking AutoScale sends 400 800 0 1 again with no second 83 call.
    std::int32_t GetRanges(double* a, double* b, double* c, double* d, std::int32_t r) override
    {
        Log(QStringLiteral("83 %1").arg(r));
        *a = ranges[0];
        *b = ranges[1];
        *c = ranges[2];
        *d = ranges[3];
        return 0;
    }
    std::int32_t SetRanges(double a, double b, double c, double d, std::int32_t r) override
    {
        Log(QStringLiteral("84 %1 %2 %3 %4 %5").arg(a).arg(b).arg(c).arg(d).arg(r));
        return 0;
    }
    std::int16_t Redraw(std::int32_t r) override
    {
        Log(QStringLiteral("41 %1").arg(r));
        return 0;
    }
    std::int32_t SetLabelStyle(std::int32_t a, std::int32_t b, const QString& t) override
    {
        Log(QStringLiteral("73 %1 %2 %3").arg(a).arg(b).arg(t));
        return 0;
    }
    void SetFrameStyle(std::int16_t s) override { Log(QStringLiteral("68 %1").arg(s)); }

    // Returns the calls so far and starts a fresh list, so each check sees only what the steps
    // after the previous Take sent.
    QStringList Take()
    {
        QStringList out = calls;
        calls.clear();
        return out;
    }
};

// A result list over plain paths; value() gives an empty path for an index past the end, and
// removing a file shifts the later indices down by one.
class StringFileList : public CResultFileList {
public:
    QStringList files;
    int GetResultFileCount() const override { return static_cast<int>(files.size()); }
    QString GetResultFile(int index) const override { return files.value(index); }
    void RemoveResultFile(int index) override { files.removeAt(index); }
};

// Each test declares its Fixture before the dialog, so the dialog is destroyed first, while the
// list it was given and the files in the directory still exist.
struct Fixture {
    QTemporaryDir dir;
    StringFileList list;
    support::MessageRecorder messages;

    // Writes the text into the temporary directory and appends its path to the list; the file
    // closes when f leaves scope, so its bytes are on disk before any dialog reads it. A failed
    // open is reported but the path is still listed.
    QString Add(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        list.files << path;
        return path;
    }
    std::pair<std::unique_ptr<CGrtest5Dlg>, RecordingGraph*> Open()
    {
        auto graph = std::make_unique<RecordingGraph>();
        RecordingGraph* g = graph.get();
        // The dialog takes ownership of the graph, so g is usable only while the returned dialog
        // lives.
        auto dlg = std::make_unique<CGrtest5Dlg>(&list, nullptr, std::move(graph));
        return {std::move(dlg), g};
    }
};

}  // namespace

// Two files: both curves are created and styled before any colour, then each file sends its points
// and name in list order. The comment line in b.txt gives no point, so curve 2 gets just 3 4.
// Empty titles, the legend and a redraw come before the single range read that fills the range
// fields.
TEST(ResultGraph, StartUpCallsInOrder)
{
    Fixture fx;
    fx.Add("a.txt", "1 0.5\n2 0.25\n");
    fx.Add("b.txt", "// only one point\n3 4\n");
    auto [dlg, g] = fx.Open();
    EXPECT_EQ(g->Take(), QStringList({
                             "50 1",
                             "33 -> 1", "43 1 0", "44 1 10 10", "45 1 1", "39 1 2",
                             "33 -> 2", "43 2 0", "44 2 10 10", "45 2 1", "39 2 2",
                             "36 1 0x0000ff", "36 2 0x00ff00",
                             "73 35 -1 Label1", "68 3",
                             "32 1 1 0.5", "32 1 2 0.25", "57 1 a.txt",
                             "32 2 3 4", "57 2 b.txt",
                             "47 ", "46 ", "54 16 15", "55 1", "41 0", "83 0",
                         }));
    EXPECT_EQ(Control<QLineEdit>(*dlg, "xMinimumEdit")->text(), "400");
    EXPECT_EQ(Control<QLineEdit>(*dlg, "yMaximumEdit")->text(), "1");
    EXPECT_EQ(Control<QLineEdit>(*dlg, "fontSizeEdit")->text(), "15");
    EXPECT_TRUE(Control<QCheckBox>(*dlg, "connectPointsCheck")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(*dlg, "legendCheck")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(*dlg, "autoScaleCheck")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(*dlg, "logScaleCheck")->isChecked());
    EXPECT_EQ(dlg->windowTitle(), "Talven Diagram");
}

// Eight readable files give only six CreateCurve calls, and the curve spin runs 0 to 5 over the
// curves held.
TEST(ResultGraph, EightFilesShowSixCurves)
{
    Fixture fx;
    for (int i = 0; i < 8; ++i)
        fx.Add(QStringLiteral("r%1.txt").arg(i), QByteArray::number(i) + " 1\n");
    auto [dlg, g] = fx.Open();
    EXPECT_EQ(g->calls.filter(QRegularExpression("^33 ")).size(), 6);
    EXPECT_EQ(dlg->HeldCurves(), 6);
    CUpDown* spin = Control<CUpDown>(*dlg, "curveSpin");
    EXPECT_EQ(spin->Lower(), 0);
    EXPECT_EQ(spin->Upper(), 5);
    // The curve spin stops at 5.
    for (int i = 0; i < 9; ++i)
        spin->Step(1);
    // Nine steps up from 0 would reach 9; the spin clamps at its upper bound 5, and one step down
    // then gives 4.
    EXPECT_EQ(dlg->m_nCurve, 5);
    EXPECT_EQ(Control<QLineEdit>(*dlg, "curveNumberEdit")->text(), "5");
    spin->Step(-1);
    EXPECT_EQ(dlg->m_nCurve, 4);
}

TEST(ResultGraph, UpdateSendsTheCurveStyle)
{
    Fixture fx;
    fx.Add("a.txt", "1 1\n");
    fx.Add("b.txt", "1 1\n");
    auto [dlg, g] = fx.Open();
    g->Take();
    // "Keep Color" and "No Marker": no colour, marker 0.
    dlg->OnUpdate();
    // Curve index 0 is handle 1; Keep Color sends no 36 call, and the redraw comes last.
    EXPECT_EQ(g->Take(), QStringList({"45 1 1", "39 1 2", "43 1 0", "41 0"}));

    // One step selects curve index 1, so every call from the update below names handle 2.
    Control<CUpDown>(*dlg, "curveSpin")->Step(1);
    Control<QLineEdit>(*dlg, "curveLabelEdit")->setText("TE order 0");
    Control<QCheckBox>(*dlg, "connectPointsCheck")->setChecked(false);
    Control<QComboBox>(*dlg, "penSizeCombo")->setCurrentIndex(7);   // "8" passes 7
    Control<QComboBox>(*dlg, "curveColourCombo")->setCurrentIndex(5);   // Cyan
    Control<QComboBox>(*dlg, "curveMarkerCombo")->setCurrentIndex(3);
    // Clicking the button runs the same update: the label first, then connect off as 0, the pen
    // size, the picked colour, marker 3 and one redraw.
    Control<QPushButton>(*dlg, "updateButton")->click();
    EXPECT_EQ(g->Take(), QStringList({"63 2 TE order 0", "45 2 0", "39 2 7", "36 2 0xffff00",
                                      "43 2 3", "41 0"}));
}

TEST(ResultGraph, DeleteThenUpdateAndLogScaleNeverTouchAGoneCurve)
{
    Fixture fx;
    fx.Add("only.txt", "1 100\n2 0\n3 -1\n4 10\n");
    auto [dlg, g] = fx.Open();
    EXPECT_EQ(Control<CUpDown>(*dlg, "curveSpin")->Upper(), 0);
    g->Take();
    // Deleting clears handle 1, deletes it and redraws; with no curve held, the selection falls to
    // -1.
    Control<QPushButton>(*dlg, "deleteButton")->click();
    EXPECT_EQ(g->Take(), QStringList({"35 1", "62 1", "41 0"}));
    EXPECT_EQ(dlg->HeldCurves(), 0);
    EXPECT_EQ(dlg->m_nCurve, -1);
    // A second delete, with no curve selected, only redraws.
    dlg->OnDelete();
    EXPECT_EQ(g->Take(), QStringList({"41 0"}));
    dlg->OnUpdate();
    dlg->OnLogScale();
    // Neither Update nor LogScale may send points, a clear or a connect call for the deleted
    // handle 1.
    for (const QString& call : g->Take())
        EXPECT_FALSE(call.startsWith("32") || call.startsWith("35") || call.startsWith("45")) << call.toStdString();
}

// Worked values: a.txt gives log10(100) = 2 at x 1 and log10(10) = 1 at x 4, while 0 and -1 at x 2
// and 3 are left out; c.txt gives log10(0.01) = -2. Each curve is cleared before its points go out
// again, and handle 2 of the deleted b.txt gets nothing.
TEST(ResultGraph, LogScaleSendsLogarithmsAndLeavesOutNonPositive)
{
    Fixture fx;
    fx.Add("a.txt", "1 100\n2 0\n3 -1\n4 10\n");
    const QString b = fx.Add("b.txt", "5 1000\n");
    fx.Add("c.txt", "6 0.01\n");
    auto [dlg, g] = fx.Open();
    // Delete curve 1 (b.txt): the log plot must not shift c.txt onto its place.
    Control<CUpDown>(*dlg, "curveSpin")->Step(1);
    dlg->OnDelete();
    g->Take();
    Control<QCheckBox>(*dlg, "logScaleCheck")->click();
    EXPECT_EQ(g->Take(), QStringList({"35 1", "32 1 1 2", "32 1 4 1", "57 1 a.txt",
                                      "35 3", "32 3 6 -2", "57 3 c.txt", "46 log10(y)", "41 0"}));
    // Unticked again: all four points of a.txt come back as written, -1 included.
    Control<QCheckBox>(*dlg, "logScaleCheck")->click();
    EXPECT_EQ(g->calls.filter("32 1 ").size(), 4);  // linear again: every point
    EXPECT_TRUE(g->calls.contains("32 1 3 -1"));
    // A file dropped meanwhile is reported once and its curve emptied.
    g->Take();
    // b.txt's curve is already deleted, while c.txt still has handle 3, so losing c.txt must empty
    // that curve and send none of its points.
    QFile::remove(b);
    QFile::remove(fx.dir.filePath("c.txt"));
    // Called directly with the box unticked; the rebuild reads the listed files again, which is
    // when c.txt turns out to be missing.
    dlg->OnLogScale();
    EXPECT_TRUE(fx.messages.texts().contains("File not found: " + fx.dir.filePath("c.txt")));
    EXPECT_TRUE(g->calls.contains("35 3"));
    EXPECT_FALSE(g->calls.filter("32 3 ").size());
}

TEST(ResultGraph, AxesTitlesRangesLegendFontAndClipboard)
{
    Fixture fx;
    fx.Add("a.txt", "1 1\n2 2\n");
    auto [dlg, g] = fx.Open();
    g->Take();
    // Unticking AutoScale sends the typed ranges, ticking it again the start-up ones.
    Control<QLineEdit>(*dlg, "xMinimumEdit")->setText("0");
    Control<QLineEdit>(*dlg, "xMaximumEdit")->setText("1");
    Control<QLineEdit>(*dlg, "yMinimumEdit")->setText("0");
    Control<QLineEdit>(*dlg, "yMaximumEdit")->setText("100");
    // The first click unticks AutoScale and sends the typed 0 1 0 100; the second ticks it and
    // sends the start-up 400 800 0 1 kept from GetRanges, each followed by a redraw.
    Control<QCheckBox>(*dlg, "autoScaleCheck")->click();
    Control<QCheckBox>(*dlg, "autoScaleCheck")->click();
    EXPECT_EQ(g->Take(), QStringList({"84 0 1 0 100 0", "41 0", "84 400 800 0 1 0", "41 0"}));

    CUpDown* x = Control<CUpDown>(*dlg, "xAxisTitleSpin");
    // Step 1 picks Wavelength/nm from the x title list; stepping back to 0 gives x-Axis.
    x->Step(1);
    EXPECT_EQ(Control<QLineEdit>(*dlg, "xAxisTitleEdit")->text(), "Wavelength/nm");
    x->Step(-1);
    x->Step(-1);  // outside the list: the title stays
    // Each step sends a title and redraws, even the last one, which leaves x-Axis in place.
    EXPECT_EQ(g->Take(), QStringList({"47 Wavelength/nm", "41 0", "47 x-Axis", "41 0", "47 x-Axis",
                                      "41 0"}));
    CUpDown* y = Control<CUpDown>(*dlg, "yAxisTitleSpin");
    for (int i = 0; i < 6; ++i)
        y->Step(1);
    EXPECT_EQ(Control<QLineEdit>(*dlg, "yAxisTitleEdit")->text(), "Delta/ Degrees");
    // Drops the y title calls so the next list starts with the edits below.
    g->Take();

    Control<QLineEdit>(*dlg, "xAxisTitleEdit")->setText("AOI");
    // Title and size edits take effect when their kill-focus handlers run, so these are called
    // directly after the text is set.
    dlg->OnKillfocusXTitle();
    Control<QLineEdit>(*dlg, "fontSizeEdit")->setText("20");
    dlg->OnKillfocusSize();
    Control<QCheckBox>(*dlg, "legendCheck")->click();
    // The font follows any change of the choice, not only a pick from the list with the mouse.
    Control<QComboBox>(*dlg, "fontCombo")->setCurrentIndex(2);
    Control<QComboBox>(*dlg, "fontCombo")->setCurrentIndex(1);
    // The clipboard copy sends 54 46 0 and, unlike every other step here, no redraw after it.
    Control<QPushButton>(*dlg, "toClipboardButton")->click();
    EXPECT_EQ(g->Take(), QStringList({"47 AOI", "41 0", "54 16 20", "41 0", "55 0", "41 0",
                                      "69 17 Times", "41 0", "69 17 Courier", "41 0", "54 46 0"}));

    QUrl asked;
    board::SetHelpOpener([&](const QUrl& url) { asked = url; });
    Control<QPushButton>(*dlg, "helpButton")->click();
    // The help button asks for the result-graph section of the help page.
    EXPECT_EQ(asked.fragment(), "result-graph");
    // The opener captured asked by reference, so it is cleared before asked goes out of scope and
    // later help clicks cannot write to it.
    board::SetHelpOpener(nullptr);
}

TEST(ResultGraph, SizesAndRangesItCannotUseAreRefusedAndTheGraphKeepsItsState)
{
    Fixture fx;
    fx.Add("a.txt", "1 1\n2 2\n");
    auto [dlg, g] = fx.Open();
    g->Take();
    // Returns the one message's text, or the count of messages otherwise, so a missing or doubled
    // message shows in the failure output.
    auto said = [&fx]() {
        const auto& m = fx.messages.messages();
        return m.size() == 1 ? m[0].text : QStringLiteral("%1 messages").arg(m.size());
    };

    auto* size = Control<QLineEdit>(*dlg, "fontSizeEdit");
    // Text, 70000 (past 16 bits), zero, one past the top and a fraction; each must give exactly
    // one message and leave the size at its start-up 15.
    for (const char* text : {"abc", "70000", "0", "73", "1.5"}) {
        fx.messages.clear();
        size->setText(text);
        dlg->OnKillfocusSize();
        EXPECT_TRUE(said().endsWith("Please enter an integer between 1 and 72.")) << text;
        EXPECT_EQ(dlg->m_nFontSize, 15) << text;
    }
    // None of the refused sizes reaches the graph.
    EXPECT_EQ(g->Take(), QStringList());

    const char* const fields[] = {"xMinimumEdit", "xMaximumEdit", "yMinimumEdit", "yMaximumEdit"};
    // Each case breaks one range field: text, NaN and the two infinities are not usable numbers; x
    // maximum 400 equals the x minimum 400 and so is not greater; y maximum -1 lies below the y
    // minimum 0.
    struct Case {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {0, "abc", "Please enter a number."},
        {1, "nan", "Please enter a number."},
        {2, "inf", "Please enter a number."},
        {3, "-inf", "Please enter a number."},
        {1, "400", "Please enter an x maximum greater than the x minimum."},
        {3, "-1", "Please enter a y maximum greater than the y minimum."},
    };
    auto* autoScale = Control<QCheckBox>(*dlg, "autoScaleCheck");
    for (const Case& c : cases) {
        // All four fields are reset to the start-up values before each case, so only the field
        // named by the case is wrong.
        const char* const good[] = {"400", "800", "0", "1"};
        for (int i = 0; i < 4; ++i)
            Control<QLineEdit>(*dlg, fields[i])->setText(good[i]);
        Control<QLineEdit>(*dlg, fields[c.field])->setText(c.text);
        fx.messages.clear();
        autoScale->click();  // unticked: the typed ranges would be sent
        EXPECT_TRUE(said().endsWith(c.message)) << c.text << ": " << said().toStdString();
        // No range reaches the graph, and the box still says that the graph scales itself.
        EXPECT_EQ(g->Take(), QStringList()) << c.text;
        EXPECT_TRUE(autoScale->isChecked()) << c.text;
    }

    // A range field refuses what it cannot use as soon as it is left.
    fx.messages.clear();
    // Leaving the field is played by emitting editingFinished, which makes the dialog check the
    // field without any click on AutoScale.
    Control<QLineEdit>(*dlg, "yMinimumEdit")->setText("abc");
    emit Control<QLineEdit>(*dlg, "yMinimumEdit")->editingFinished();
    EXPECT_TRUE(said().endsWith("Please enter a number."));
}

// setChecked changes a box's state without a click, and each box must still act on the new state.
TEST(ResultGraph, CheckBoxesActOnEveryChangeOfState)
{
    Fixture fx;
    fx.Add("a.txt", "1 100\n2 10\n");
    auto [dlg, g] = fx.Open();
    g->Take();
    // As assistive technology or a script sets them: no click, only the new state.
    Control<QCheckBox>(*dlg, "legendCheck")->setChecked(false);
    Control<QCheckBox>(*dlg, "autoScaleCheck")->setChecked(false);
    Control<QCheckBox>(*dlg, "logScaleCheck")->setChecked(true);
    // Legend off; AutoScale off sends the range fields, still 400 800 0 1 as nothing was typed;
    // log on sends log10(100) = 2 and log10(10) = 1 under the title log10(y). A redraw follows
    // each change.
    EXPECT_EQ(g->Take(), QStringList({"55 0", "41 0", "84 400 800 0 1 0", "41 0", "35 1",
                                      "32 1 1 2", "32 1 2 1", "57 1 a.txt", "46 log10(y)",
                                      "41 0"}));
    // The start-up ranges are valid, so unticking AutoScale raises no message.
    EXPECT_TRUE(fx.messages.empty());
}

// Six files of 41 points each, x from 400 to 800 in steps of 10, named order_-2 to order_3, drawn
// by a real plot so the render and the clipboard copy use actual painting.
TEST(ResultGraph, RenderedWithSixCurves)
{
    Fixture fx;
    for (int i = 0; i < 6; ++i) {
        QByteArray text = "// wavelength  efficiency\n";
        for (int j = 0; j <= 40; ++j) {
            const double wl = 400 + 10 * j;
            // Each file has its own amplitude, 0.15 times (i + 1), and its own period, so the six
            // curves differ in the render.
            const double eff = 0.15 * (i + 1) * (0.6 + 0.4 * std::sin(wl / (40.0 + 8 * i)));
            text += QByteArray::number(wl) + ' ' + QByteArray::number(eff, 'f', 5) + '\n';
        }
        fx.Add(QStringLiteral("order_%1.txt").arg(i - 2), text);
    }
    // Built from the list alone, the dialog makes its own QCustomPlot, found among its children
    // below.
    CGrtest5Dlg dlg(&fx.list);
    dlg.resize(dlg.sizeHint());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* plot = dlg.findChild<QCustomPlot*>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->graphCount(), 6);
    // The faults are joined and compared with an empty string so that each control without an
    // accessible name is printed on failure.
    EXPECT_EQ(support::AccessibleNameFaults(&dlg).join('\n').toStdString(), "");
    EXPECT_EQ(plot->graph(0)->dataCount(), 41);
    Control<CUpDown>(dlg, "xAxisTitleSpin")->Step(1);
    Control<CUpDown>(dlg, "yAxisTitleSpin")->Step(1);
    Control<CUpDown>(dlg, "curveSpin")->Step(1);
    Control<QLineEdit>(dlg, "curveLabelEdit")->setText("order -1");
    Control<QComboBox>(dlg, "curveMarkerCombo")->setCurrentIndex(3);
    dlg.OnUpdate();
    // The render is saved after both titles change and curve index 1 gets a label and marker 3.
    support::SaveRender(dlg, QStringLiteral("resultgraph"));
    EXPECT_TRUE(fx.messages.empty());

    // The adapter's copy puts SVG and an image on the clipboard.
    QGuiApplication::clipboard()->clear();
    // The clipboard was cleared first, so both formats checked below come from this copy.
    dlg.OnToClipboard();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->data("image/svg+xml").contains("<svg"));
    EXPECT_TRUE(mime->hasImage());
}

// "LogScale" plots log10(y) on the linear axis, and the y title says so, whichever title the
// axis has; off again, the title is the plain one.
TEST(ResultGraph, TheYTitleSaysWhenLog10OfYIsPlotted)
{
    Fixture fx;
    fx.Add("a.txt", "1 100\n2 10\n");
    auto [dlg, g] = fx.Open();
    auto* log = Control<QCheckBox>(*dlg, "logScaleCheck");
    log->click();
    // The start-up call sends the empty title first, so the title sent by ticking LogScale is the
    // second 46 call.
    EXPECT_EQ(g->calls.filter("46 ").value(1), "46 log10(y)");
    g->Take();
    // One step picks Diffraction Efficiency, which goes out wrapped in log10() while LogScale is
    // on; the typed Efficiency does the same.
    Control<CUpDown>(*dlg, "yAxisTitleSpin")->Step(1);
    Control<QLineEdit>(*dlg, "yAxisTitleEdit")->setText("Efficiency");
    dlg->OnKillfocusYTitle();
    // Unticking sends the plain typed title, and the title field never shows the log10 wrapping.
    log->click();
    EXPECT_EQ(g->Take().filter("46 "), QStringList({"46 log10(Diffraction Efficiency)",
                                                    "46 log10(Efficiency)", "46 Efficiency"}));
    EXPECT_EQ(Control<QLineEdit>(*dlg, "yAxisTitleEdit")->text(), "Efficiency");
}

// The legend stands beside the plot: every point of two curves that run into all four corners
// shows in the curve's own colour in a render, and the legend's box lies outside the plot.
// Hidden, it gives its room back to the plot.
TEST(ResultGraph, TheLegendCoversNoCurve)
{
    Fixture fx;
    QByteArray rising, falling;
    // Rising runs from 10^-2 to 10^2 and falling the other way, so under LogScale they become
    // straight lines between -2 and 2 that cross at j = 20, x = 600, and reach all four corners.
    for (int j = 0; j <= 40; ++j) {
        const QByteArray x = QByteArray::number(400 + 10 * j);
        rising += x + ' ' + QByteArray::number(std::pow(10.0, -2.0 + j / 10.0), 'g', 9) + '\n';
        falling += x + ' ' + QByteArray::number(std::pow(10.0, 2.0 - j / 10.0), 'g', 9) + '\n';
    }
    fx.Add("rising.txt", rising);
    fx.Add("falling.txt", falling);
    CGrtest5Dlg dlg(&fx.list);
    dlg.resize(dlg.sizeHint());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    Control<CUpDown>(dlg, "yAxisTitleSpin")->Step(1);
    Control<QCheckBox>(dlg, "logScaleCheck")->click();
    auto* plot = dlg.findChild<QCustomPlot*>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->yAxis->label(), "log10(Diffraction Efficiency)");
    support::SaveRender(dlg, QStringLiteral("resultgraph-log"));

    // Rendering to a pixmap also lays the plot out, so the legend and axis rectangles read below
    // belong to this image.
    const QImage image = plot->toPixmap(plot->width(), plot->height()).toImage();
    const QRect legend = plot->legend->outerRect();
    ASSERT_TRUE(plot->legend->visible());
    EXPECT_FALSE(legend.intersects(plot->axisRect()->rect()));
    int hidden = 0;
    for (int c = 0; c < 2; ++c) {
        QCPGraph* graph = plot->graph(c);
        ASSERT_EQ(graph->dataCount(), 41);
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
            if (std::abs(it->key - 600) < 30)
                continue;  // where the curves cross, one lies over the other
            // The 3-pixel pen covers one of the pixels around the point whole.
            const int px = int(graph->keyAxis()->coordToPixel(it->key));
            const int py = int(graph->valueAxis()->coordToPixel(it->value));
            // Looks at the 3 by 3 pixels around each point for the curve's exact pen colour; a
            // pixel covered by the legend would not match.
            bool shown = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    shown = shown || image.pixelColor(px + dx, py + dy) == graph->pen().color();
            hidden += !shown;
        }
    }
    EXPECT_EQ(hidden, 0);

    // Hiding the legend must widen the axis rect and showing it must restore the same width; each
    // toPixmap lays the plot out again before the width is read.
    const int withLegend = plot->axisRect()->width();
    Control<QCheckBox>(dlg, "legendCheck")->click();
    plot->toPixmap(plot->width(), plot->height());
    EXPECT_GT(plot->axisRect()->width(), withLegend);
    Control<QCheckBox>(dlg, "legendCheck")->click();
    plot->toPixmap(plot->width(), plot->height());
    EXPECT_EQ(plot->axisRect()->width(), withLegend);
    Control<QCheckBox>(dlg, "legendCheck")->click();  // and the dialog ends with it hidden
}

namespace {

// The result graph shown on one file of points, its curve labelled with text.
struct LabelledGraph {
    // Declared before dlg, so the list and the file outlive the dialog.
    Fixture fx;
    std::unique_ptr<CGrtest5Dlg> dlg;
    QCustomPlot* plot = nullptr;
    QCPItemText* label = nullptr;
    QRect box;  // the label's box, in the plot's pixels

    // Shows the dialog on one file, labels curve index 0 and updates; the replot gives the items
    // their pixel positions, and the first text item found is taken as the label. Without a plot
    // or a text item, label stays null and the tests' assertion on it fails.
    LabelledGraph(const QByteArray& points, const QString& text)
    {
        fx.Add("curve.txt", points);
        dlg = std::make_unique<CGrtest5Dlg>(&fx.list);
        dlg->resize(dlg->sizeHint());
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        Control<QLineEdit>(*dlg, "curveLabelEdit")->setText(text);
        dlg->OnUpdate();
        plot = dlg->findChild<QCustomPlot*>();
        if (!plot)
            return;
        plot->replot();
        for (int i = 0; i < plot->itemCount() && !label; ++i)
            label = qobject_cast<QCPItemText*>(plot->item(i));
        // The two corner positions may come in either order, so the rectangle is normalized.
        if (label)
            box = QRectF(label->topLeft->pixelPosition(), label->bottomRight->pixelPosition())
                      .toAlignedRect()
                      .normalized();
    }
};

}  // namespace

// A curve's label ("Label", Update) stands at the curve's last point; the curve runs on
// through the label's box and stays visible there: every pixel column of the box that the
// curve crosses shows the curve's own colour where the curve is.
TEST(ResultGraph, ACurveLabelHidesNoCurve)
{
    // Points fall linearly from 1.0 at x 400 to 0.2 at x 800 in 41 steps.
    QByteArray falling;
    for (int j = 0; j <= 40; ++j)
        falling += QByteArray::number(400 + 10 * j) + ' ' +
                   QByteArray::number(1.0 - j / 40.0 * 0.8, 'f', 5) + '\n';
    const LabelledGraph g(falling, QStringLiteral("TE order 0, falling off to the right"));
    ASSERT_NE(g.label, nullptr);
    const QImage image = g.plot->toPixmap(g.plot->width(), g.plot->height()).toImage();
    support::SaveImage(image, QStringLiteral("resultgraph-label"));
    QCPGraph* graph = g.plot->graph(0);
    const QColor pen = graph->pen().color();
    int crossed = 0, hidden = 0;
    // Two pixels are left out at each edge of the box, for columns here and rows below.
    for (int px = g.box.left() + 2; px <= g.box.right() - 2; ++px) {
        const double key = graph->keyAxis()->pixelToCoord(px);
        // The same line as the file's points, taken at the column's key: for key 600 the value is
        // 1 - 200 / 400 * 0.8 = 0.6.
        const double value = 1.0 - (key - 400) / 400 * 0.8;
        const int py = int(std::lround(graph->valueAxis()->coordToPixel(value)));
        // Columns where the curve runs above or below the box are not counted.
        if (py < g.box.top() + 2 || py > g.box.bottom() - 2)
            continue;
        ++crossed;
        bool shown = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                shown = shown || image.pixelColor(px + dx, py + dy) == pen;
        hidden += !shown;
    }
    // At least 11 columns must cross, so a label that misses the curve cannot pass the check.
    EXPECT_GT(crossed, 10);
    EXPECT_EQ(hidden, 0);
}

// A curve that ends at the top of its range: its label stands above the last point, over the
// edge of the axes, and is drawn whole there instead of being cut at that edge.
TEST(ResultGraph, ALabelAtTheTopOfTheRangeIsDrawnWhole)
{
    // 21 points rising from 0.2 at x 400 to 0.9 at x 800, so the last point is the top of the
    // range.
    QByteArray rising;
    for (int j = 0; j <= 20; ++j)
        rising += QByteArray::number(400 + 20 * j) + ' ' +
                  QByteArray::number(0.2 + j / 20.0 * 0.7, 'f', 5) + '\n';
    const LabelledGraph g(rising, QStringLiteral("TM order 0"));
    ASSERT_NE(g.label, nullptr);
    // A label clipped to the axes must lie inside the axis rect; one not clipped must lie inside
    // the whole plot.
    const QRect area = g.label->clipToAxisRect() ? g.plot->axisRect()->rect() : g.plot->rect();
    EXPECT_TRUE(area.contains(g.box)) << g.box.top() << " above " << area.top();
}

TEST(ResultGraph, TheAdapterTakesAFilesPointsAtOnceInAnyOrder)
{
    // Ascending, descending, and a second run appended over the same range: the curve holds
    // the points sorted by x, equal x values in the file's order (descending files too).
    struct Case {
        const char* name;
        std::vector<float> xy;  // x and y alternating, as the files are read
        std::vector<double> keys, values;
    };
    const Case cases[] = {
        {"ascending", {1, 10, 2, 20, 3, 30}, {1, 2, 3}, {10, 20, 30}},
        {"descending", {3, 30, 2, 20, 1, 10}, {1, 2, 3}, {10, 20, 30}},
        {"appended", {1, 10, 2, 20, 1, 11, 2, 21}, {1, 1, 2, 2}, {10, 11, 20, 21}},
        // x is compared with x, never with a y that happens to lie below it.
        {"descending, y below x", {800, 0.5, 700, 0.25, 600, 0.125}, {600, 700, 800},
         {0.125, 0.25, 0.5}},
        {"descending with a repeated x", {3, 30, 2, 20, 2, 21, 1, 10}, {1, 2, 2, 3},
         {10, 20, 21, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh control for each case, so its first curve is graph 0 of its plot.
        CQcpGraphControl graph;
        const std::int16_t h = graph.CreateCurve();
        // The float array holds x, y pairs, so the point count is half its length, 3 for the six
        // ascending values.
        graph.AddPoints(h, c.xy.data(), c.xy.size() / 2);
        QCPGraph* g = graph.Plot()->graph(0);
        std::vector<double> keys, values;
        for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
            keys.push_back(it->key);
            values.push_back(it->value);
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(values, c.values);
    }
}

TEST(ResultGraph, AWidePenPaintsADenseCurveAsTheLibraryDoes)
{
    // The curve's own line painting against the library's, pixel for pixel: dense curves (a
    // zigzag of tall strokes after the library's sampling), a smooth one and a noisy one,
    // pens of several kinds, on an opaque pixmap as the first paint makes it and on a
    // transparent image as the plot's layer buffers are.
    struct Case {
        const char* name;
        std::function<double(double)> curve;
        QPen pen;
        bool zoomed = false;  // the line runs out of the plot on every side
    };
    // A wide pen with miter joins, so the sharp corners of the zigzag are drawn with pointed
    // joins.
    QPen miter(QColor(0, 0, 255), 5);
    miter.setJoinStyle(Qt::MiterJoin);
    QPen round(QColor(40, 90, 200), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A fixed seed makes the noise the same on every run, and both paints of a case read the same
    // vector.
    std::mt19937 random(7);
    std::vector<double> noise(100000);
    for (double& v : noise)
        v = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    // Sine curves between 0.1 and 0.9 over t in [0, 1); over 100000 points a higher frequency
    // packs the waves closer, down to a zigzag after the library's sampling.
    const auto sine = [](double frequency) {
        return [frequency](double t) { return 0.5 + 0.4 * std::sin(t * frequency); };
    };
    // The noise case indexes by t * 100000, clamped to 99999 in case the product rounds up to the
    // end.
    const Case cases[] = {
        {"dense, 3 pixels", sine(300.0), QPen(QColor(255, 0, 0), 3)},
        {"dense, 5 pixels, miter joins", sine(300.0), miter},
        {"dense, 4 pixels, half transparent", sine(700.0), QPen(QColor(0, 120, 0, 128), 4)},
        {"4 pixels, half transparent", sine(40.0), QPen(QColor(0, 120, 0, 128), 4), true},
        {"dense, 3 pixels, zoomed in", sine(300.0), QPen(QColor(0, 0, 255), 3), true},
        {"dense, 6 pixels, round", sine(150.0), round},
        {"noise, 2 pixels", [&](double t) { return noise[std::min<size_t>(size_t(t * 1e5), 99999)]; },
         QPen(QColor(20, 20, 20), 2)},
        {"smooth, 8 pixels", sine(3.0), QPen(QColor(0, 128, 0), 8)},
    };
    for (const Case& c : cases) {
        for (const bool transparent : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (transparent ? ", transparent image" : ", pixmap"));
            QImage images[2];
            // own 0 paints with the library's QCPGraph and own 1 with CResultCurveGraph on the
            // same data, pen and ranges, so any difference lies in the line painting.
            for (int own = 0; own < 2; ++own) {
                QCustomPlot plot;
                // The plot owns the graph made on its axes, so the graph goes with the plot at the
                // end of the iteration.
                QCPGraph* graph = own ? new CResultCurveGraph(plot.xAxis, plot.yAxis)
                                      : new QCPGraph(plot.xAxis, plot.yAxis);
                QVector<double> keys, values;
                // t runs from 0 to 0.99999, so keys go from 400 to just under 800.
                for (int i = 0; i < 100000; ++i) {
                    const double t = i / 100000.0;
                    keys << 400 + 400 * t;
                    values << c.curve(t);
                }
                // The keys are made ascending, so they are passed as already sorted.
                graph->setData(keys, values, true);
                graph->setPen(c.pen);
                plot.rescaleAxes();
                // The zoomed ranges lie inside the data on both axes, 500.3 to 700.6 against 400
                // to 800 and 0.25 to 0.75 against 0.1 to 0.9, so the line leaves the plot on every
                // side.
                if (c.zoomed) {
                    plot.xAxis->setRange(500.3, 700.6);
                    plot.yAxis->setRange(0.25, 0.75);
                }
                // The pixmap path paints over an opaque background; the image path drops the
                // background brush and paints onto a transparent premultiplied image.
                if (!transparent) {
                    images[own] = plot.toPixmap(400, 300).toImage();
                    continue;
                }
                plot.setBackground(Qt::NoBrush);
                images[own] = QImage(400, 300, QImage::Format_ARGB32_Premultiplied);
                images[own].fill(Qt::transparent);
                QCPPainter painter(&images[own]);
                plot.toPainter(&painter, 400, 300);
            }
            ASSERT_FALSE(images[0].isNull());
            // QImage equality compares every pixel, so the own graph must match the library's
            // exactly.
            EXPECT_TRUE(images[0] == images[1]);
        }
    }
}
