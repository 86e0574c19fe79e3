// The stack editor's list operations without a window: where rows go, how several selected
// rows move, what the columns show (the C-method's top row), and what Edit, Rename and
// Seq. Save select.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stack/editor/LayerList.h"
#include "support/MethodScope.h"

using stack::CLayerList;
using stack::RowOrigin;

namespace {

CLayerData Named(const char* name, int type = CLayerData::ltThinFilm, float thickness = 1.0f)
{
    CLayerData l;
    l.m_strName = QString::fromLatin1(name);
    l.m_iType = type;
    l.m_flThickness = thickness;
    return l;
}

std::string Names(const CLayerList& list)
{
    std::string s;
    for (int i = 0; i < list.Count(); ++i)
        s += list.Layer(i).m_strName.toStdString() + (list.IsSelected(i) ? "*" : "") + " ";
    return s;
}

CLayerList FiveRows(const std::vector<int>& selected)
{
    CLayerList list(model::Method::Classic1D);
    list.Load({Named("a"), Named("b"), Named("c"), Named("d"), Named("e")});
    for (int r : selected)
        list.SetSelected(r, true);
    return list;
}

}  // namespace

TEST(LayerList, AddGoesAfterTheLastSelectedRowOrToTheEndAndCarriesItsRow)
{
    CLayerList list = FiveRows({0, 2});
    EXPECT_EQ(list.Add(Named("new")), 3);
    EXPECT_EQ(Names(list), "a b c new* d e ");
    EXPECT_EQ(list.Layer(3).m_iListIndex, 3);

    list.ClearSelection();
    EXPECT_EQ(list.Add(Named("last")), 6);
    EXPECT_EQ(Names(list), "a b c new d e last* ");

    CLayerList empty(model::Method::CMethod1D);
    EXPECT_EQ(empty.Add(Named("top")), 0);
    EXPECT_EQ(empty.Layer(0).m_iListIndex, 0);  // the layer dialog sees the top interface
}

TEST(LayerList, SeveralSelectedRowsMoveTogether)
{
    struct Case {
        std::vector<int> selected;
        bool up;
        const char* expected;
    } cases[] = {
        {{1, 2}, true, "b* c* a d e "},      // two adjacent rows move by one
        {{0, 1}, true, "a* b* c d e "},      // the upper one is the top row: neither moves
        {{1, 3}, true, "b* a d* c e "},
        {{0, 2}, true, "a* c* b d e "},      // the top row stays, the other moves
        {{3, 4}, false, "a b c d* e* "},     // at the bottom already
        {{2, 3}, false, "a b e c* d* "},
        {{0, 4}, false, "b a* c d e* "},
    };
    for (const Case& c : cases) {
        CLayerList list = FiveRows(c.selected);
        c.up ? list.MoveSelectedUp() : list.MoveSelectedDown();
        EXPECT_EQ(Names(list), c.expected);
    }
}

TEST(LayerList, PasteKeepsTheOrderAfterTheSelectionAndSelectsNothing)
{
    CLayerList list = FiveRows({0});
    list.Paste({Named("x"), Named("y")});
    EXPECT_EQ(Names(list), "a x y b c d e ");
    list.Paste({Named("z")});
    EXPECT_EQ(Names(list), "a x y b c d e z ");
}

TEST(LayerList, EditKeepsOnlyTheLastSelectedRowAndRenameRefusesAnEmptyName)
{
    CLayerList list = FiveRows({1, 3});
    EXPECT_EQ(list.PrepareEdit(), 3);
    EXPECT_EQ(Names(list), "a b c d* e ");
    EXPECT_EQ(list.Layer(3).m_iListIndex, 3);
    list.ClearSelection();
    EXPECT_EQ(list.PrepareEdit(), -1);

    EXPECT_FALSE(list.Rename(0, QString()));
    EXPECT_TRUE(list.Rename(0, QStringLiteral("top")));
    EXPECT_EQ(list.Layer(0).m_strName, QStringLiteral("top"));
}

TEST(LayerList, SequenceSaveDropsLayersASequenceCannotHold)
{
    CLayerList list(model::Method::Classic1D);
    list.Load({Named("film"), Named("trap", CLayerData::ltSlicingPolygon),
               Named("fourier", CLayerData::ltSlicingFourier),
               Named("seq", CLayerData::ltSequence), Named("grid", CLayerData::ltRCWADiscrete)});
    for (int r = 0; r < 5; ++r)
        list.SetSelected(r, true);
    EXPECT_EQ(list.SequenceSelection(), (std::vector<int>{0, 4}));
    list.ClearSelection();
    list.SetSelected(3, true);
    EXPECT_TRUE(list.SequenceSelection().empty());
}

TEST(LayerList, ColumnsShowNanometresTheTypeLabelByOriginAndTheMaterial)
{
    CLayerList list(model::Method::Classic1D);
    CLayerData grid = Named("grid", CLayerData::ltRCWADiscrete, 0.25f);
    grid.m_medium1.m_strMaterialID = QStringLiteral("Si");
    list.Load({grid});
    EXPECT_EQ(list.RowTexts(0), (QStringList{"grid", "1", "RCWA-Slice, Hard Transition",
                                             "     250.000", "Si"}));
    list.ClearSelection();
    list.Add(grid);
    EXPECT_EQ(list.RowTexts(1)[2], QStringLiteral("RCWA-Slice discrete"));
    list.MarkEdited(1);
    EXPECT_EQ(list.RowTexts(1)[2], QStringLiteral("RCWA-Slice hard"));
    list.Paste({grid});
    EXPECT_EQ(list.RowTexts(2)[2], QStringLiteral("RCWA-Slice, Hard Transition"));

    EXPECT_EQ(CLayerList::TypeLabel(CLayerData::ltRFPolygon, RowOrigin::Read, true),
              QStringLiteral("CM-Layer Polygon"));
    EXPECT_EQ(CLayerList::TypeLabel(CLayerData::ltRFSinus, RowOrigin::Added, false),
              QStringLiteral("RF-Layer Sinus"));
    EXPECT_EQ(CLayerList::TypeLabel(CLayerData::ltMultiSlice, RowOrigin::Added, false),
              QStringLiteral("Multi-Layer Slicing"));
    EXPECT_EQ(CLayerList::Headings(model::Method::CMethod1D).size(), 6);
    EXPECT_EQ(CLayerList::Headings(model::Method::TwoD),
              (QStringList{"Layer", "No.", "Typ", "Thickness/nm", "Material"}));
}

// The top interface of a C-method stack has no previous interface: what its row shows after
// reading, moving and deleting.
TEST(LayerList, CMethodTopRowHidesWhatItDoesNotHave)
{
    CLayerData film = Named("film", CLayerData::ltThinFilm, 0.05f);
    CLayerData blaze = Named("blaze", CLayerData::ltRFPolygon, 0.2f);
    blaze.m_flDistance = 0.1f;
    CLayerData sine = Named("sine", CLayerData::ltRFSinus, 0.3f);
    sine.m_flDistance = 0.4f;
    auto cols = [](const CLayerList& l, int row) {
        const QStringList t = l.RowTexts(row);
        return (t[3].trimmed() + "|" + t[4].trimmed()).toStdString();
    };

    CLayerList list(model::Method::CMethod1D);
    list.Load({blaze, film, sine});
    EXPECT_EQ(cols(list, 0), "200.000|");         // no distance at the top
    EXPECT_EQ(cols(list, 1), "|50.000");          // a plane's thickness is its distance
    EXPECT_EQ(cols(list, 2), "300.000|400.000");

    list.SetSelected(0, true);
    list.MoveSelectedDown();                       // the film comes to the top
    EXPECT_EQ(cols(list, 0), "|");                 // a plane at the top shows nothing
    EXPECT_EQ(cols(list, 1), "200.000|100.000");   // away from the top: everything again

    list.ClearSelection();
    list.SetSelected(0, true);
    list.DeleteSelected();                         // the blaze is the new top row
    EXPECT_EQ(cols(list, 0), "200.000|");
    list.ClearSelection();
    list.SetSelected(1, true);
    list.DeleteSelected();
    EXPECT_EQ(cols(list, 0), "200.000|");          // the top row was not touched
    list.ClearSelection();
    list.SetSelected(0, true);
    list.DeleteSelected();
    list.Add(film);                                // into the empty list: every column
    EXPECT_EQ(cols(list, 0), "|50.000");
}
