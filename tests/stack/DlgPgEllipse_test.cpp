// The ellipse page inside the layer dialog of a 2D stack: its values to and from the record,
// the controls of the second ellipse, and the preview it hands to its chart.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "Pages2DFixture.h"
#include "model/LayerData.h"
#include "stack/refrindex/DlgRefrIndex.h"
#include "stack/pages/DlgPgEllipse.h"
#include "support/ModalAnswer.h"

using namespace stack;

namespace {

// Fixture for the ellipse page. The dialog, page lookup, typing, chart reading and the message
// recorder all come from the shared 2D pages fixture; this class only adds the record the tests
// start from.
class DlgPgEllipseTest : public support::Pages2DTest {
protected:
    // Builds an ellipse layer whose first ellipse is the full-period circle (diameters 1, no
    // shift, power 2). Its second ellipse has distinct, non-round values, so each field can be
    // told apart after loading and storing. Medium 1 gets no material identifier, and
    // m_bSecondEllipse keeps its default.
    static CLayerData Ellipse()
    {
        CLayerData layer;
        layer.m_iType = CLayerData::ltEllipse;
        layer.m_strName = QStringLiteral("pillars");
        layer.m_flCDx1 = 1.0f;
        layer.m_flCDy1 = 1.0f;
        layer.m_flSx1 = 0.0f;
        layer.m_flSy1 = 0.0f;
        layer.m_flPower1 = 2.0f;
        layer.m_flAngle1 = 0.0f;
        layer.m_flCDx2 = 0.25f;
        layer.m_flCDy2 = 0.5f;
        layer.m_flSx2 = 0.125f;
        layer.m_flSy2 = -0.25f;
        layer.m_flPower2 = 3.5f;
        layer.m_flAngle2 = 30.0f;
        // Index 0 in the resolution list; the preview tests below count cells at 8 x 8.
        layer.m_iResolution = 0;
        layer.m_bOrthogonal = FALSE;
        layer.m_medium2.m_strMaterialID = QStringLiteral("Si");
        layer.m_medium3.m_strMaterialID = QStringLiteral("Au");
        return layer;
    }
};

}  // namespace

TEST_F(DlgPgEllipseTest, LoadsAndStoresEveryValue)
{
    CLayerData layer = Ellipse();
    // The second ellipse is switched on so that its fields are shown and loaded, and index 4 must
    // appear in the list as "128 x 128".
    layer.m_bSecondEllipse = TRUE;
    layer.m_iResolution = 4;
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgEllipse>(*dlg);
    // Floats are shown without trailing zeros: 3.5f reads "3.5" and 30.0f reads "30".
    EXPECT_EQ(Find<QLineEdit>(*page, "ellipse2PowerEdit")->text(), QStringLiteral("3.5"));
    EXPECT_EQ(Find<QLineEdit>(*page, "ellipse2AngleEdit")->text(), QStringLiteral("30"));
    EXPECT_EQ(Find<QComboBox>(*page, "previewResolutionCombo")->currentText(), QStringLiteral("128 x 128"));
    EXPECT_FALSE(Find<QCheckBox>(*page, "orthogonalCheck")->isChecked());
    EXPECT_EQ(Find<QLabel>(*page, "medium2MaterialLabel")->text(), QStringLiteral("Si"));

    // OK unchanged keeps every value; a typed value and another resolution are stored.
    Type(*page, "ellipse2ShiftXEdit", "-0.375");
    // The list index itself is what OK stores: index 8 comes back as m_iResolution 8.
    Find<QComboBox>(*page, "previewResolutionCombo")->setCurrentIndex(8);
    Find<QCheckBox>(*page, "orthogonalCheck")->setChecked(true);
    // OnOK returns true and writes the page's values back into the caller's record, which is why
    // layer is checked after it.
    ASSERT_TRUE(dlg->OnOK());
    EXPECT_EQ(layer.m_iType, CLayerData::ltEllipse);
    EXPECT_FLOAT_EQ(layer.m_flSx2, -0.375f);
    // Fields left untouched keep their loaded values, so a value lost between load and store shows
    // up here.
    EXPECT_FLOAT_EQ(layer.m_flCDy2, 0.5f);
    EXPECT_FLOAT_EQ(layer.m_flPower2, 3.5f);
    EXPECT_FLOAT_EQ(layer.m_flAngle2, 30.0f);
    EXPECT_EQ(layer.m_iResolution, 8);
    EXPECT_EQ(layer.m_bOrthogonal, TRUE);
    EXPECT_EQ(layer.m_bSecondEllipse, TRUE);
    // A valid page raises no message box.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DlgPgEllipseTest, OutOfRangeIsRefusedAtOk)
{
    CLayerData layer = Ellipse();
    auto dlg = Open(layer);
    // A power of 0 is outside the accepted range; it is refused only at OK, not while typing.
    Type(*ShownPage<CDlgPgEllipse>(*dlg), "ellipse1PowerEdit", "0");
    EXPECT_FALSE(dlg->OnOK());
    ASSERT_EQ(m_messages.messages().size(), 1u);
    // A refused OK writes no field, so the record still holds the fixture's power of 2.
    EXPECT_FLOAT_EQ(layer.m_flPower1, 2.0f) << "nothing stored";
}

TEST_F(DlgPgEllipseTest, SecondEllipseControls)
{
    CLayerData layer = Ellipse();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgEllipse>(*dlg);
    // With the second ellipse off, its fields and the medium 3 group are hidden.
    EXPECT_FALSE(Shown(*page, "ellipse2DiameterXEdit"));
    EXPECT_FALSE(Shown(*page, "sameIndexEllipse2Check"));
    EXPECT_FALSE(Shown(*page, "medium3Group"));

    // Ticked as assistive technology does it, through the box's toggle action: the fields of
    // the second ellipse come with it.
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(Find<QCheckBox>(*page, "secondEllipseCheck"));
    ASSERT_TRUE(box && box->actionInterface());
    // The accessibility toggle action must tick the box and cause the same visibility change as a
    // click.
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(Find<QCheckBox>(*page, "secondEllipseCheck")->isChecked());
    for (const char* name : {"ellipse2DiameterXEdit", "ellipse2DiameterYEdit", "ellipse2ShiftXEdit", "ellipse2ShiftYEdit", "ellipse2PowerEdit", "ellipse2AngleEdit", "sameIndexEllipse2Check", "medium3Group",
                             "medium3IndexLabel", "editMedium3SecondEllipseButton", "medium3MaterialLabel"})
        EXPECT_TRUE(Shown(*page, name)) << name;
    // "Same n&k" makes the second ellipse use medium 2, so only the medium 3 group goes while the
    // geometry fields stay.
    Find<QCheckBox>(*page, "sameIndexEllipse2Check")->setChecked(true);
    EXPECT_FALSE(Shown(*page, "medium3Group"));
    EXPECT_TRUE(Shown(*page, "ellipse2DiameterXEdit"));
    // Unticking the box hides the second ellipse's fields again, whatever "Same n&k" says.
    Find<QCheckBox>(*page, "secondEllipseCheck")->setChecked(false);
    EXPECT_FALSE(Shown(*page, "ellipse2DiameterXEdit"));

    // The diameters and shifts say that they are fractions of the period.
    const auto* units = page->findChild<QLabel*>("lblUnits");
    ASSERT_NE(units, nullptr);
    EXPECT_TRUE(Shown(*page, "lblUnits"));
    EXPECT_TRUE(units->text().contains("fractions of the period"));
    EXPECT_EQ(Find<QLineEdit>(*page, "ellipse1ShiftXEdit")->accessibleDescription(),
              "Fraction of the period in x");
}

TEST_F(DlgPgEllipseTest, PreviewColoursTheCells)
{
    CLayerData layer = Ellipse();
    auto dlg = Open(layer);
    auto* chart = Find<CDgmCtrl>(*ShownPage<CDlgPgEllipse>(*dlg), "unitCellPreviewChart");
    // The inscribed circle at 8 x 8 in medium 2's colour; medium 1 has no identifier, so the
    // rest of the cell is not drawn.
    support::ChartShown shown = support::ReadChart(*chart);
    // The flags and the title are compared as whole values.
    EXPECT_EQ(shown.flags, 0x12031u);
    EXPECT_EQ(shown.title, QStringLiteral("Layer (y vs. x)"));
    // With power 2 and diameter 1, the first ellipse is the circle inscribed in the cell: 52 of
    // the 64 cells at 8 x 8 are Si.
    EXPECT_DOUBLE_EQ(shown.Cells(kSi, 8), 52.0);
    // Medium 1 has no identifier and is not drawn, so every coloured item is Si.
    for (platform::COLORREF c : shown.colors)
        EXPECT_EQ(c, kSi);

    // The second ellipse covers the first in medium 3's colour, or in medium 2's with
    // "Same n&k"; a medium 1 with an identifier the table lacks is white.
    layer.m_medium1.m_strMaterialID = QStringLiteral("Glass");
    auto dlg2 = Open(layer);
    auto* page2 = ShownPage<CDlgPgEllipse>(*dlg2);
    Find<QCheckBox>(*page2, "secondEllipseCheck")->setChecked(true);
    Type(*page2, "ellipse2DiameterXEdit", "0.5");
    Type(*page2, "ellipse2DiameterYEdit", "0.5");
    Type(*page2, "ellipse2ShiftXEdit", "0");
    Type(*page2, "ellipse2ShiftYEdit", "0");
    // A power of 500 makes the second ellipse nearly a square; with diameters 0.5 and no shift it
    // covers the central 4 x 4 = 16 cells.
    Type(*page2, "ellipse2PowerEdit", "500");
    Type(*page2, "ellipse2AngleEdit", "0");
    // The handler is called directly once all six fields are filled; the chart read next includes
    // the second ellipse.
    page2->OnSecondEllipse();
    shown = support::ReadChart(*Find<CDgmCtrl>(*page2, "unitCellPreviewChart"));
    // The counts split the 64 cells: 16 Au inside the second ellipse, 52 - 16 = 36 Si in the rest
    // of the circle, and 64 - 52 = 12 white corners.
    EXPECT_DOUBLE_EQ(shown.Cells(kAu, 8), 16.0);
    EXPECT_DOUBLE_EQ(shown.Cells(kSi, 8), 36.0);
    EXPECT_DOUBLE_EQ(shown.Cells(0xFFFFFF, 8), 12.0);
    Find<QCheckBox>(*page2, "sameIndexEllipse2Check")->setChecked(true);
    // With "Same n&k" the second ellipse takes Si, so the whole circle is Si again: 36 + 16 = 52.
    page2->OnSameIndex();
    shown = support::ReadChart(*Find<CDgmCtrl>(*page2, "unitCellPreviewChart"));
    EXPECT_DOUBLE_EQ(shown.Cells(kSi, 8), 52.0);
    Save(*dlg2, "page-ellipse");

    // A text that holds no number draws no ellipse, and a zero diameter neither.
    Type(*page2, "ellipse1DiameterXEdit", "abc");
    Type(*page2, "ellipse2DiameterXEdit", "0");
    shown = support::ReadChart(*Find<CDgmCtrl>(*page2, "unitCellPreviewChart"));
    EXPECT_DOUBLE_EQ(shown.Cells(kSi, 8), 0.0);
    // With neither ellipse drawn, all 64 cells take medium 1's white.
    EXPECT_DOUBLE_EQ(shown.Cells(0xFFFFFF, 8), 64.0);
}

TEST_F(DlgPgEllipseTest, HighestResolutionStaysFewItems)
{
    CLayerData layer = Ellipse();
    // Index 8 is the highest resolution; an angle of 20 and unequal diameters keep the shape from
    // lining up with the grid.
    layer.m_iResolution = 8;
    layer.m_flAngle1 = 20.0f;
    layer.m_flCDy1 = 0.6f;
    auto dlg = Open(layer);
    const support::ChartShown shown =
        support::ReadChart(*Find<CDgmCtrl>(*ShownPage<CDlgPgEllipse>(*dlg), "unitCellPreviewChart"));
    EXPECT_GT(shown.colors.size(), 0u);
    // The item count must stay below 3 x 2048, far fewer than one item per cell of a 2048 x 2048
    // grid.
    EXPECT_LT(shown.colors.size(), 3u * 2048u);
    Save(*dlg, "page-ellipse-2048");
}

TEST_F(DlgPgEllipseTest, EditingMedium2ShowsItAndColoursTheEllipse)
{
    CLayerData layer = Ellipse();
    auto dlg = Open(layer);
    auto* page = ShownPage<CDlgPgEllipse>(*dlg);
    {
        // ModalAnswer runs this lambda on the index editor when OnEditMedium2 opens it modally;
        // the block holds the scripted answer around that one call.
        support::ModalAnswer<CDlgRefrIndex> editor([](CDlgRefrIndex& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Medium 2 (Ellipse) Index Editor"));
            Find<QLineEdit>(d, "materialIdEdit")->setText(QStringLiteral("Au"));
            d.accept();
        });
        page->OnEditMedium2();
    }
    // Accepting the editor updates the label and redraws the circle in Au right away, before OK.
    EXPECT_EQ(Find<QLabel>(*page, "medium2MaterialLabel")->text(), QStringLiteral("Au"));
    EXPECT_DOUBLE_EQ(support::ReadChart(*Find<CDgmCtrl>(*page, "unitCellPreviewChart")).Cells(kAu, 8), 52.0);
    ASSERT_TRUE(dlg->OnOK());
    // The new material reaches the record only through OK.
    EXPECT_EQ(layer.m_medium2.m_strMaterialID, QStringLiteral("Au"));
}
