// The output editor's rules without a file or a window.
#include <gtest/gtest.h>

#include "board/output/OutputControl.h"
#include "support/Methods.h"

using model::Method;

// Each row sets the split radio, the append flag and the two boxes. The expected code's magnitude
// is 1, 2 or 3 for Reflection, Transmission or both under single files, and 4, 5 or 6 under All in
// One or No Output File. It is negative when append is 0, so All in One, new file, Reflection only
// gives -4.
TEST(OutputRules, IOutFromSplitPartsAndAppend)
{
    const struct {
        int split, append;
        BOOL r, t;
        int iout;
    } cases[] = {
        {COutputControl::splitSingle, 0, 1, 0, -1},
        {COutputControl::splitSingle, 1, 0, 1, 2},
        {COutputControl::splitSingle, 1, 1, 1, 3},
        {COutputControl::splitAllInOne, 0, 1, 0, -4},
        {COutputControl::splitAllInOne, 1, 0, 1, 5},
        {COutputControl::splitAllInOne, 1, 1, 1, 6},
        {COutputControl::splitNone, 1, 1, 1, 6},   // "No Output File" still names a split
        {COutputControl::splitNone, 0, 0, 1, -5},
        {COutputControl::splitSingle, 0, 0, 0, 0},  // neither box: 0, whatever the sign
    };
    for (const auto& c : cases) {
        COutputControl oc;
        oc.m_iSplit = c.split;
        oc.m_iAppend = c.append;
        oc.m_bReflection = c.r;
        oc.m_bTransmission = c.t;
        // The streamed inputs name the failing row.
        EXPECT_EQ(oc.ComposeIOut(), c.iout) << c.split << c.append << c.r << c.t;
    }
}

TEST(OutputRules, FormatCodeFromStyleAndDigits)
{
    COutputControl oc;
    // The table is 2 * style + 2 - digits: style 1 with digits 1 gives 3, and style 2 with digits
    // 0 gives 6.
    int expected[3][2] = {{2, 1}, {4, 3}, {6, 5}};
    for (int style = 0; style < 3; ++style)
        for (int digits = 0; digits < 2; ++digits) {
            oc.m_iStyle = style;
            oc.m_iDigits = digits;
            EXPECT_EQ(oc.ComposeFormatCode(), expected[style][digits]);
        }
}

// ApplyRules sets m_iEff to 0 for value 4 in Classic1D, value 6 outside All in One, and value 5 in
// Classic1D without TM. TwoD keeps 5 with TM off, and 2 passes unchanged.
TEST(OutputRules, ValueFallsBackWhereMethodOrSplitForbidIt)
{
    const struct {
        Method method;
        BOOL te, tm;
        int split, effIn, effOut;
    } cases[] = {
        // total efficiency: not in 1D classic
        {Method::Classic1D, 1, 1, COutputControl::splitSingle, 4, 0},
        {Method::Conical1D, 1, 1, COutputControl::splitSingle, 4, 4},
        // complex value needs "All in One"
        {Method::TwoD, 1, 1, COutputControl::splitSingle, 6, 0},
        {Method::TwoD, 1, 1, COutputControl::splitAllInOne, 6, 6},
        // ellipsometry needs TE and TM
        {Method::Classic1D, 1, 0, COutputControl::splitSingle, 5, 0},
        {Method::Classic1D, 1, 1, COutputControl::splitSingle, 5, 5},
        {Method::TwoD, 1, 0, COutputControl::splitSingle, 5, 5},
        {Method::Classic1D, 1, 1, COutputControl::splitSingle, 2, 2},
    };
    for (const auto& c : cases) {
        // A fresh control for every row, so no row inherits a value another row reset.
        COutputControl oc;
        oc.m_iSplit = c.split;
        oc.m_iEff = c.effIn;
        OutputBoardValues b;
        b.method = c.method;
        b.calcTE = c.te;
        b.calcTM = c.tm;
        oc.ApplyRules(b);
        EXPECT_EQ(oc.m_iEff, c.effOut) << c.method << " " << c.effIn;
    }
}

TEST(OutputRules, ViewEnablesByMethodModeAndState)
{
    // One control and one board are reused across four View calls, and each block changes only
    // some fields, so later expectations also rest on state left by earlier blocks. For example,
    // TM stays off from the 2D block into the last one, and m_bProjectFile stays set.
    COutputControl oc;
    oc.m_iSplit = COutputControl::splitNone;
    oc.m_bReflection = TRUE;
    oc.m_bTransmission = FALSE;
    oc.m_bMatrix[0] = TRUE;
    OutputBoardValues b;
    b.method = Method::Classic1D;
    auto v = oc.View(b);
    EXPECT_TRUE(v.enabled["transmissionCheck"]);  // Transmission may be ticked while Reflection is
    EXPECT_FALSE(v.enabled["reflectionCheck"]);  // Reflection may not be cleared
    EXPECT_FALSE(v.enabled["newFileRadio"]);  // no file: no append, no format
    EXPECT_FALSE(v.enabled["digits8Radio"]);
    EXPECT_TRUE(v.enabled["rMatrixTeFileEdit"]);
    EXPECT_FALSE(v.enabled["rMatrixTmFileEdit"]);
    EXPECT_FALSE(v.enabled["totalEfficiencyRadio"]);  // total efficiency not in 1D classic
    EXPECT_FALSE(v.enabled["complexValueRadio"]);
    EXPECT_FALSE(v.enabled["yMinimumOrderEdit"]);
    EXPECT_EQ(v.captions["rMatrixTeFileCheck"], "Filename R-Matrix TE");
    EXPECT_EQ(v.captions["projectFileCheck"], "Project File");
    EXPECT_TRUE(v.enabled["noOutputFileRadio"] && v.enabled["getPropagatingOrdersButton"] &&
                v.enabled["singleFilesRadio"]);
    EXPECT_FALSE(v.enabled["diffractionAnglesRadio"]);

    // Conical with All in One turns on total efficiency, complex value and the append choice, and
    // gives the single TE matrix check a caption without TE.
    b.method = Method::Conical1D;
    oc.m_iSplit = COutputControl::splitAllInOne;
    oc.m_bMatrix[0] = FALSE;
    v = oc.View(b);
    EXPECT_TRUE(v.enabled["rMatrixTeFileEdit"]);  // conical: matrix edits always live
    EXPECT_TRUE(v.enabled["rMatrixTeFileCheck"] && !v.enabled["rMatrixTmFileCheck"]);
    EXPECT_EQ(v.captions["rMatrixTeFileCheck"], "Filename R-Matrix");
    EXPECT_TRUE(v.enabled["totalEfficiencyRadio"] && v.enabled["complexValueRadio"] &&
                v.enabled["newFileRadio"]);

    b.method = Method::TwoD;
    b.calcTM = FALSE;
    b.projectMode = TRUE;
    oc.m_bProjectFile = TRUE;
    v = oc.View(b);
    EXPECT_EQ(v.captions.count("rMatrixTeFileCheck"), 0u);  // 2D leaves the captions alone
    EXPECT_EQ(v.captions["projectFileCheck"], "Stack File");
    EXPECT_FALSE(v.enabled["rMatrixTeFileCheck"]);
    EXPECT_FALSE(v.enabled["totalEfficiencyRadio"]);
    EXPECT_TRUE(v.enabled["tanPsiCosDeltaRadio"]);  // 2D always offers ellipsometry
    EXPECT_TRUE(v.enabled["projectFileEdit"] && v.enabled["chooseProjectFileButton"]);
    EXPECT_TRUE(v.enabled["diffractionAnglesRadio"]);
    EXPECT_FALSE(v.enabled["noOutputFileRadio"] || v.enabled["getPropagatingOrdersButton"] ||
                 v.enabled["singleFilesRadio"]);
    EXPECT_TRUE(v.enabled["yMinimumOrderEdit"] && v.enabled["yMaximumOrderEdit"]);

    b.projectMode = FALSE;
    // With a parallel loop, the single-files radio and the R-matrix check are off in 1D classic
    // even though All in One is still set.
    b.parallelLoop = true;
    b.method = Method::Classic1D;
    v = oc.View(b);
    EXPECT_FALSE(v.enabled["rMatrixTeFileCheck"] || v.enabled["singleFilesRadio"]);
    EXPECT_FALSE(v.enabled["tanPsiCosDeltaRadio"]);  // 1D classic with TE only
}

// The cases show everything from the first dot of the last path component replaced, so "p.x.y"
// becomes "p.tpr". Dots in directories and the leading dot of ".hidden" stay. When the flag is
// true the suffix is ".tst" instead of ".tpr".
TEST(OutputRules, ForcedProjectExtensionReplacesOnlyTheFileNamesSuffix)
{
    const struct {
        const char* in;
        bool project;
        const char* out;
    } cases[] = {
        {"/home/a.b/p", false, "/home/a.b/p.tpr"},
        {"/home/a.b/p.txt", false, "/home/a.b/p.tpr"},
        {"/home/a.b/p.x.y", false, "/home/a.b/p.tpr"},
        {"C:\\a.b\\proj", false, "C:\\a.b\\proj.tpr"},
        {"/home/p.tpr.bak", true, "/home/p.tst"},
        {"/home/.hidden", false, "/home/.hidden.tpr"},
        {"proj", false, "proj.tpr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForceProjectExtension(c.in, c.project), QString(c.out)) << c.in;
}

// From the cases, lo is -(1 + sin angle) * first / wavelength and hi is (1 - sin angle) * first /
// wavelength, both truncated toward zero. For example 0.5, 30 degrees and 0.6328 give -1.19 and
// 0.40, so -1 and 0.
TEST(OutputRules, PropagativeOrders)
{
    int lo = 99, hi = 99;
    ASSERT_TRUE(PropagativeOrders(0.5f, 30.0, 0.6328, &lo, &hi));
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 0);
    ASSERT_TRUE(PropagativeOrders(2.0f, 0.0, 0.5, &lo, &hi));
    EXPECT_EQ(lo, -4);
    EXPECT_EQ(hi, 4);
    ASSERT_TRUE(PropagativeOrders(1.0f, -30.0, 0.4, &lo, &hi));
    EXPECT_EQ(lo, -1);   // -(0.5 * 1) / 0.4 = -1.25
    EXPECT_EQ(hi, 3);    // 1.5 / 0.4 = 3.75
    // Presetting both to 7 shows that each failing call (zero wavelength, an overflowing quotient,
    // NaN) returns false and leaves both outputs unwritten.
    lo = hi = 7;
    EXPECT_FALSE(PropagativeOrders(1.0f, 0.0, 0.0, &lo, &hi));
    EXPECT_FALSE(PropagativeOrders(1e30f, 0.0, 1e-5, &lo, &hi));
    EXPECT_FALSE(PropagativeOrders(std::numeric_limits<float>::quiet_NaN(), 0.0, 0.5, &lo, &hi));
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 7);
}
