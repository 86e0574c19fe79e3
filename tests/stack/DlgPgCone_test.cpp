// The cone page inside the layer dialog of a 2D stack: its values to and from the record, the
// slice shown and the slice count, the preview, and the sequence file that OK writes.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "Pages2DFixture.h"
#include "model/LayerData.h"
#include "model/TextFile.h"
#include "geometry/SuperEllipse.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/editor/LayerCuts.h"
#include "stack/pages/DlgPgCone.h"
#include "stack/pages/SimplePages.h"
#include "support/FileBytes.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFilePicker.h"
#include "views/DlgShowStack.h"
#include "views/StackCrossSection.h"

using namespace stack;

namespace {

class DlgPgConeTest : public support::Pages2DTest {
protected:
    static CLayerData Cone()
    {
        CLayerData layer;
        layer.m_iType = CLayerData::ltCone3D;
        layer.m_strName = QStringLiteral("cones");
        layer.m_flThickness = 0.5f;
        layer.m_flCDx1 = 0.8f;
        layer.m_flCDy1 = 0.6f;
        layer.m_flSx1 = -0.1f;
        layer.m_flSy1 = 0.0f;
        layer.m_flPower1 = 2.0f;
        layer.m_flAngle1 = 0.0f;
        layer.m_flCDx2 = 0.2f;
        layer.m_flCDy2 = 0.2f;
        layer.m_flSx2 = 0.1f;
        layer.m_flSy2 = 0.2f;
        layer.m_flPower2 = 4.0f;
        layer.m_flAngle2 = 40.0f;
        layer.m_flPowerVertical = 1.0f;
        layer.m_iSlices = 5;
        layer.m_iResolution = 3;
        layer.m_pathSequenceFile = QStringLiteral("cone.seq");
        layer.m_medium2.m_strMaterialID = QStringLiteral("Si");
        return layer;
    }
    static QString Label(const QWidget& page) { return Find<QLabel>(page, "shownSliceLabel")->text(); }
};

}  // namespace

TEST_F(DlgPgConeTest, LoadsStoresAndWritesTheSlicesThePreviewShows)
{
    CLayerData layer = Cone();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgCone>(*dlg);
    EXPECT_EQ(Find<QLineEdit>(*page, "numberSlicesEdit")->text(), QStringLiteral("5"));
    EXPECT_EQ(Find<QLineEdit>(*page, "slicingFileEdit")->text(), QStringLiteral("cone.seq"));
    EXPECT_EQ(Find<QLabel>(*page, "medium2MaterialLabel")->text(), QStringLiteral("Si"));
    Type(*page, "verticalPowerEdit", "2");
    ASSERT_TRUE(dlg->OnOK());
    EXPECT_EQ(layer.m_iType, CLayerData::ltCone3D);
    EXPECT_FLOAT_EQ(layer.m_flPowerVertical, 2.0f);
    EXPECT_FLOAT_EQ(layer.m_flAngle2, 40.0f);
    EXPECT_EQ(layer.m_iSlices, 5);
    EXPECT_EQ(layer.m_iResolution, 3);

    // Each block of the sequence file holds the ellipse the preview shows for its slice.
    geometry::Cone cone;
    cone.bottom = {0.8f, 0.6f, -0.1f, 0.0f, 0.0f, 2.0f};
    cone.top = {0.2f, 0.2f, 0.1f, 0.2f, 40.0f, 4.0f};
    cone.verticalPower = 2.0;
    cone.slices = 5;
    CTextFile file(path("cone.seq"), CTextFile::modeRead);
    int slice = 0;
    for (int line = 0; line < file.GetLineCount(); ++line) {
        QString comment;
        file.GetLineComment(line, comment);
        if (comment != QLatin1String("CDx,CDy,Sx,Sy Top"))
            continue;
        ++slice;
        float v[4];
        ASSERT_TRUE(file.ReadValue(line, valFloat4, v));
        const geometry::SuperEllipse e = geometry::ConeSliceEllipse(cone, slice);
        EXPECT_FLOAT_EQ(v[0], 2.0f * float(e.dx)) << slice;
        EXPECT_FLOAT_EQ(v[1], 1.0f * float(e.dy)) << slice;
        EXPECT_FLOAT_EQ(v[2], 2.0f * float(e.sx)) << slice;
    }
    EXPECT_EQ(slice, 5);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DlgPgConeTest, ShownSliceAndSliceCount)
{
    CLayerData layer = Cone();
    layer.m_iSlices = 2;
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgCone>(*dlg);
    auto* chart = Find<CDgmCtrl>(*page, "crossSectionPreviewChart");
    EXPECT_EQ(Label(*page), QStringLiteral("Bottom"));
    const double bottom = support::ReadChart(*chart).Cells(kSi, 64);
    for (int i = 0; i < 5; ++i)
        page->OnShownSliceSpin(+1);
    EXPECT_EQ(page->ShownSlice(), 3) << "stops at the top";
    EXPECT_EQ(Label(*page), QStringLiteral("Top"));
    const double top = support::ReadChart(*chart).Cells(kSi, 64);
    EXPECT_LT(top, bottom);
    page->OnShownSliceSpin(-1);
    EXPECT_EQ(Label(*page), QStringLiteral("2"));

    // The count stops at 20 and 2, and changing it moves no shown slice.
    for (int i = 0; i < 25; ++i)
        page->OnSlicesSpin(+1);
    EXPECT_EQ(Find<QLineEdit>(*page, "numberSlicesEdit")->text(), QStringLiteral("20"));
    for (int i = 0; i < 25; ++i)
        page->OnSlicesSpin(-1);
    EXPECT_EQ(Find<QLineEdit>(*page, "numberSlicesEdit")->text(), QStringLiteral("2"));
    page->OnShownSliceSpin(+1);
    page->OnShownSliceSpin(-1);
    for (int i = 0; i < 5; ++i)
        page->OnShownSliceSpin(-1);
    EXPECT_EQ(page->ShownSlice(), 0) << "stops at the bottom";
    EXPECT_EQ(Label(*page), QStringLiteral("Bottom"));
}

TEST_F(DlgPgConeTest, AFewerSliceCountKeepsTheShownSlice)
{
    CLayerData layer = Cone();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgCone>(*dlg);
    for (int i = 0; i < 5; ++i)
        page->OnShownSliceSpin(+1);
    Type(*page, "numberSlicesEdit", "2");
    page->UpdatePreview();
    EXPECT_EQ(page->ShownSlice(), 5);
    EXPECT_EQ(Label(*page), QStringLiteral("5"));
    // t beyond 1: the diameters shrink on, never below 0.
    const support::ChartShown shown = support::ReadChart(*Find<CDgmCtrl>(*page, "crossSectionPreviewChart"));
    EXPECT_EQ(shown.title, QStringLiteral("Area = ZERO !"));
}

TEST_F(DlgPgConeTest, NothingToDrawSaysAreaZero)
{
    CLayerData layer = Cone();
    layer.m_flCDx2 = 0.0f;
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgCone>(*dlg);
    auto* chart = Find<CDgmCtrl>(*page, "crossSectionPreviewChart");
    EXPECT_EQ(support::ReadChart(*chart).title, QString());
    Save(*dlg, "page-cone");
    for (int i = 0; i < 6; ++i)
        page->OnShownSliceSpin(+1);
    const support::ChartShown shown = support::ReadChart(*chart);
    EXPECT_EQ(shown.title, QStringLiteral("Area = ZERO !"));
    EXPECT_EQ(shown.colors, (std::vector<platform::COLORREF>{0xFFFFFF}));
    EXPECT_EQ(shown.flags, 0x12031u);
    // With medium 1 in the colour table its cells are drawn instead.
    layer.m_medium1.m_strMaterialID = QStringLiteral("Air");
    auto dlg2 = Open(layer);
    auto* page2 = ShownPage<CDlgPgCone>(*dlg2);
    for (int i = 0; i < 6; ++i)
        page2->OnShownSliceSpin(+1);
    const support::ChartShown air = support::ReadChart(*Find<CDgmCtrl>(*page2, "crossSectionPreviewChart"));
    EXPECT_EQ(air.title, QString());
    EXPECT_DOUBLE_EQ(air.Cells(kAir, 64), 64.0 * 64.0);
}

TEST_F(DlgPgConeTest, PickingTheSlicingFile)
{
    CLayerData layer = Cone();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgCone>(*dlg);
    support::ScriptedFilePicker& picker = support::ScriptedFilePicker::Install();
    picker.answer(path("slices/new.seq"));
    page->OnBrowseSlicingFile();
    EXPECT_EQ(Find<QLineEdit>(*page, "slicingFileEdit")->text(), path("slices/new.seq"));
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, QStringLiteral("Slicing-File Selection"));
    // A name that would break the stack file's line is refused.
    picker.answer(path("it's.seq"));
    page->OnBrowseSlicingFile();
    EXPECT_EQ(Find<QLineEdit>(*page, "slicingFileEdit")->text(), path("slices/new.seq"));
    EXPECT_EQ(m_messages.messages().size(), 1u);
    support::ScriptedFilePicker::Uninstall();
}

// A sequence layer names the file the cone's slicing wrote, in µm of the stack's periods.
// "Edit" on its page and OK in the sequence editor without an edit leave the file as it was,
// byte for byte, and the cross-section draws the slices at their size before and after: the
// bottom slice as wide as the cone's own bottom, not across the whole period.
TEST_F(DlgPgConeTest, AnUneditedSequenceOkKeepsTheConesFileAndItsPicture)
{
    CLayerData cone = Cone();
    {
        auto dlg = Open(cone);
        ASSERT_TRUE(dlg->OnOK());   // writes the slices beside the stack
    }
    const QByteArray written = support::ReadFile(path("cone.seq"));
    ASSERT_TRUE(written.contains("CDx,CDy,Sx,Sy Top"));

    CLayerData sequence;
    sequence.m_iType = CLayerData::ltSequence;
    sequence.m_strName = QStringLiteral("slices");
    sequence.m_flThickness = 0.5f;
    sequence.m_pathSequenceFile = path("cone.seq");
    CrossSectionStack stack;
    stack.method = model::Method::TwoD;
    stack.periodX = 2.0f;
    stack.periodY = 1.0f;
    stack.colorTable = path("colors.txt");
    stack.cutLayer = stack::CutLayer2D;
    // The run of the cone's medium along the cut through the bottom slice, in µm.
    const auto bottomSlice = [&](const CLayerData& layer) {
        stack.layers = {&layer};
        const CrossSectionChart chart = BuildCrossSection(stack);
        EXPECT_TRUE(chart.notes.empty()) << chart.notes[0].text.toStdString();
        for (size_t i = 0; i < chart.colors.size(); ++i)
            if (chart.colors[i] == kSi && chart.rects[4 * i + 3] == 0.0f)
                return std::make_pair(chart.rects[4 * i], chart.rects[4 * i + 2]);
        return std::make_pair(-1.0f, -1.0f);
    };
    const auto coneBottom = bottomSlice(cone);
    const auto before = bottomSlice(sequence);
    EXPECT_GT(coneBottom.first, 0.0f);
    EXPECT_LT(coneBottom.second, 1.9f);
    EXPECT_NEAR(before.first, coneBottom.first, 1e-4f);
    EXPECT_NEAR(before.second, coneBottom.second, 1e-4f);

    {
        auto dlg = Open(sequence);
        auto* page = ShownPage<CDlgPgSequence>(*dlg);
        support::ModalAnswer<CDlgGitterParam> editor([](CDlgGitterParam& ed) {
            EXPECT_TRUE(ed.Model().SequenceMode());
            EXPECT_TRUE(ed.OnOK());
        });
        page->OnEdit();
        ASSERT_TRUE(dlg->OnOK());
    }
    EXPECT_EQ(support::ReadFile(path("cone.seq")).toStdString(), written.toStdString());
    const auto after = bottomSlice(sequence);
    EXPECT_EQ(after, before);

    // An edit (a comment) writes the file with the editor's comments; its slices keep their
    // names and their µm, and are still drawn at their size.
    {
        QString name = path("cone.seq");
        CDlgGitterParam ed(nullptr, m_board, name);
        Find<QPlainTextEdit>(ed, "commentText")->setPlainText(QStringLiteral("looked at"));
        ASSERT_TRUE(ed.OnOK());
    }
    const QByteArray edited = support::ReadFile(path("cone.seq"));
    EXPECT_FALSE(edited.contains("CDx,CDy,Sx,Sy Top"));
    EXPECT_TRUE(edited.contains("looked at"));
    const auto afterEdit = bottomSlice(sequence);
    EXPECT_NEAR(afterEdit.first, before.first, 1e-4f);
    EXPECT_NEAR(afterEdit.second, before.second, 1e-4f);
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('\n').toStdString();

    std::vector<const CLayerData*> layers{&sequence, &cone};
    CrossSectionView view;
    view.method = model::Method::TwoD;
    view.colorTable = stack.colorTable;
    CDlgShowStack show([&] { return layers; }, QString(), true, 2.0f, 1.0f, view, nullptr,
                       stack::CutLayer2D);
    show.resize(640, 520);
    support::SaveRender(show, QStringLiteral("cross_section_cone_sequence_after_ok"));
}
