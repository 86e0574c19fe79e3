// The layer dialog's tables and rules without a window, and the cone's sequence file.
#include <QDir>
#include <gtest/gtest.h>

#include "model/LayerData.h"
#include "model/TextFile.h"
#include "stack/layer/ConeSlicing.h"
#include "stack/layer/LayerTypes.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/TempFileTest.h"

using namespace stack;
using model::Method;

namespace {

QStringList Texts(Method method, bool sequenceMode)
{
    QStringList t;
    for (const TypeEntry& e : TypeEntries(method, sequenceMode))
        t << e.text;
    return t;
}

}  // namespace

// Each list is pinned in full and in order, so a change in order shows here as well as a change in
// content; in sequence mode each method keeps some of its entries and drops others.
TEST(LayerTypes, EachMethodOffersItsListAndSequenceModeDropsWhatASequenceCannotHold)
{
    EXPECT_EQ(Texts(Method::Classic1D, false),
              (QStringList{"Thin film", "RF Polygon", "RF Sine", "RCWA Slice Hard",
                           "RCWA Slice Gradient", "Slicing Polygon", "Slicing Fourier",
                           "Slicing Multilayer", "Sequence"}));
    // Conical1D in sequence mode still offers Sequence, but none of the three Slicing types that
    // Classic1D lists outside sequence mode.
    EXPECT_EQ(Texts(Method::Conical1D, true),
              (QStringList{"Thin film", "RF Polygon", "RF Sine", "RCWA Slice Hard",
                           "RCWA Slice Gradient", "Sequence"}));
    EXPECT_EQ(Texts(Method::CMethod1D, false),
              (QStringList{"Thin film", "CCM_Polygon", "CCM_Sinus", "Parallel to Previous",
                           "Sequence"}));
    // For CMethod1D, sequence mode removes only the Sequence entry itself.
    EXPECT_EQ(Texts(Method::CMethod1D, true),
              (QStringList{"Thin film", "CCM_Polygon", "CCM_Sinus", "Parallel to Previous"}));
    EXPECT_EQ(Texts(Method::TwoD, false),
              (QStringList{"Thin film", "Patch_2D", "Ellipse_2D", "Fill_2D", "Cone_3D",
                           "Sequence"}));
    // TwoD in sequence mode keeps five of its six entries; which one it drops is not pinned here.
    EXPECT_EQ(Texts(Method::TwoD, true).size(), 5);

    // Pages exist for the whole list, whether sequence mode hides an entry or not.
    EXPECT_EQ(PagesToCreate(Method::CMethod1D), (std::vector<int>{150, 159, 153, 185}));
    // TwoD and Classic1D get one page id per entry (six and nine), while CMethod1D lists five
    // entries but gets four ids, its thin film entry having page pgNone as checked below.
    EXPECT_EQ(PagesToCreate(Method::TwoD), (std::vector<int>{151, 157, 158, 162, 163, 153}));
    EXPECT_EQ(PagesToCreate(Method::Classic1D),
              (std::vector<int>{151, 150, 159, 152, 154, 155, 156, 153, 175}));

    // EntryForType returns the index of the entry holding a layer type, or -1 when the method does
    // not offer it; an entry's name is separate from its shown text, since CMethod1D's "Thin film"
    // entry is named "Plane".
    const auto cm = TypeEntries(Method::CMethod1D, false);
    EXPECT_EQ(cm[EntryForType(cm, CLayerData::ltThinFilm)].name, QStringLiteral("Plane"));
    EXPECT_EQ(cm[EntryForType(cm, CLayerData::ltThinFilm)].page, pgNone);
    // Index 3 is "Parallel to Previous", the fourth text of the CMethod1D list.
    EXPECT_EQ(EntryForType(cm, CLayerData::ltCParallel), 3);
    EXPECT_EQ(EntryForType(cm, CLayerData::ltCone3D), -1);
    const auto twoD = TypeEntries(Method::TwoD, false);
    // The TwoD Sequence entry shows "Sequence" but is named "Sequence 2D".
    EXPECT_EQ(twoD[EntryForType(twoD, CLayerData::ltSequence)].name, QStringLiteral("Sequence 2D"));
}

TEST(LayerTypes, CommonControlsAndSizeFollowThePage)
{
    // The flags returned depend on the page and on the second argument; the RCWA discrete page
    // shows the skew control and no medium group.
    const CommonLayout rcwa = LayoutForPage(pgRCWADiscrete, false);
    EXPECT_TRUE(rcwa.skew);
    EXPECT_FALSE(rcwa.mediumGroup);
    // The multislice page keeps its thickness field disabled and has no medium group.
    const CommonLayout multi = LayoutForPage(pgMultiSlice, false);
    EXPECT_FALSE(multi.thicknessEnabled);
    EXPECT_FALSE(multi.mediumGroup);
    EXPECT_FALSE(LayoutForPage(pgSequence, false).mediumGroup);
    // With the second argument true, the RF polygon page shows the medium group but neither its
    // Edit button nor the thickness.
    const CommonLayout top = LayoutForPage(pgRFPolygon, true);
    EXPECT_TRUE(top.mediumGroup);
    EXPECT_FALSE(top.mediumEdit);
    EXPECT_FALSE(top.thicknessShown);
    // The top thin film ("Plane") keeps a disabled "Edit" in its group, not an empty box.
    const CommonLayout plane = LayoutForPage(pgNone, true);
    EXPECT_TRUE(plane.mediumGroup && plane.mediumEdit);
    EXPECT_FALSE(plane.mediumDescription || plane.thicknessShown);
    const CommonLayout film = LayoutForPage(pgThinFilm, false);
    EXPECT_TRUE(film.mediumEdit && film.thicknessEnabled && !film.skew);

    // GrowthForPage gives each page its own extra room: 120 in height for multislice, 93 in width
    // for the cone, and no width for the sequence page.
    EXPECT_EQ(GrowthForPage(pgMultiSlice).height, 120);
    EXPECT_EQ(GrowthForPage(pgCone).width, 93);
    EXPECT_EQ(GrowthForPage(pgSequence).width, 0);
    // Pages that show nothing, or only a file name, leave no empty room: the dialog fits its
    // common controls and the page.
    for (int page : {pgThinFilm, pgCParallel, pgNone, pgSequence, pgRCWAGradient})
        EXPECT_TRUE(GrowthForPage(page).fitHeight) << page;
    // Pages with controls of their own keep their fixed growth instead of fitting the height.
    for (int page : {pgRCWADiscrete, pgRFSinus, pgMultiSlice, pgPatch})
        EXPECT_FALSE(GrowthForPage(page).fitHeight) << page;

    EXPECT_TRUE(FieldIsDistance(Method::CMethod1D, CLayerData::ltRFPolygon));
    EXPECT_FALSE(FieldIsDistance(Method::CMethod1D, CLayerData::ltThinFilm));
    // Its block holds the thickness.
    EXPECT_FALSE(FieldIsDistance(Method::CMethod1D, CLayerData::ltCParallel));
    EXPECT_FALSE(FieldIsDistance(Method::Classic1D, CLayerData::ltRFPolygon));
}

TEST(LayerTypes, OnePartitionRuleHoldsIn1DRcwaStacksOnly)
{
    CLayerData grid;
    grid.m_iType = CLayerData::ltRCWADiscrete;
    // One RCWA discrete area at position 0.5 breaks the rule under the two 1D RCWA methods only,
    // not under CMethod1D or TwoD.
    grid.m_arrAreas.resize(1);
    grid.m_arrAreas[0].m_flXPos = 0.5f;
    EXPECT_TRUE(BreaksOnePartitionRule(Method::Classic1D, grid));
    EXPECT_TRUE(BreaksOnePartitionRule(Method::Conical1D, grid));
    EXPECT_FALSE(BreaksOnePartitionRule(Method::CMethod1D, grid));
    EXPECT_FALSE(BreaksOnePartitionRule(Method::TwoD, grid));
    // At position 1.0 the single area no longer breaks the rule.
    grid.m_arrAreas[0].m_flXPos = 1.0f;
    EXPECT_FALSE(BreaksOnePartitionRule(Method::Classic1D, grid));
    // With a second area added, the rule no longer applies, whatever the first area's position is.
    grid.m_arrAreas.resize(2);
    EXPECT_FALSE(BreaksOnePartitionRule(Method::Classic1D, grid));
    grid.m_arrAreas.clear();
    EXPECT_FALSE(BreaksOnePartitionRule(Method::Classic1D, grid));  // no area, no rule
}

class ConeSlicingTest : public support::TempFileTest {
protected:
    // The temp file is named "cone.seq", the same relative name the layer carries, so path() and
    // contents() refer to the file that WriteConeSequence writes into m_dir.
    ConeSlicingTest() : TempFileTest("cone.seq") {}
    // Builds a cone whose diameter goes from 0.8 to 0.2 over five slices of a layer 1.0 thick; the
    // layer is built while the method is TwoD, and the scope ends at the return.
    static CLayerData Cone()
    {
        support::MethodScope twoD(Method::TwoD);
        CLayerData cone;
        cone.m_iType = CLayerData::ltCone3D;
        cone.m_flCDx1 = 0.8f;
        cone.m_flCDx2 = 0.2f;
        cone.m_medium1.m_strMaterialID = QStringLiteral("Air");
        cone.m_medium2.m_strMaterialID = QStringLiteral("Si");
        cone.m_medium2.m_flN = 3.5f;
        cone.m_iSlices = 5;
        cone.m_flThickness = 1.0f;
        cone.m_pathSequenceFile = QStringLiteral("cone.seq");
        return cone;
    }
};

TEST_F(ConeSlicingTest, WritesTheGoldenSequenceFile)
{
    // The periods 2.0 and 1.0 are passed with the folder, and the file must match the golden file
    // byte for byte.
    EXPECT_EQ(WriteConeSequence(nullptr, Cone(), 2.0f, 1.0f, m_dir.path()),
              ConeWriteResult::Written);
    EXPECT_EQ(contents(), support::ReadFile(QStringLiteral(TALVEN_SOURCE_DIR
                                                           "/tests/stack/golden/cone-5.seq"))
                              .toStdString());

    // The layer reader takes every slice back as an ellipse of the written size.
    CTextFile file(path(), CTextFile::modeRead);
    int line = 2;
    CLayerData slice;
    ASSERT_TRUE(slice.ReadBlock(&file, &line, TRUE, 2.0f, 1.0f, 0, CLayerData::dim2D));
    EXPECT_EQ(slice.m_iType, CLayerData::ltEllipse);
    EXPECT_FLOAT_EQ(slice.m_flCDx1, 0.74f);
    EXPECT_FLOAT_EQ(slice.m_flThickness, 0.2f);
}

TEST_F(ConeSlicingTest, VerticalPowerShapesTheDiametersWhichNeverFallBelowZero)
{
    CLayerData cone = Cone();
    cone.m_flPowerVertical = 2.0f;
    // The expected values fit a diameter of CDx1 − |CDx1 − CDx2|^p × t, with t at the slice middle
    // (0.1 for slice 0): 0.8 − 0.36 × 0.1 = 0.764, doubled 1.528.
    EXPECT_FLOAT_EQ(2.0f * ConeSlices(cone)[0].cdx, 1.528f);

    cone.m_flCDx1 = 0.3f;
    cone.m_flCDx2 = 0.0f;
    cone.m_flPowerVertical = 0.5f;  // |−0.3|^0.5 × 0.9 takes more than 0.3
    // For the last slice, 0.3 − 0.548 × 0.9 is below zero and gives 0; the first slice keeps 0.3 −
    // 0.548 × 0.1 ≈ 0.245.
    EXPECT_FLOAT_EQ(ConeSlices(cone)[4].cdx, 0.0f);
    EXPECT_GT(ConeSlices(cone)[0].cdx, 0.0f);

    cone.m_bOrthogonal = FALSE;
    EXPECT_EQ(WriteConeSequence(nullptr, cone, 2.0f, 1.0f, m_dir.path()),
              ConeWriteResult::Written);
    CTextFile file(path(), CTextFile::modeRead);
    int id = 0;
    for (int line : {2, 12, 42}) {
        ASSERT_TRUE(file.ReadValue(line, valInt, &id));
        EXPECT_EQ(id, -9);
    }
}

TEST_F(ConeSlicingTest, NameIsNeededAndAForeignFileIsReplacedOnlyWhenTheUserAgrees)
{
    support::MessageRecorder messages;
    CLayerData cone = Cone();
    cone.m_pathSequenceFile.clear();
    // An empty sequence name writes nothing and gives exactly one message.
    EXPECT_EQ(WriteConeSequence(nullptr, cone, 2.0f, 1.0f, m_dir.path()),
              ConeWriteResult::NoName);
    ASSERT_EQ(messages.texts(), QStringList{"Specify a sequence file to save the sliced Cone"});

    // A relative name lies beside the stack file, not in the current folder.
    cone.m_pathSequenceFile = QStringLiteral("cone.seq");
    // A file at the target path whose header is not a 2D sequence header is not replaced without a
    // question; answering No leaves it as it was, and the question begins with its full path.
    write("'1D_Stack'\n");
    messages.clear();
    messages.answer(platform::IDNO);
    EXPECT_EQ(WriteConeSequence(nullptr, cone, 2.0f, 1.0f, m_dir.path()),
              ConeWriteResult::Declined);
    EXPECT_EQ(contents(), "'1D_Stack'\n");
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts()[0].startsWith(path()));

    messages.clear();
    // Answering Yes replaces it with a file that starts with the sequence header.
    messages.answer(platform::IDYES);
    EXPECT_EQ(WriteConeSequence(nullptr, cone, 2.0f, 1.0f, m_dir.path()),
              ConeWriteResult::Written);
    EXPECT_EQ(contents().substr(0, 20), "'2D_Stack_Sequence'\n");

    // An older sequence file is replaced without a question, also one a Windows editor saved.
    for (const QByteArray& older : {QByteArray::fromStdString(contents()),
                                    QByteArray("\xEF\xBB\xBF'2D_Stack_Sequence'\r\n1\r\n\x1A")}) {
        // The second copy wraps the same header in a UTF-8 byte order mark, CRLF line ends and a
        // trailing 0x1A byte, and it is still recognised as a sequence file.
        write(older);
        messages.clear();
        EXPECT_EQ(WriteConeSequence(nullptr, cone, 2.0f, 1.0f, m_dir.path()),
                  ConeWriteResult::Written);
        EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    }
    // An absolute name ignores the folder, and with an empty folder a relative name stays as
    // given.
    EXPECT_EQ(ConeSequencePath(QStringLiteral("/abs/x.seq"), m_dir.path()),
              QStringLiteral("/abs/x.seq"));
    EXPECT_EQ(ConeSequencePath(QStringLiteral("x.seq"), QString()), QStringLiteral("x.seq"));
}
