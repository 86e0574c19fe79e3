// The files a new installation folder starts with must read without a single message.
#include <QString>
#include <gtest/gtest.h>

#include "board/output/OutputControl.h"
#include "stack/files/StackFile.h"
#include "support/MessageRecorder.h"

TEST(ShippedExamples, ReadWithoutMessages)
{
    support::MessageRecorder rec;
    const QString examples = QStringLiteral(TALVEN_SOURCE_DIR "/examples/");

    StackData stack;
    CStackFile io(0, false);
    ASSERT_TRUE(io.Read(examples + "lamellar-1d.tst", stack));
    EXPECT_EQ(stack.layers.size(), 2u);
    EXPECT_FLOAT_EQ(stack.periodX, 1.0f);

    COutputControl oc;
    oc.Read(examples + "output.ctr", OutputBoardValues());
    EXPECT_EQ(oc.m_iSplit, COutputControl::splitAllInOne);
    EXPECT_EQ(oc.m_nOrder[0], -1);
    EXPECT_EQ(oc.m_nOrder[1], 1);
    EXPECT_TRUE(rec.empty()) << rec.texts().join('\n').toStdString();
}
