// A 2D stack with a layer of each 2D page's type goes through the layer dialog, each layer
// shown on its page and confirmed unchanged, and is written again byte for byte.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTreeWidget>

#include "Pages2DFixture.h"
#include "model/LayerData.h"
#include "stack/editor/DlgGitterParam.h"
#include "stack/files/StackFile.h"
#include "stack/pages/DlgPgCone.h"
#include "stack/pages/DlgPgEllipse.h"
#include "stack/pages/DlgPgFill2D.h"
#include "stack/pages/DlgPgPatch.h"
#include "support/FileBytes.h"
#include "support/ModalAnswer.h"
#include "support/Render.h"
#include "support/ScriptedFilePicker.h"

using namespace stack;

namespace {

const QString kGolden = QStringLiteral(TALVEN_SOURCE_DIR "/tests/stack/golden/pages-2d.tst");

class Pages2DStackTest : public support::Pages2DTest {
protected:
    void SetUp() override
    {
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir.path());  // the clipboard file lies in the current folder
        m_picker = &support::ScriptedFilePicker::Install();
    }
    void TearDown() override
    {
        support::ScriptedFilePicker::Uninstall();
        QDir::setCurrent(m_oldCurrent);
    }

    // "Add Layer" answered: the type chosen, a name and a thickness, the page filled, a
    // picture taken, OK.
    template <class Page>
    static void Add(CDlgGitterParam& ed, const char* type, const char* name,
                    std::function<void(Page&)> fill)
    {
        support::ModalAnswer<CDlgLayer> answer([=](CDlgLayer& dlg) {
            auto* list = Find<QComboBox>(dlg, "layerTypeCombo");
            list->setCurrentIndex(list->findText(QString::fromLatin1(type)));
            dlg.OnTypeChange();
            Type(dlg, "layerNameEdit", name);
            Type(dlg, "layerThicknessEdit", "0.25");
            Page* page = ShownPage<Page>(dlg);
            ASSERT_NE(page, nullptr);
            fill(*page);
            support::SaveRender(dlg, QStringLiteral("editor-") + QString::fromLatin1(name));
            EXPECT_TRUE(dlg.OnOK());
        });
        ed.OnAdd();
    }

    QString m_oldCurrent;
    support::ScriptedFilePicker* m_picker = nullptr;
};

}  // namespace

TEST_F(Pages2DStackTest, EveryLayerConfirmedOnItsPageWritesTheSameFile)
{
    ASSERT_TRUE(QFile::copy(kGolden, path("stack.tst")));
    CStackFile io(model::Method::TwoD, false);
    StackData stack;
    ASSERT_TRUE(io.Read(path("stack.tst"), stack));
    ASSERT_EQ(stack.layers.size(), 5u);
    std::vector<int> types;
    for (CLayerData& layer : stack.layers) {
        types.push_back(layer.m_iType);
        auto dlg = Open(layer);
        ASSERT_NE(dlg->GetActivePage(), nullptr);
        ASSERT_TRUE(dlg->OnOK()) << layer.m_iType;
    }
    EXPECT_EQ(types, (std::vector<int>{CLayerData::ltCone3D, CLayerData::ltFill2D,
                                       CLayerData::ltEllipse, CLayerData::ltEllipse,
                                       CLayerData::ltPatch}));
    ASSERT_TRUE(io.Write(path("again.tst"), stack));
    EXPECT_EQ(support::ReadFile(path("again.tst")), support::ReadFile(kGolden));
    // OK on the cone wrote its slices beside the stack.
    EXPECT_TRUE(QFile::exists(path("cone.seq")));
    // The Fill 2D layer's file is not there, which its page says once; nothing else spoke.
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.texts()[0].startsWith(QStringLiteral("File not found: ")));
}


TEST_F(Pages2DStackTest, BuiltInTheStackEditorSavedAndConfirmedUnchanged)
{
    write("0\n3 4\n20 1\n12 2\n20 3\n12 4\n", "raster.f2d");
    const QString saved = path("built.tst");
    {
        QString name;
        CDlgGitterParam ed(nullptr, m_board, name);
        Add<CDlgPgPatch>(ed, "Patch_2D", "Holes", [](CDlgPgPatch& page) {
            // A new patch layer holds the default patch; a strip goes to its right.
            Type(page, "patchX1Edit", "0.8");
            Type(page, "patchY1Edit", "0.9");
            Type(page, "patchX2Edit", "0.95");
            Type(page, "patchY2Edit", "0.1");
            page.OnInsert();
            EXPECT_EQ(page.Layer().m_arrAreas.size(), 2u);
        });
        Add<CDlgPgEllipse>(ed, "Ellipse_2D", "Pillar", [](CDlgPgEllipse& page) {
            Type(page, "ellipse1DiameterXEdit", "0.7");
            Type(page, "ellipse1AngleEdit", "25");
        });
        Add<CDlgPgEllipse>(ed, "Ellipse_2D", "Rings", [](CDlgPgEllipse& page) {
            Find<QCheckBox>(page, "secondEllipseCheck")->setChecked(true);
            page.OnSecondEllipse();
            Type(page, "ellipse2DiameterXEdit", "0.3");
            Type(page, "ellipse2DiameterYEdit", "0.2");
        });
        Add<CDlgPgFill2D>(ed, "Fill_2D", "Raster", [this](CDlgPgFill2D& page) {
            m_picker->answer(path("raster.f2d"));
            page.OnBrowse();
        });
        Add<CDlgPgCone>(ed, "Cone_3D", "Cone", [](CDlgPgCone& page) {
            Type(page, "ellipse2DiameterXEdit", "0.2");
            Type(page, "ellipse2DiameterYEdit", "0.1");
            Type(page, "slicingFileEdit", "cone.seq");
        });
        EXPECT_EQ(Find<QTreeWidget>(ed, "layersList")->topLevelItemCount(), 5);
        m_picker->answer(saved);
        ASSERT_TRUE(ed.OnOK());
    }
    const QByteArray bytes = support::ReadFile(saved);
    EXPECT_NE(bytes.indexOf("Holes"), -1);
    EXPECT_NE(bytes.indexOf("'" + path("raster.f2d").toUtf8() + "'"), -1);
    EXPECT_TRUE(QFile::exists(path("cone.seq")));

    // Each layer opened on its page and confirmed: the file is written again as it was.
    QString name = saved;
    CDlgGitterParam ed(nullptr, m_board, name);
    auto* list = Find<QTreeWidget>(ed, "layersList");
    ASSERT_EQ(list->topLevelItemCount(), 5);
    for (int row = 0; row < 5; ++row) {
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
        support::ModalAnswer<CDlgLayer> answer([](CDlgLayer& d) { EXPECT_TRUE(d.OnOK()); });
        ed.OnEdit();
    }
    ASSERT_TRUE(ed.OnOK());
    EXPECT_EQ(support::ReadFile(saved).toStdString(), bytes.toStdString());
    // Nothing was said but the editor's question before it replaced the file.
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.texts()[0].endsWith(QStringLiteral("overwrite?")));
}

TEST_F(Pages2DStackTest, CellPicturesKeepTheirShape)
{
    // The periods are 2 and 1 µm. The ellipse, cone and raster-fill pages draw square raster
    // cells (a circle is round); the patch page draws the cell as wide against high as its
    // periods.
    struct Case {
        int type;
        const char* chart;
        double aspect;
        const char* picture;
    };
    write("0 // materials\n1 2 // 2 x 2 cells\n2 3\n2 5\n", "cell.f2d");
    for (const Case& c : {Case{CLayerData::ltEllipse, "unitCellPreviewChart", 1.0, "page-ellipse-aspect"},
                          Case{CLayerData::ltCone3D, "crossSectionPreviewChart", 1.0, "page-cone-aspect"},
                          Case{CLayerData::ltFill2D, "rasterPreviewChart", 1.0, "page-fill2d-aspect"},
                          Case{CLayerData::ltPatch, "unitCellPreviewChart", 2.0, "page-patch-aspect"}}) {
        SCOPED_TRACE(c.picture);
        CLayerData layer;
        layer.m_iType = c.type;
        layer.m_pathFill2DFile = path("cell.f2d");
        layer.m_flCDx1 = layer.m_flCDy1 = 0.5f;
        layer.m_flPower1 = 2.0f;
        layer.m_flCDx2 = layer.m_flCDy2 = 0.5f;
        layer.m_flPower2 = 2.0f;
        layer.m_medium1.m_strMaterialID = QStringLiteral("Air");
        layer.m_medium2.m_strMaterialID = QStringLiteral("Si");
        auto dlg = Open(layer);
        Save(*dlg, c.picture);
        auto* chart = Find<CDgmCtrl>(*dlg->GetActivePage(), c.chart);
        const QRect plot = chart->PlotRect();
        ASSERT_GT(plot.height(), 50);
        EXPECT_NEAR(double(plot.width()) / plot.height(), c.aspect, 0.02);
        // Also when the user makes the window wider or taller than the picture.
        for (const QSize grow : {QSize(240, 0), QSize(0, 240)}) {
            dlg->resize(dlg->size() + grow);
            QCoreApplication::processEvents();
            chart->grab();
            const QRect grown = chart->PlotRect();
            EXPECT_NEAR(double(grown.width()) / grown.height(), c.aspect, 0.02)
                << grow.width() << "x" << grow.height();
        }
    }
}
