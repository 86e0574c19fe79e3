// Every 1D and C-method layer type added through the layer dialog, its preview drawn, the
// stack saved and read back: the file is written again byte for byte.
#include <QComboBox>
#include <gtest/gtest.h>

#include "stack/files/StackFile.h"
#include "stack/layer/LayerTypes.h"
#include "support/LayerPages.h"
#include "support/MessageRecorder.h"
#include "support/SlicingStandin.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"

using namespace stack;

namespace {

class ProfileLayersStackTest : public support::TempFileTest {
protected:
    ProfileLayersStackTest() : TempFileTest("stack.tst"), m_board(m_standin.dir()) {}
    // Declared before m_board, so it is constructed first and its folder exists when the board
    // context is built from it.
    support::SlicingStandin m_standin;
    support::LayerPageBoard m_board;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(ProfileLayersStackTest, EachTypeThroughTheDialogRoundTripsByteForByte)
{
    for (model::Method method : {model::Method::Classic1D, model::Method::CMethod1D}) {
        SCOPED_TRACE(method);
        support::MethodScope scope(method);
        StackData stack;
        stack.periodX = 2.0f;
        const std::vector<TypeEntry> entries = TypeEntries(method, false);
        for (const TypeEntry& entry : entries) {
            SCOPED_TRACE(entry.text.toStdString());
            if (entry.layerType == CLayerData::ltSequence ||
                entry.layerType == CLayerData::ltMultiSlice)
                continue;  // they name files of their own
            CLayerData layer;
            // Each layer gets its own sequence file, named after its type entry, so no two slicing
            // types write over the same file.
            layer.m_pathSequenceFile = path(qPrintable(entry.name + QStringLiteral(".seq")));
            CDlgLayer dlg(nullptr, &layer, m_board.Context(method, stack.periodX));
            auto* types = support::Control<QComboBox>(dlg, QStringLiteral("layerTypeCombo"));
            types->setCurrentIndex(types->findText(entry.text));
            // Called directly after choosing the entry by text, so the dialog builds and shows
            // that type's page.
            dlg.OnTypeChange();
            TStackedPage* page = dlg.GetActivePage();  // the C-method's thin film has none
            // Only pages with a chart are checked; the DGF_VALID flag tells whether the preview
            // was drawn.
            if (auto* chart = page ? page->findChild<CDgmCtrl*>() : nullptr) {
                CDiagramData d;
                chart->GetData(&d);
                EXPECT_TRUE(d.dwFlags & DGF_VALID);
            }
            ASSERT_TRUE(dlg.OnOK()) << m_messages.texts().join("|").toStdString();
            EXPECT_EQ(layer.m_iType, entry.layerType);
            stack.layers.push_back(layer);
        }
        // Messages from the dialogs are dropped here, so only writing and reading the file must
        // stay silent.
        m_messages.clear();
        CStackFile io(method, false);
        ASSERT_TRUE(io.Write(path(), stack));
        StackData back;
        ASSERT_TRUE(io.Read(path(), back));
        ASSERT_EQ(back.layers.size(), stack.layers.size());
        // Writing what was read and comparing it byte for byte with the first file catches any
        // value that reading loses or changes.
        ASSERT_TRUE(io.Write(path("again.tst"), back));
        EXPECT_EQ(contents("again.tst"), contents());
        EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join("|").toStdString();
    }
    EXPECT_EQ(m_standin.calls().size(), 2);  // the two slicing types of "1D Classic"
}
