// The refractive-index editor offscreen: every input type from the dialog into the record and
// its block, the data sets of a formula, the n&k plot, the colour of the material, OK refused
// and Cancel, and a picture of each type's controls.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "board/settings/RCWA_ColTab.h"
#include "board/window/BoardContext.h"
#include "board/window/Help.h"
#include "model/RefractionData.h"
#include "model/TextFile.h"
#include "platform/Settings.h"
#include "stack/refrindex/DlgRefrIndex.h"
#include "stack/refrindex/RefrIndexEditor.h"
#include "support/FileBytes.h"
#include "support/AccessibleNames.h"
#include "support/AssistiveTool.h"
#include "support/Controls.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"
#include "support/Render.h"
#include "support/RecordingProgram.h"
#include "support/ScriptedFilePicker.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"

namespace {

constexpr const char* kCoefEdits[6] = {"n1Edit", "n2Edit", "n3Edit", "n4Edit", "n5Edit", "n6Edit"};

class IndexEditor : public support::TempFileTest {
protected:
    IndexEditor() : TempFileTest("ColorTab.txt")
    {
        write("Si   255\nGlass   65280\n");
        QDir(m_dir.path()).mkpath(QStringLiteral("NKData"));
        // Every formula has its (empty) data-set file.
        for (const char* f : {"Buchdahl", "Cauchy", "Drude", "Lorenz", "Quad", "Sellmeier",
                              "Schott", "Sellmeier_Schott"})
            write("", (QByteArray("NKData/") + f + ".nkk").constData());
        setup.colorTable = path();
        setup.nkDataDir = path("NKData");
        setup.installDir = m_dir.path();
    }

    template <class T = QLineEdit>
    static T* Get(const QWidget& w, const char* name)
    {
        return support::Control<T>(w, QString::fromLatin1(name));
    }
    static void SetText(QWidget& w, const char* name, const QString& text)
    {
        Get(w, name)->setText(text);
    }
    static void ChooseType(CDlgRefrIndex& d, int type)
    {
        QComboBox* list = Get<QComboBox>(d, "inputTypeCombo");
        list->setCurrentIndex(type);
        emit list->activated(type);
    }
    static void Click(QWidget& w, const char* name) { Get<QPushButton>(w, name)->click(); }
    static QByteArray Block(const CRefractionData& r)
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("block.txt"));
        {
            CTextFile out(file, CTextFile::modeCreate);
            EXPECT_TRUE(r.WriteBlock(&out));
        }
        return support::ReadFile(file);
    }

    stack::RefrIndexSetup setup;
    support::MessageRecorder recorder;
};

// Each input type typed into the dialog reaches the record and is written as its block;
// opened again, the dialog shows what was stored.
TEST_F(IndexEditor, EveryTypeRoundTripsIntoTheRecordAndItsBlock)
{
    write("plain header\n2\n500 1.4 0.0\n600 1.6 0.1\n", "glass.nk");
    const QByteArray file = path("glass.nk").toUtf8();
    const QByteArray coefLines[6] = {
        "1.500000             // n1\n", "2.500000             // n2\n",
        "3.500000             // n3\n", "4.500000             // n4\n",
        "5.500000             // n5\n", "6.500000             // n6\n"};
    struct Case {
        int type;
        const char* typeLine;
    };
    const Case cases[] = {
        {0, "0                    // 'Si'   *Direct Input*\n"},
        {1, "1                    // 'Si'   *File Location*\n"},
        {2, "2                    // 'Si'   *Buchdahl*\n"},
        {3, "3                    // 'Si'   *Cauchy*\n"},
        {4, "4                    // 'Si'   *Drude*\n"},
        {5, "5                    // 'Si'   *Lorenz*\n"},
        {6, "6                    // 'Si'   *Quad*\n"},
        {7, "7                    // 'Si'   *Sellmeier*\n"},
        {8, "8                    // 'Si'   *Schott*\n"},
        {9, "9                    // 'Si'   *Sellmeier_Schott*\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        recorder.clear();
        CRefractionData record;
        record.m_flXPos = 0.3f;   // not the editor's: stays
        {
            CDlgRefrIndex d(&record, nullptr, QString(), setup);
            ChooseType(d, c.type);
            SetText(d, "materialIdEdit", "Si");
            SetText(d, "realPartEdit", "1.25");
            SetText(d, "imaginaryPartEdit", "0.03");
            SetText(d, "fileLocationEdit", path("glass.nk"));
            for (int i = 0; i < 6; ++i)
                SetText(d, kCoefEdits[i], QString::number(1.5 + i));
            Click(d, "okButton");
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();
        EXPECT_EQ(record.m_iType, c.type);
        EXPECT_EQ(record.m_strMaterialID, "Si");
        EXPECT_EQ(record.m_flXPos, 0.3f);

        QByteArray expected = c.typeLine;
        if (c.type == 0)
            expected += "(1.250000,0.030000)  // Refraction Index\n";
        else if (c.type == 1)
            expected += "'" + file + "' // Refraction Index File\n";
        for (int i = 0; i < CRefractionData::CoefficientCount(c.type); ++i)
            expected += coefLines[i];
        EXPECT_EQ(Block(record).toStdString(), expected.toStdString());

        CDlgRefrIndex again(&record, nullptr, QString(), setup);
        EXPECT_EQ(Get<QComboBox>(again, "inputTypeCombo")->currentIndex(), c.type);
        EXPECT_EQ(Get(again, "realPartEdit")->text(), "1.25");
        EXPECT_EQ(Get(again, "fileLocationEdit")->text(), path("glass.nk"));
        EXPECT_EQ(Get(again, "n6Edit")->text(), "6.5");
    }
}

// Saved, chosen and deleted through the dialog, a formula's sets leave the golden file; the
// chosen set's name reaches the record.
TEST_F(IndexEditor, DataSetsSavedChosenAndDeletedLeaveTheExpectedFile)
{
    CRefractionData record;
    record.m_iType = CRefractionData::riCauchy;
    record.m_strDataSet = "from the file";
    CDlgRefrIndex d(&record, nullptr, "Medium 1 Index Editor", setup);
    EXPECT_EQ(d.windowTitle(), "Medium 1 Index Editor");
    QComboBox* sets = Get<QComboBox>(d, "dataSetCombo");
    EXPECT_EQ(sets->currentText(), "from the file");

    struct Save {
        const char* name;
        float n1, n2, n3;
    };
    for (const Save& s : {Save{"Fused Silica", 1.4580f, 0.00354f, 0.0f},
                          Save{"bk7", 1.5046f, 0.00420f, 0.0f},
                          Save{"Air", 1.0f, 0.0f, 0.0f},
                          Save{"SF11", 1.7540f, 0.01180f, 0.00043f}}) {
        sets->setEditText(QString::fromLatin1(s.name));
        SetText(d, "n1Edit", QString::number(s.n1));
        SetText(d, "n2Edit", QString::number(s.n2));
        SetText(d, "n3Edit", QString::number(s.n3));
        Click(d, "saveDataSetButton");
    }
    EXPECT_EQ(sets->count(), 4);
    EXPECT_EQ(sets->itemText(1), "bk7");

    // Choosing fills the coefficients and names the set.
    emit sets->activated(1);
    EXPECT_EQ(Get(d, "n1Edit")->text(), "1.5046");
    EXPECT_EQ(sets->currentText(), "bk7");

    // Delete the chosen "Air".
    sets->setCurrentIndex(0);
    Click(d, "deleteDataSetButton");
    EXPECT_EQ(sets->count(), 3);

    emit sets->activated(0);   // "bk7"
    Click(d, "okButton");
    EXPECT_EQ(record.m_strDataSet, "bk7");
    EXPECT_FLOAT_EQ(record.m_flCoef[0], 1.5046f);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();

    const QByteArray written = support::ReadFile(path("NKData/Cauchy.nkk"));
    const QString golden = QStringLiteral(TALVEN_SOURCE_DIR "/tests/stack/golden/Cauchy.nkk");
    if (qEnvironmentVariableIsSet("TALVEN_UPDATE_GOLDEN"))
        support::WriteFile(golden, written);
    EXPECT_EQ(written.toStdString(), support::ReadFile(golden).toStdString());
}

TEST_F(IndexEditor, SwitchingFormulaKeepsCoefficientsAndListsItsSets)
{
    write("1.000000 2.000000 3.000000 // metal\n", "NKData/Drude.nkk");
    CRefractionData record;
    record.m_iType = CRefractionData::riCauchy;
    record.m_flCoef[0] = 1.25f;
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    ChooseType(d, CRefractionData::riDrude);
    EXPECT_EQ(Get(d, "n1Edit")->text(), "1.25");
    QComboBox* sets = Get<QComboBox>(d, "dataSetCombo");
    ASSERT_EQ(sets->count(), 1);
    EXPECT_EQ(sets->itemText(0), "metal");
}

// A type chosen past the question before a data set is overwritten (by an assistive tool) is
// given back: the set is saved into the file of the formula it was typed for.
TEST_F(IndexEditor, ATypeChosenPastTheOverwriteQuestionIsGivenBack)
{
    write("1.000000 2.000000 3.000000 // metal\n", "NKData/Cauchy.nkk");
    CRefractionData record;
    record.m_iType = CRefractionData::riCauchy;
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    QComboBox* type = Get<QComboBox>(d, "inputTypeCombo");
    Get<QComboBox>(d, "dataSetCombo")->setEditText("metal");
    SetText(d, "n1Edit", "1.5");
    recorder.answer(platform::IDYES);
    recorder.whileUp([&] { support::ChooseByTool(type, CRefractionData::riDrude); });
    Click(d, "saveDataSetButton");
    EXPECT_EQ(recorder.texts(), QStringList{"\"metal\" overwrite?"});
    EXPECT_EQ(type->currentIndex(), CRefractionData::riCauchy);
    EXPECT_EQ(support::ReadFile(path("NKData/Cauchy.nkk")),
              "1.500000 0.000000 0.000000 // metal\n");
    EXPECT_EQ(support::ReadFile(path("NKData/Drude.nkk")), "");
}

// A formula without a data-set file yet lists nothing and says nothing; the first save creates
// the file.
TEST_F(IndexEditor, MissingDataSetFileIsCreatedBySaving)
{
    QFile::remove(path("NKData/Quad.nkk"));
    CRefractionData record;
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    ChooseType(d, CRefractionData::riQuad);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    Get<QComboBox>(d, "dataSetCombo")->setEditText("q");
    SetText(d, "n5Edit", "0.5");
    Click(d, "saveDataSetButton");
    EXPECT_EQ(support::ReadFile(path("NKData/Quad.nkk")),
              "0.000000 0.000000 0.000000 0.000000 0.500000 // q\n");
}

TEST_F(IndexEditor, NkFilePlotsItsPointsOverTheirRange)
{
    // Wavelengths beyond 10000 nm are part of the range as well.
    write("color:Glass\n3\n9000 1.5 0.25\n12000.5 1.25 0.5\n15000 1.75 0\n", "ir.nk");
    CRefractionData record;
    record.m_iType = CRefractionData::riFile;
    record.m_pathIndexFile = path("ir.nk");
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();
    EXPECT_EQ(d.Values().materialId, "Glass");       // from the header
    EXPECT_EQ(d.ShownColor(), 65280u);

    CDiagramData chart;
    d.Chart()->GetData(&chart);
    EXPECT_EQ(chart.dwFlags, 0x803Bu);
    EXPECT_EQ(chart.pszTitle, "n&k vs. wavelength");
    EXPECT_EQ(chart.flXmin, 9000.0f);
    EXPECT_EQ(chart.flXmax, 15000.0f);
    EXPECT_EQ(chart.bFooter, 1);
    ASSERT_EQ(chart.nItems, 2u);
    EXPECT_EQ(chart.pnPoints[0], 3u);
    EXPECT_EQ(chart.pnPoints[1], 3u);
    const std::vector<float> expected = {9000, 1.5f, 12000.5f, 1.25f, 15000, 1.75f,
                                         9000, 0.25f, 12000.5f, 0.5f, 15000, 0};
    EXPECT_EQ(std::vector<float>(chart.pData, chart.pData + 12), expected);
    EXPECT_EQ(chart.pColors[0], 0x0000FFu);
    EXPECT_EQ(chart.pColors[1], 0x00FF00u);
    EXPECT_EQ(Get(d, "xminEdit")->text(), "9000");
    EXPECT_EQ(Get(d, "xmaxEdit")->text(), "15000");

    // "n/1-n" plots 1 - n; an edited xmin replots with it.
    Get<QCheckBox>(d, "oneMinusNCheck")->click();
    SetText(d, "xminEdit", "10000");
    d.Chart()->GetData(&chart);
    EXPECT_EQ(chart.pszTitle, "delta&beta vs. wavelength");
    EXPECT_EQ(chart.flXmin, 10000.0f);
    EXPECT_FLOAT_EQ(chart.pData[1], -0.5f);
    EXPECT_FLOAT_EQ(chart.pData[7], 0.25f);   // k stays
}

// A range typed, or "n/1-n" ticked, with no file to plot (none named, or the named one gone)
// plots nothing and says nothing at each key.
TEST_F(IndexEditor, ARangeTypedWithoutAFileSaysNothing)
{
    for (const QString& file : {QString(), path("gone.nk")}) {
        SCOPED_TRACE(file.toStdString());
        CRefractionData record;
        record.m_iType = CRefractionData::riFile;
        record.m_pathIndexFile = file;
        CDlgRefrIndex d(&record, nullptr, QString(), setup);
        recorder.clear();  // a named file that is gone has been reported on opening
        QTest::keyClicks(Get(d, "xminEdit"), "400");
        Get<QCheckBox>(d, "oneMinusNCheck")->click();
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();
    }
}

TEST_F(IndexEditor, BrokenNkFileGivesItsMessageAndNoPlot)
{
    write("h\n2147483647\n500 1.4 0\n", "broken.nk");
    CRefractionData record;
    record.m_iType = CRefractionData::riFile;
    record.m_pathIndexFile = path("broken.nk");
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.texts()[0].startsWith(path("broken.nk") + "\n\nError in Line 2:\n"));
    CDiagramData chart;
    d.Chart()->GetData(&chart);
    EXPECT_EQ(chart.dwFlags & DGF_VALID, 0u);
    // Typing a range replots quietly: the file has been reported already.
    SetText(d, "xmaxEdit", "900");
    EXPECT_EQ(recorder.messages().size(), 1u);
}

// The picker starts in the remembered folder, remembers the new one, and takes the material
// from the file's header.
// A path typed into the field counts as soon as the field is left, as a picked one does; a
// relative one lies in the current (installation) folder.
TEST_F(IndexEditor, TypedNkFileNamesItsMaterialWhenTheFieldIsLeft)
{
    write("color:Si\n1\n500 3.5 0.1\n", "NKData/si.nk");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    CRefractionData record;
    record.m_iType = CRefractionData::riFile;
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    Get(d, "fileLocationEdit")->setText(QStringLiteral("NKData/si.nk"));
    emit Get(d, "fileLocationEdit")->editingFinished();
    EXPECT_EQ(Get(d, "materialIdEdit")->text(), "Si");
    EXPECT_EQ(d.ShownColor(), 255u);
    CDiagramData chart;
    d.Chart()->GetData(&chart);
    EXPECT_EQ(chart.pnPoints[0], 1u);
    QDir::setCurrent(previous);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
}

TEST_F(IndexEditor, PickedNkFileNamesItsMaterial)
{
    write("color:Si\n1\n500 3.5 0.1\n", "NKData/si.nk");
    platform::WriteProfileString("Directories", "RefrIndexFiles", m_dir.path());
    support::ScriptedFilePicker& picker = support::ScriptedFilePicker::Install();
    picker.answer(path("NKData/si.nk"));
    CRefractionData record;
    record.m_iType = CRefractionData::riFile;
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    EXPECT_FALSE(Get<QPushButton>(d, "notePadButton")->isVisibleTo(&d));   // no file: no NotePad
    picker.whileUp([&] { support::TouchEverythingByTool(d); });  // changes nothing the pick sets
    Click(d, "selectNkFileButton");
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, "Select Refraction Index File");
    EXPECT_EQ(picker.requests()[0].directory, m_dir.path());
    support::ScriptedFilePicker::Uninstall();
    EXPECT_EQ(platform::GetProfileString("Directories", "RefrIndexFiles"), path("NKData"));
    EXPECT_EQ(Get(d, "fileLocationEdit")->text(), path("NKData/si.nk"));
    EXPECT_EQ(Get(d, "materialIdEdit")->text(), "Si");
    EXPECT_EQ(d.ShownColor(), 255u);
    EXPECT_TRUE(Get<QPushButton>(d, "notePadButton")->isVisibleTo(&d));
    CDiagramData chart;
    d.Chart()->GetData(&chart);
    EXPECT_EQ(chart.pnPoints[0], 1u);
    d.Chart()->grab();   // a single wavelength gives the plot no width: still drawn

    // A typed identifier shows its colour when the table holds it, else keeps the colour.
    SetText(d, "materialIdEdit", "Glass");
    EXPECT_EQ(d.ShownColor(), 65280u);
    SetText(d, "materialIdEdit", " Glass");
    EXPECT_EQ(d.ShownColor(), 65280u);
    // A colour chosen on the button is shown only: the material keeps its name.
    CRCWA_ColTab::SetColorChooser([](QWidget*, platform::COLORREF* c) {
        *c = 0xFF0000;
        return true;
    });
    Click(d, "colorCodeButton");
    CRCWA_ColTab::SetColorChooser(nullptr);
    EXPECT_EQ(d.ShownColor(), 0xFF0000u);
    EXPECT_EQ(Get(d, "materialIdEdit")->text(), " Glass");
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();
}

// A picked n&k file whose name holds a quote is refused as a typed one is, naming the field:
// the field keeps the file it named.
TEST_F(IndexEditor, PickedNkFileNameHoldingAQuoteIsRefused)
{
    write("color:Si\n1\n500 3.5 0.1\n", "NKData/si.nk");
    write("color:Glass\n1\n500 1.5 0\n", "NKData/Schott's glass.nk");
    support::ScriptedFilePicker& picker = support::ScriptedFilePicker::Install();
    picker.answer(path("NKData/Schott's glass.nk"));
    CRefractionData record;
    record.m_iType = CRefractionData::riFile;
    record.m_pathIndexFile = path("NKData/si.nk");
    CDlgRefrIndex d(&record, nullptr, QStringLiteral("Medium 1 Index Editor"), setup);
    Click(d, "selectNkFileButton");
    support::ScriptedFilePicker::Uninstall();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.texts()[0],
              "File Location: This path cannot be named in a control file (it holds a quote or a "
              "line break):\n" + path("NKData/Schott's glass.nk"));
    EXPECT_EQ(recorder.messages()[0].caption, "Medium 1 Index Editor");
    EXPECT_EQ(Get(d, "fileLocationEdit")->text(), path("NKData/si.nk"));
    EXPECT_EQ(Get(d, "materialIdEdit")->text(), "Si");
    Click(d, "okButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(record.m_pathIndexFile, path("NKData/si.nk"));
}

TEST_F(IndexEditor, OkRefusedAndCancelChangeNothing)
{
    CRefractionData record;
    record.m_iType = CRefractionData::riCauchy;
    record.m_flCoef[1] = 0.5f;
    record.m_strMaterialID = "Glass";
    record.m_strDataSet = "kept";
    const QByteArray before = Block(record);

    struct Case {
        const char* name;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"no file", "", "No Refraction Index File selected"},
        {"missing file", "gone.nk", "File is missed: "},
        {"table that does not read", "bad.nk", ""},
        // The stack file would hold 'NKData/Schott' and name a file that does not exist.
        {"name holding a quote", "Schott's glass.nk",
         "File Location: This path cannot be named in a control file (it holds a quote or a "
         "line break):\n"},
        {"n is no number", nullptr, "Real Part: Please enter a number."},
    };
    // Its own error message had just been shown, and OK took the file all the same.
    support::WriteFile(path("bad.nk"), "color:Si\n3\n500 1.5 0\n");
    support::WriteFile(path("Schott's glass.nk"), "color:Si\n1\n500 1.5 0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        CDlgRefrIndex d(&record, nullptr, QString(), setup);
        ChooseType(d, c.file ? CRefractionData::riFile : CRefractionData::riDirect);
        SetText(d, "fileLocationEdit", c.file && *c.file ? path(c.file) : QString());
        SetText(d, "realPartEdit", c.file ? "2" : "2,5");
        SetText(d, "materialIdEdit", "Si");
        Get<QComboBox>(d, "dataSetCombo")->setEditText("changed");
        Click(d, "okButton");
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(recorder.texts().size(), 1);
        EXPECT_TRUE(recorder.texts()[0].startsWith(QString::fromLatin1(c.message)))
            << recorder.texts()[0].toStdString();
        if (c.file && *c.file) {   // the message names the file
            EXPECT_TRUE(recorder.texts()[0].contains(path(c.file)))
                << recorder.texts()[0].toStdString();
        }
        Click(d, "cancelButton");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(Block(record), before);
        EXPECT_EQ(record.m_strDataSet, "kept");
    }
}

// The fields show six significant digits; a coefficient the user did not change keeps every
// digit it had, through OK and through a change of type and back. Only what was typed is
// read from its text.
TEST_F(IndexEditor, OkWithoutAnEditKeepsEveryDigit)
{
    CRefractionData bk7;
    bk7.m_iType = CRefractionData::riSellmeier;
    const float coef[5] = {1.03961212f, 0.00600069867f, 0.231792344f, 0.0200179144f, 103.560654f};
    std::copy(coef, coef + 5, bk7.m_flCoef);
    bk7.m_strDataSet = "BK7";
    {
        CRefractionData record = bk7;
        CDlgRefrIndex d(&record, nullptr, QString(), setup);
        EXPECT_EQ(Get(d, "n5Edit")->text(), "103.561");
        ChooseType(d, CRefractionData::riSchott);
        ChooseType(d, CRefractionData::riSellmeier);
        Click(d, "okButton");
        ASSERT_EQ(d.result(), QDialog::Accepted);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(record.m_flCoef[i], coef[i]) << "n" << i + 1;
        EXPECT_EQ(Block(record), Block(bk7));
    }
    {
        CRefractionData record = bk7;
        CDlgRefrIndex d(&record, nullptr, QString(), setup);
        SetText(d, "n2Edit", "0.5");
        SetText(d, "n5Edit", "103.561");   // typed over with the text it showed
        Click(d, "okButton");
        ASSERT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(record.m_flCoef[1], 0.5f);
        EXPECT_EQ(record.m_flCoef[4], 103.560654f);
        EXPECT_EQ(record.m_flCoef[0], coef[0]);
        EXPECT_EQ(record.m_flCoef[3], coef[3]);
    }
    // A direct index the same way: n and k that show rounded stay whole.
    CRefractionData direct;
    direct.m_flN = 1.23456789f;
    direct.m_flK = 0.000123456789f;
    CDlgRefrIndex d(&direct, nullptr, QString(), setup);
    Click(d, "okButton");
    EXPECT_EQ(direct.m_flN, 1.23456789f);
    EXPECT_EQ(direct.m_flK, 0.000123456789f);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();
}

// Enter and Esc in a field move to the next field; only OK and Cancel close.
TEST_F(IndexEditor, EnterAndEscInAFieldDoNotClose)
{
    CRefractionData record;
    record.m_iType = CRefractionData::riCauchy;
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    d.show();
    QApplication::setActiveWindow(&d);
    QLineEdit* n2 = Get(d, "n2Edit");
    n2->setFocus();
    QTest::keyClick(n2, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.focusWidget(), n2);
    QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    Get<QPushButton>(d, "cancelButton")->setFocus();
    QTest::keyClick(Get<QPushButton>(d, "cancelButton"), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// NotePad and the colour table's "..." open the text editor and wait for it; a picked file
// that does not exist is opened there and then forgotten; "?" opens the editor's section.
TEST_F(IndexEditor, EditorAndHelp)
{
    support::RecordingEditor editor(path("editor.sh"));
    write("color:Si\n1\n500 3.5 0.1\n", "si.nk");
    CRefractionData record;
    record.m_iType = CRefractionData::riFile;
    record.m_pathIndexFile = path("si.nk");
    CDlgRefrIndex d(&record, nullptr, QString(), setup);
    EXPECT_EQ(d.ShownColor(), 255u);
    Click(d, "notePadButton");
    Click(d, "showColorTableButton");
    EXPECT_EQ(editor.log(), (path("si.nk") + "|" + path() + "|").toUtf8());

    support::ScriptedFilePicker& picker = support::ScriptedFilePicker::Install();
    picker.answer(path("new.nk"));
    Click(d, "selectNkFileButton");
    support::ScriptedFilePicker::Uninstall();
    EXPECT_TRUE(editor.log().endsWith((path("new.nk") + "|").toUtf8()));
    EXPECT_EQ(Get(d, "fileLocationEdit")->text(), "");
    EXPECT_EQ(Get(d, "materialIdEdit")->text(), "");
    EXPECT_EQ(d.ShownColor(), 0u);

    QUrl opened;
    board::SetHelpOpener([&opened](const QUrl& url) { opened = url; });
    Click(d, "helpButton");
    board::SetHelpOpener(nullptr);
    EXPECT_EQ(opened.fragment(), "index-editor");
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();

    // An editor that cannot be started is reported once, by the opener, naming what it tried.
    QFile::remove(editor.path());
    Click(d, "showColorTableButton");
    ASSERT_EQ(recorder.messages().size(), 1u) << recorder.texts().join("|").toStdString();
    EXPECT_TRUE(recorder.texts()[0].contains(editor.path()));
    EXPECT_TRUE(d.isEnabled());
}

// The entry point the stack editor and the pages call: the editor runs modally with the
// board's colour table and NKData folder; OK changes the medium, Cancel does not, and a
// context without a board still opens it.
TEST_F(IndexEditor, EntryPointRunsTheEditorModally)
{
    write("1.100000 2.200000 3.300000 // listed\n", "NKData/Cauchy.nkk");
    CBoardParams params;
    params.m_pathColorTab = path();
    board::BoardContext context;
    context.params = &params;
    context.folders.nkData = path("NKData");
    context.folders.install = m_dir.path();

    // Answers the editor once it runs: its title, colour and list, then OK or Cancel.
    auto answer = [this](bool ok) {
        return [this, ok](CDlgRefrIndex& d) {
            EXPECT_EQ(d.windowTitle(), "Superstrate Index Editor");
            SetText(d, "n1Edit", "1.75");
            if (ok) {
                EXPECT_EQ(d.ShownColor(), 255u);
                EXPECT_EQ(Get<QComboBox>(d, "dataSetCombo")->count(), 1);
            }
            Click(d, ok ? "okButton" : "cancelButton");
        };
    };
    CRefractionData medium;
    medium.m_iType = CRefractionData::riCauchy;
    medium.m_strMaterialID = "Si";
    {
        support::ModalAnswer<CDlgRefrIndex> cancel(answer(false));
        EXPECT_FALSE(stack::EditRefractiveIndex(nullptr, context, medium, "Superstrate Index Editor"));
    }
    EXPECT_EQ(medium.m_flCoef[0], 0.0f);
    {
        support::ModalAnswer<CDlgRefrIndex> ok(answer(true));
        EXPECT_TRUE(stack::EditRefractiveIndex(nullptr, context, medium, "Superstrate Index Editor"));
    }
    EXPECT_EQ(medium.m_flCoef[0], 1.75f);

    medium.m_iType = CRefractionData::riDirect;   // no data-set file needed
    {
        support::ModalAnswer<CDlgRefrIndex> cancel(answer(false));
        EXPECT_FALSE(stack::EditRefractiveIndex(nullptr, board::BoardContext(), medium,
                                                "Superstrate Index Editor"));
    }
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();
}

// Each input type shows its own controls and hides the others', whether the dialog opens on
// the type or the user chooses it; NotePad only once a file is named.
TEST_F(IndexEditor, EachTypeShowsItsOwnControls)
{
    write("color:Si\n1\n500 3.5 0.1\n", "si.nk");
    const QStringList direct = {"realPartLabel", "realPartEdit", "imaginaryPartLabel",
                                "imaginaryPartEdit"};
    const QStringList file = {"fileLocationLabel", "fileLocationEdit", "selectNkFileButton",
                              "plotArea"};
    const auto formula = [](int count) {
        QStringList names = {"selectDataSetGroup"};
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("n%1Edit").arg(i) << QStringLiteral("n%1Label").arg(i);
        return names;
    };
    QStringList all = direct + file + formula(6) + QStringList{"notePadButton"};
    all.sort();
    struct Case {
        int type;
        bool fileNamed;
        QStringList shown;
    } cases[] = {
        {CRefractionData::riDirect, true, direct},
        {CRefractionData::riFile, false, file},
        {CRefractionData::riFile, true, file + QStringList{"notePadButton"}},
        {CRefractionData::riCauchy, true, formula(3)},
        {CRefractionData::riBuchdahl, false, formula(4)},
        {CRefractionData::riQuad, false, formula(5)},
        {CRefractionData::riSellmeierSchott, false, formula(6)},
    };
    for (Case& c : cases) {
        c.shown.sort();
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << (c.fileNamed ? " named" : "")
                                            << (chosen ? " chosen" : " opened"));
            CRefractionData record;
            record.m_iType = chosen ? CRefractionData::riDirect : c.type;
            if (c.fileNamed)
                record.m_pathIndexFile = path("si.nk");
            CDlgRefrIndex d(&record, nullptr, QString(), setup);
            if (chosen)
                ChooseType(d, c.type);
            QStringList shown;
            for (const QString& name : all)
                if (support::Control<QWidget>(d, name)->isVisibleTo(&d))
                    shown << name;
            EXPECT_EQ(shown, c.shown);
        }
    }
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();
}

// One picture per input type, under build/screens.
TEST_F(IndexEditor, RendersEachTypesControls)
{
    write("color:Si\n4\n400 1.47 0.0\n500 1.46 0.001\n600 1.458 0.002\n700 1.455 0.0\n", "si.nk");
    write("1.458000 0.003540 0.000000 // Fused Silica\n", "NKData/Cauchy.nkk");
    for (int type = 0; type <= 9; ++type) {
        SCOPED_TRACE(type);
        CRefractionData record;
        record.m_iType = type;
        record.m_pathIndexFile = path("si.nk");
        record.m_strMaterialID = "Glass";
        record.m_strDataSet = type == 3 ? "Fused Silica" : "";
        CDlgRefrIndex d(&record, nullptr, QStringLiteral("Superstrate Index Editor"), setup);
        d.show();
        QApplication::processEvents();
        support::SaveRender(d, QStringLiteral("refrindex-type%1").arg(type));
        EXPECT_EQ(support::AccessibleNameFaults(&d), QStringList());
        // Without the plot the dialog is shorter.
        EXPECT_EQ(d.Chart()->isVisibleTo(&d), type == CRefractionData::riFile);
    }
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join("|").toStdString();
}

}  // namespace
