// The files a new installation folder starts with must read without a single message.
#include <QString>
#include <gtest/gtest.h>

#include "board/output/OutputControl.h"
#include "model/ColorLookup.h"
#include "stack/files/StackFile.h"
#include "support/MessageRecorder.h"

TEST(ShippedExamples, ReadWithoutMessages)
{
    support::MessageRecorder rec;
    const QString examples = QStringLiteral(TALVEN_SOURCE_DIR "/examples/");

    StackData stack;
    CStackFile io(model::Method::Classic1D, false);
    ASSERT_TRUE(io.Read(examples + "lamellar-1d.tst", stack));
    EXPECT_EQ(stack.layers.size(), 2u);
    EXPECT_FLOAT_EQ(stack.periodX, 1.0f);

    COutputControl oc;
    oc.Read(examples + "output.ctr", OutputBoardValues());
    EXPECT_EQ(oc.m_iSplit, COutputControl::splitAllInOne);
    EXPECT_EQ(oc.m_nOrder[0], -1);
    EXPECT_EQ(oc.m_nOrder[1], 1);
    // The colour table a new installation gets colours every medium of the example, so the
    // stack editor's "Show" draws it at once.
    const QString table = examples + "ColorTab.txt";
    // (the media of the example stack: superstrate, substrate, film, the lamella's two areas)
    const QString ids[] = {"Air", "Glass", "SiO2", "Si"};
    EXPECT_EQ(stack.superstrate.m_strMaterialID, "Air");
    EXPECT_EQ(stack.substrate.m_strMaterialID, "Glass");
    for (const QString& id : ids) {
        platform::COLORREF color = 0;
        EXPECT_FALSE(id.isEmpty());
        EXPECT_TRUE(LookupMaterialColor(table, id, &color)) << id.toStdString();
    }
    EXPECT_TRUE(rec.empty()) << rec.texts().join('\n').toStdString();
}
