// The layer dialog driven offscreen: the type list and page for each method, the common
// controls beside each page, the name rule, and OK with its checks and rules.
#include <QTest>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "stack/layer/DlgLayer.h"
#include "support/AccessibleNames.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"
#include "support/MethodScope.h"
#include "support/Render.h"
#include "support/TempFileTest.h"
#include "support/Controls.h"

using namespace stack;
using model::Method;

namespace {

// Fixture for driving the layer dialog offscreen. It is built on a temporary folder whose file
// "cone.seq" the cone test reads back through contents().
class DlgLayerTest : public support::TempFileTest {
protected:
    DlgLayerTest() : TempFileTest("cone.seq") {}

    // Builds the page context for one method. Only the 2D method gets a positive Y period (1.0)
    // and every other method gets -1.0. The stack folder is the temporary folder, so a bare
    // sequence-file name such as "cone.seq" lands beside the file the fixture reads.
    LayerPageContext Context(Method method, bool sequenceMode = false) const
    {
        LayerPageContext c;
        c.method = method;
        c.sequenceMode = sequenceMode;
        c.periodX = 2.0f;
        c.periodY = method == Method::TwoD ? 1.0f : -1.0f;
        c.stackFolder = m_dir.path();
        return c;
    }
    template <class W>
    static W* Find(const CDlgLayer& dlg, const char* name)
    {
        return support::Control<W>(dlg, QString::fromLatin1(name));
    }
    // Visibility is measured relative to the dialog, so a control hidden by the page logic counts
    // as hidden even when the dialog was never shown.
    static bool Shown(const CDlgLayer& dlg, const char* name)
    {
        return Find<QWidget>(dlg, name)->isVisibleTo(const_cast<CDlgLayer*>(&dlg));
    }
    // findText gives -1 for text that is not in the list. OnTypeChange is called directly
    // afterwards, so the page switch happens whether or not the index actually changed.
    static void Choose(CDlgLayer& dlg, const QString& text)
    {
        auto* list = Find<QComboBox>(dlg, "layerTypeCombo");
        list->setCurrentIndex(list->findText(text));
        dlg.OnTypeChange();
    }
    static void Type(CDlgLayer& dlg, const char* field, const QString& text)
    {
        Find<QLineEdit>(dlg, field)->setText(text);
    }

    // Collects every message the dialog raises, so tests check their count and text. It lives as
    // long as the fixture, so counts add up across several dialogs in one test unless clear() is
    // called.
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(DlgLayerTest, RcwaDiscreteLayerOpensOnItsPageWithTheSkewAndStoresItsType)
{
    support::MethodScope method(Method::Classic1D);
    CLayerData layer;
    layer.m_iType = CLayerData::ltRCWADiscrete;
    layer.m_strName = QStringLiteral("grid");
    // Two areas keep the single-partition rule out of this test.
    layer.m_arrAreas.resize(2);
    CDlgLayer dlg(nullptr, &layer, Context(Method::Classic1D));
    // ltRCWADiscrete is listed under the entry text "RCWA Slice Hard".
    EXPECT_EQ(Find<QComboBox>(dlg, "layerTypeCombo")->currentText(), QStringLiteral("RCWA Slice Hard"));
    EXPECT_EQ(dlg.GetActivePage()->PageId(), pgRCWADiscrete);
    EXPECT_TRUE(Shown(dlg, "skewAngleEdit"));
    EXPECT_FALSE(Shown(dlg, "medium1Group"));
    EXPECT_EQ(Find<QLineEdit>(dlg, "layerNameEdit")->text(), QStringLiteral("grid"));  // kept at opening

    // Every other page hides the skew again.
    Choose(dlg, QStringLiteral("RF Sine"));
    EXPECT_FALSE(Shown(dlg, "skewAngleEdit"));
    EXPECT_TRUE(Shown(dlg, "medium1Group"));
    Choose(dlg, QStringLiteral("RCWA Slice Hard"));
    Type(dlg, "layerThicknessEdit", QStringLiteral("0.3"));
    Type(dlg, "skewAngleEdit", QStringLiteral("12"));
    // OnOK returns true only when every check passes; only then are type, thickness and skew
    // written back to the record.
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(layer.m_iType, CLayerData::ltRCWADiscrete);
    EXPECT_FLOAT_EQ(layer.m_flThickness, 0.3f);
    EXPECT_FLOAT_EQ(layer.m_flSkewAngle, 12.0f);
    EXPECT_TRUE(m_messages.empty());  // two areas: no partition rule
}

TEST_F(DlgLayerTest, NameFollowsTheTypeOnlyWhileTheUserHasNotNamedTheLayer)
{
    support::MethodScope method(Method::Classic1D);
    CLayerData layer;  // "no name": a new layer takes its type's name
    CDlgLayer dlg(nullptr, &layer, Context(Method::Classic1D));
    auto* name = Find<QLineEdit>(dlg, "layerNameEdit");
    // A fresh record has no name, so the dialog shows the name of the default type, thin film.
    EXPECT_EQ(name->text(), QStringLiteral("Thin film"));
    Choose(dlg, QStringLiteral("RF Polygon"));
    // The name taken over is the type's own name ("Polygon"), not the list entry "RF Polygon".
    EXPECT_EQ(name->text(), QStringLiteral("Polygon"));

    name->setText(QStringLiteral("Blaze"));
    Choose(dlg, QStringLiteral("RF Sine"));
    EXPECT_EQ(name->text(), QStringLiteral("Blaze"));
    {
        // The medium editor opens modally; the scripted answer rejects it so the call returns and
        // the test does not block.
        support::ModalAnswer<QDialog> cancel([](QDialog& editor) { editor.reject(); });
        dlg.OnEditMedium1();  // the medium editor leaves the name alone too
    }
    EXPECT_EQ(name->text(), QStringLiteral("Blaze"));

    // Emptying the field hands the name back to the type, so the next choice fills it in again.
    name->setText(QString());
    Choose(dlg, QStringLiteral("Sequence"));
    EXPECT_EQ(name->text(), QStringLiteral("Sequence"));
}

TEST_F(DlgLayerTest, MultiLayerSlicingGrowsTheDialogAndDecidesTheThickness)
{
    support::MethodScope method(Method::Classic1D);
    CLayerData layer;
    CDlgLayer dlg(nullptr, &layer, Context(Method::Classic1D));
    // The size is captured before any type change, so switching back to thin film must restore it
    // exactly.
    const QSize initial = dlg.size();
    Choose(dlg, QStringLiteral("Slicing Multilayer"));
    EXPECT_FALSE(Find<QLineEdit>(dlg, "layerThicknessEdit")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(dlg, "layerThicknessEdit")->text(), QStringLiteral("1"));
    EXPECT_GT(dlg.width(), initial.width());
    EXPECT_GT(dlg.height(), initial.height());
    Choose(dlg, QStringLiteral("Thin film"));
    EXPECT_TRUE(Find<QLineEdit>(dlg, "layerThicknessEdit")->isEnabled());
    EXPECT_EQ(dlg.size(), initial);
}

TEST_F(DlgLayerTest, ThinFilmLeavesNoEmptyArea)
{
    // The thin-film page shows nothing: the dialog is as high as its common controls need,
    // in every method, and grows again for a page with a picture.
    for (Method m : {Method::Classic1D, Method::CMethod1D, Method::TwoD}) {
        SCOPED_TRACE(m);
        support::MethodScope method(m);
        CLayerData layer;
        // List index 1 places the layer below the top. At index 0 the C-method hides the thickness
        // row, as the top-interface test shows.
        layer.m_iListIndex = 1;
        CDlgLayer dlg(nullptr, &layer, Context(m));
        dlg.show();
        // Showing the dialog and processing events lets the layout settle before its height is
        // compared with minimumSizeHint.
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.height(), dlg.minimumSizeHint().height());
        if (m == Method::Classic1D)
            support::SaveRender(dlg, QStringLiteral("layer-dialog-thin-film"));
        const int film = dlg.height();
        // In 2D the comparison page is Ellipse_2D, which must be more than 100 pixels taller. The
        // other methods simply choose thin film again and check no growth.
        Choose(dlg, m == Method::TwoD ? QStringLiteral("Ellipse_2D") : QStringLiteral("Thin film"));
        if (m == Method::TwoD) {
            EXPECT_GT(dlg.height(), film + 100);
        }
    }
}

TEST_F(DlgLayerTest, OkWithAValueThatFailsItsCheckStoresNothing)
{
    support::MethodScope method(Method::Classic1D);
    CLayerData layer;
    layer.m_flThickness = 0.5f;
    CDlgLayer dlg(nullptr, &layer, Context(Method::Classic1D));
    Choose(dlg, QStringLiteral("RF Sine"));
    Type(dlg, "layerThicknessEdit", QStringLiteral("thick"));
    // "thick" fails the number check. The whole OK is refused: the type chosen on the page (RF
    // Sine) is not stored and the old thickness 0.5 stays.
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_EQ(layer.m_iType, CLayerData::ltThinFilm);
    EXPECT_FLOAT_EQ(layer.m_flThickness, 0.5f);
    EXPECT_NE(dlg.GetActivePage(), nullptr);

    // 32 characters is one more than the 31 the name allows. With a valid thickness, this failure
    // alone raises the second message.
    Type(dlg, "layerNameEdit", QString(32, QLatin1Char('x')));  // a name longer than 31 characters
    Type(dlg, "layerThicknessEdit", QStringLiteral("0.7"));
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(m_messages.messages().size(), 2u);

    Type(dlg, "layerNameEdit", QStringLiteral("wave"));
    // With both fields valid, the type, thickness and name are all stored in one OK.
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(layer.m_iType, CLayerData::ltRFSinus);
    EXPECT_FLOAT_EQ(layer.m_flThickness, 0.7f);
    EXPECT_EQ(layer.m_strName, QStringLiteral("wave"));
}

// A negative thickness (or C-method distance) is no layer: OK refuses it, naming the field,
// and the record keeps its value.
TEST_F(DlgLayerTest, ANegativeThicknessIsRefusedByName)
{
    for (Method method : {Method::Classic1D, Method::CMethod1D}) {
        SCOPED_TRACE(method);
        support::MethodScope scope(method);
        CLayerData layer;
        layer.m_flThickness = 0.5f;
        CDlgLayer dlg(nullptr, &layer, Context(method));
        // The recorder is shared by both loop passes, so it is cleared to count only this pass's
        // message.
        m_messages.clear();
        Type(dlg, "layerThicknessEdit", QStringLiteral("-100"));
        EXPECT_FALSE(dlg.OnOK());
        ASSERT_EQ(m_messages.messages().size(), 1u);
        EXPECT_EQ(m_messages.messages()[0].text,
                  QStringLiteral("Layer thickness: Please enter a number between 0 and 1000000."));
        EXPECT_FLOAT_EQ(layer.m_flThickness, 0.5f);
        // Zero lies inside the range 0 to 1000000, so the lower bound is accepted and stored.
        Type(dlg, "layerThicknessEdit", QStringLiteral("0"));
        EXPECT_TRUE(dlg.OnOK());
        EXPECT_FLOAT_EQ(layer.m_flThickness, 0.0f);
    }
}

TEST_F(DlgLayerTest, CancelAfterVisitingSeveralPagesLeavesTheRecord)
{
    support::MethodScope method(Method::Classic1D);
    CLayerData layer;
    layer.m_strName = QStringLiteral("keep");
    // A copy of the record taken before the dialog opens, to prove that visiting pages and leaving
    // a field writes nothing.
    const CLayerData before = layer;
    {
        CDlgLayer dlg(nullptr, &layer, Context(Method::Classic1D));
        Choose(dlg, QStringLiteral("RF Polygon"));
        Type(dlg, "layerThicknessEdit", QStringLiteral("3"));
        // Runs the leave-field check directly with a valid value. Even an accepted field must not
        // reach the record before OK.
        dlg.OnKillFocusThickness();
        Choose(dlg, QStringLiteral("Sequence"));
        // The dialog is rejected and then destroyed at the end of the block, before the record is
        // compared.
        dlg.reject();
    }
    EXPECT_EQ(layer.m_iType, before.m_iType);
    EXPECT_EQ(layer.m_strName, before.m_strName);
    EXPECT_FLOAT_EQ(layer.m_flThickness, before.m_flThickness);
}

TEST_F(DlgLayerTest, OnePartitionOfAn1DRcwaLayerFillsThePeriod)
{
    support::MethodScope method(Method::Classic1D);
    CLayerData layer;
    layer.m_iType = CLayerData::ltRCWADiscrete;
    layer.m_arrAreas.resize(1);
    layer.m_arrAreas[0].m_flXPos = 0.5f;
    CDlgLayer dlg(nullptr, &layer, Context(Method::Classic1D));
    // OK still succeeds with one partition at 0.5. It raises two notices and moves the partition
    // edge from 0.5 to 1.0, the whole period.
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(m_messages.texts(),
              (QStringList{"For only one partition z has to be 1 ! ",
                           "Now z is automatically set to 1 which acts like a homogeneous layer ! "}));
    EXPECT_FLOAT_EQ(layer.m_arrAreas[0].m_flXPos, 1.0f);
}

TEST_F(DlgLayerTest, CMethodTopInterfaceHasNoMediumAboveAndNoDistance)
{
    support::MethodScope method(Method::CMethod1D);
    CLayerData top;
    top.m_iType = CLayerData::ltRFPolygon;
    // Index 0 is the top interface in the C-method: there is no medium above to edit and no
    // distance field.
    top.m_iListIndex = 0;
    CDlgLayer dlg(nullptr, &top, Context(Method::CMethod1D));
    EXPECT_FALSE(Find<QPushButton>(dlg, "editMedium1Button")->isEnabled());
    EXPECT_EQ(Find<QGroupBox>(dlg, "medium1Group")->title(),
              QStringLiteral("Refractive Index above set to nk_Superstrate"));
    EXPECT_FALSE(Shown(dlg, "medium1IndexLabel"));
    EXPECT_FALSE(Shown(dlg, "layerThicknessEdit"));
    EXPECT_FALSE(Shown(dlg, "layerThicknessLabel"));

    // The top "Plane": its group holds the disabled "Edit" and no description.
    CLayerData plane;
    plane.m_iListIndex = 0;
    // A record left at its defaults is the thin film, named "Plane" here. At the top, its medium
    // button stays visible but disabled.
    CDlgLayer film(nullptr, &plane, Context(Method::CMethod1D));
    EXPECT_TRUE(Shown(film, "editMedium1Button"));
    EXPECT_FALSE(Find<QPushButton>(film, "editMedium1Button")->isEnabled());
    EXPECT_FALSE(Shown(film, "medium1IndexLabel"));
    film.show();
    support::SaveRender(film, QStringLiteral("layer-dialog-cmethod-top"));
    // The button keeps its size hint width, so the layout does not stretch it across the group.
    EXPECT_EQ(Find<QPushButton>(film, "editMedium1Button")->width(),
              Find<QPushButton>(film, "editMedium1Button")->sizeHint().width());  // a button, not a bar

    CLayerData below;
    below.m_iType = CLayerData::ltRFSinus;
    // Below the top, the field is labelled "Distance" and shows m_flDistance, 0.4, instead of the
    // thickness.
    below.m_iListIndex = 1;
    below.m_flDistance = 0.4f;
    CDlgLayer dlg2(nullptr, &below, Context(Method::CMethod1D));
    EXPECT_TRUE(Find<QPushButton>(dlg2, "editMedium1Button")->isEnabled());
    EXPECT_EQ(Find<QGroupBox>(dlg2, "medium1Group")->title(),
              QStringLiteral("Refractive Index above the interface"));
    EXPECT_EQ(Find<QLabel>(dlg2, "layerThicknessLabel")->text(), QStringLiteral("Distance"));
    EXPECT_EQ(Find<QLineEdit>(dlg2, "layerThicknessEdit")->text(), QStringLiteral("0.4"));
    Type(dlg2, "layerThicknessEdit", QStringLiteral("0.6"));
    ASSERT_TRUE(dlg2.OnOK());
    EXPECT_FLOAT_EQ(below.m_flDistance, 0.6f);  // a profile's field is its distance
    // The edit reached only the distance; the thickness is expected at 1.0 after OK.
    EXPECT_FLOAT_EQ(below.m_flThickness, 1.0f);
}

TEST_F(DlgLayerTest, CMethodPlaneAndParallelLayersStoreWhatTheUserTypes)
{
    support::MethodScope method(Method::CMethod1D);
    CLayerData plane;
    plane.m_iListIndex = 2;
    CDlgLayer dlg(nullptr, &plane, Context(Method::CMethod1D));
    // The C-method thin film has no page, so GetActivePage returns null and OK must still work
    // without one.
    EXPECT_EQ(dlg.GetActivePage(), nullptr);  // the C-method's thin film has no page
    EXPECT_EQ(Find<QLineEdit>(dlg, "layerNameEdit")->text(), QStringLiteral("Plane"));
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(plane.m_iType, CLayerData::ltThinFilm);
    EXPECT_EQ(plane.m_strName, QStringLiteral("Plane"));

    // The blocks of a parallel layer and of a sequence hold their thickness and no distance:
    // that is where the field goes, or what the user types never reaches the file.
    const struct {
        int type;
        const char* entry;
    } kinds[] = {{CLayerData::ltCParallel, "Parallel to Previous"},
                 {CLayerData::ltSequence, "Sequence"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.entry);
        CLayerData layer;
        layer.m_iType = kind.type;
        // Index 1 keeps the layer off the top interface, where the thickness field is hidden.
        layer.m_iListIndex = 1;
        layer.m_flThickness = 0.5f;
        CDlgLayer dlg2(nullptr, &layer, Context(Method::CMethod1D));
        EXPECT_EQ(Find<QComboBox>(dlg2, "layerTypeCombo")->currentText(),
                  QString::fromLatin1(kind.entry));
        EXPECT_EQ(Find<QLineEdit>(dlg2, "layerThicknessEdit")->text(), QStringLiteral("0.5"));
        Type(dlg2, "layerThicknessEdit", QStringLiteral("0.125"));
        ASSERT_TRUE(dlg2.OnOK());
        EXPECT_EQ(layer.m_iType, kind.type);
        EXPECT_FLOAT_EQ(layer.m_flThickness, 0.125f);
    }
}

TEST_F(DlgLayerTest, SequenceModeOffersNoSlicingAndASequenceStoresItsType)
{
    support::MethodScope method(Method::Classic1D);
    CLayerData layer;
    CDlgLayer dlg(nullptr, &layer, Context(Method::Classic1D, true));
    auto* list = Find<QComboBox>(dlg, "layerTypeCombo");
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // In sequence mode the list has six entries; "Slicing Multilayer", offered otherwise, is
    // absent.
    EXPECT_EQ(items, (QStringList{"Thin film", "RF Polygon", "RF Sine", "RCWA Slice Hard",
                                  "RCWA Slice Gradient", "Sequence"}));
    // The type is chosen with the keyboard, as a user without a mouse does: its page shows.
    list->setFocus();
    // End moves the combo to its last entry, "Sequence". The page follows the combo's own change,
    // without a call to OnTypeChange.
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentText(), QStringLiteral("Sequence"));
    EXPECT_EQ(dlg.GetActivePage()->PageId(), pgSequence);
    // Set from outside without a user's pick (assistive technology): the same.
    list->setCurrentIndex(0);
    // Thin film may have no page, so a null page is mapped to -1 before the comparison.
    EXPECT_NE(dlg.GetActivePage() ? dlg.GetActivePage()->PageId() : -1, pgSequence);
    Choose(dlg, QStringLiteral("Sequence"));
    EXPECT_EQ(dlg.GetActivePage()->PageId(), pgSequence);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(layer.m_iType, CLayerData::ltSequence);
}

TEST_F(DlgLayerTest, ConeWritesItsSequenceFileOrStaysOpenToBeCorrected)
{
    support::MethodScope method(Method::TwoD);
    CLayerData cone;
    cone.m_iType = CLayerData::ltCone3D;
    cone.m_pathSequenceFile.clear();
    CDlgLayer dlg(nullptr, &cone, Context(Method::TwoD));
    // An empty sequence-file path makes OK fail with one message. The path stays empty and the
    // cone page stays active so it can be corrected.
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(m_messages.texts(), QStringList{"Specify a sequence file to save the sliced Cone"});
    EXPECT_EQ(cone.m_pathSequenceFile, QString());
    EXPECT_EQ(dlg.GetActivePage()->PageId(), pgCone);

    CLayerData named;
    named.m_iType = CLayerData::ltCone3D;
    // A bare name is resolved against the context's stack folder, which is where the fixture reads
    // the file.
    named.m_pathSequenceFile = QStringLiteral("cone.seq");  // beside the stack file
    CDlgLayer dlg2(nullptr, &named, Context(Method::TwoD));
    ASSERT_TRUE(dlg2.OnOK());
    // The first 20 bytes are the 19-character quoted header "'2D_Stack_Sequence'" plus its
    // newline.
    EXPECT_EQ(contents().substr(0, 20), "'2D_Stack_Sequence'\n");
}

TEST_F(DlgLayerTest, LeavingAFieldChecksItUnlessTheUserGoesToCancel)
{
    support::MethodScope method(Method::Classic1D);
    CLayerData layer;
    CDlgLayer dlg(nullptr, &layer, Context(Method::Classic1D));
    dlg.show();
    // Making the dialog the active window lets the focus changes below send real focus-out events.
    QApplication::setActiveWindow(&dlg);
    auto* thickness = Find<QLineEdit>(dlg, "layerThicknessEdit");
    thickness->setFocus();
    thickness->setText(QStringLiteral("x"));
    // Leaving the field for Cancel skips its check, so the invalid "x" raises nothing.
    Find<QPushButton>(dlg, "cancelButton")->setFocus();
    EXPECT_TRUE(m_messages.empty());
    thickness->setFocus();
    thickness->setText(QStringLiteral("y"));
    // Leaving the field for another control checks it, so "y" raises exactly one message.
    Find<QLineEdit>(dlg, "layerNameEdit")->setFocus();
    EXPECT_EQ(m_messages.messages().size(), 1u);
}


// Every page of every method answers assistive technology with a name of its own per control.
TEST_F(DlgLayerTest, EveryPageNamesEachOfItsControls)
{
    // Every method offers its own list, so each entry of each list is chosen in turn.
    for (Method method : support::kAllMethods) {
        support::MethodScope scope(method);
        CLayerData layer;
        CDlgLayer dlg(nullptr, &layer, Context(method));
        auto* list = Find<QComboBox>(dlg, "layerTypeCombo");
        for (int i = 0; i < list->count(); ++i) {
            Choose(dlg, list->itemText(i));
            // The faults are joined into one string, so any missing or shared name shows in the
            // failure with its method and entry.
            EXPECT_EQ(support::AccessibleNameFaults(&dlg).join('\n').toStdString(), "")
                << "method " << method << ", " << list->itemText(i).toStdString();
        }
    }
    // Choosing every page raised no message at all.
    EXPECT_TRUE(m_messages.empty());
}
