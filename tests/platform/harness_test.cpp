// The test harness's timers: a modal answer that fails when its dialog never comes, and timers
// that never outlive their scope.
#include <QDialog>
#include <QEventLoop>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/ModalAnswer.h"

TEST(Harness, ModalAnswerAnswersTheDialogFromItsOwnLoop)
{
    QDialog dlg;
    support::ModalAnswer<QDialog> answer([](QDialog& d) { d.done(7); });
    EXPECT_EQ(dlg.exec(), 7);
    EXPECT_TRUE(answer.answered());
}

TEST(Harness, ModalAnswerFailsWhenTheDialogNeverCame)
{
    EXPECT_NONFATAL_FAILURE({ support::ModalAnswer<QDialog> answer([](QDialog&) {}); },
                            "the expected dialog never appeared");
}

TEST(Harness, TimersEndWithTheirScope)
{
    bool ran = false;
    { support::Later never(0, [&ran] { ran = true; }); }
    support::Later live(0, [] {});
    QEventLoop loop;
    support::Later stop(0, [&loop] { loop.quit(); });  // zero timers fire in their order
    loop.exec();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(live.ran());
}
