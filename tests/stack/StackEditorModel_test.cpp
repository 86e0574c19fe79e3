// The stack editor's model: the period switch, the clipboard round trip between stacks, and
// the questions OK asks before it writes.
#include <gtest/gtest.h>

#include "stack/editor/StackEditorModel.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/ScriptedFilePicker.h"
#include "support/TempFileTest.h"

using stack::CStackEditorModel;

namespace {

CLayerData Film(const char* name, float thickness)
{
    CLayerData l;
    l.m_strName = QString::fromLatin1(name);
    l.m_flThickness = thickness;
    return l;
}

QStringList Names(const CStackEditorModel& m)
{
    QStringList names;
    for (int i = 0; i < m.List().Count(); ++i)
        names << m.List().Layer(i).m_strName;
    return names;
}

class StackEditorModelTest : public support::TempFileTest {
protected:
    StackEditorModelTest() : TempFileTest("stack.tst") {}
    support::MethodScope m_method{0};
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(StackEditorModelTest, GratingConstantIsShownButThePeriodStaysInMicrons)
{
    CStackEditorModel m(0, QString());
    m.m_bGratingConstant = true;
    EXPECT_FLOAT_EQ(m.ShownPeriod(m.m_flPeriodX), 2000.0f);
    EXPECT_TRUE(m.SetShownPeriod(1000.0f, m.m_flPeriodX));
    EXPECT_FLOAT_EQ(m.m_flPeriodX, 1.0f);
    // A grating constant of 0 would be an infinite period, a period of 0 divides lengths.
    EXPECT_FALSE(m.SetShownPeriod(0.0f, m.m_flPeriodX));
    m.m_bGratingConstant = false;
    EXPECT_FALSE(m.SetShownPeriod(0.0f, m.m_flPeriodX));
    EXPECT_FALSE(m.SetShownPeriod(-1.0f, m.m_flPeriodX));
    EXPECT_FALSE(m.SetShownPeriod(2000000.0f, m.m_flPeriodX));
    EXPECT_FLOAT_EQ(m.m_flPeriodX, 1.0f);
}

TEST_F(StackEditorModelTest, CopyAndPasteCarryLayersInOrderIntoAnotherStack)
{
    const QString clip = path("talven.clp");
    CStackEditorModel a(0, QString());
    a.List().Load({Film("a", 1), Film("b", 2), Film("c", 3), Film("d", 4)});
    EXPECT_FALSE(a.Copy(clip));
    EXPECT_EQ(m_messages.texts(), QStringList{"No Layer selected\n"});
    EXPECT_FALSE(a.ClipboardOffersPaste(clip));

    a.List().SetSelected(2, true);
    a.List().SetSelected(3, true);
    ASSERT_TRUE(a.Cut(clip));
    EXPECT_EQ(Names(a), (QStringList{"a", "b"}));
    EXPECT_TRUE(a.ClipboardOffersPaste(clip));

    a.List().SetSelected(0, true);
    ASSERT_TRUE(a.Paste(clip));
    EXPECT_EQ(Names(a), (QStringList{"a", "c", "d", "b"}));
    EXPECT_FLOAT_EQ(a.List().Layer(2).m_flThickness, 4.0f);

    // A sequence being edited takes no layers copied from a stack.
    CStackEditorModel seq(0, path("x.seq"));
    EXPECT_FALSE(seq.ClipboardOffersPaste(clip));
    m_messages.clear();
    EXPECT_FALSE(seq.Paste(clip));
    EXPECT_EQ(seq.List().Count(), 0);
    EXPECT_EQ(m_messages.messages().size(), 1u);
}

TEST_F(StackEditorModelTest, OkAsksBeforeOverwritingAndACancelledPickerKeepsTheEditor)
{
    auto& picker = support::ScriptedFilePicker::Install();
    CStackEditorModel m(0, QString());
    m.List().Load({Film("a", 1)});
    QString name;
    // A new stack asks for a name at once; cancelling keeps the editor and writes nothing.
    EXPECT_FALSE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_TRUE(name.isEmpty());
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, QStringLiteral("Stack File save as"));
    EXPECT_EQ(picker.requests()[0].directory, m_dir.path());

    picker.answer(path());
    EXPECT_TRUE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_EQ(name, path());
    EXPECT_EQ(contents().substr(0, 11), "'1D_Stack'\n");
    EXPECT_TRUE(m_messages.empty());

    // A named stack: Yes writes it, No asks for another name.
    m.List().Load({Film("b", 2)});
    EXPECT_TRUE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_EQ(m_messages.texts()[0], path() + "\noverwrite?");
    EXPECT_EQ(m_messages.messages()[0].caption, QStringLiteral("Stack file"));
    m_messages.answer(platform::IDNO);
    picker.answer(path("other.tst"));
    EXPECT_TRUE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_EQ(name, path("other.tst"));
    support::ScriptedFilePicker::Uninstall();
}

TEST_F(StackEditorModelTest, SequenceThatFailedToLoadIsNotOverwrittenSilently)
{
    auto& picker = support::ScriptedFilePicker::Install();
    const QByteArray broken = "'1D_Stack_Sequence'\n2 // Number of layers\n"
                              "1 // ##### a #####\n0 // ''   *Direct Input*\n"
                              "(1.0,0.0) // Refraction Index\n0.5 // Thickness\n"
                              "xx // unreadable\nmore\nlines\n";
    write(broken, "s.seq");
    CStackEditorModel m(0, path("s.seq"));
    EXPECT_TRUE(m.SequenceMode());
    EXPECT_FALSE(m.Open());
    EXPECT_TRUE(m.LoadFailed());
    EXPECT_EQ(m.List().Count(), 1);  // what was read stays

    QString name = path("s.seq");
    m_messages.clear();
    m_messages.answer(platform::IDNO);
    EXPECT_FALSE(m.ConfirmAndSave(nullptr, name, m_dir.path()));  // picker cancelled
    EXPECT_EQ(contents("s.seq"), broken.toStdString());
    EXPECT_EQ(picker.requests().back().caption, QStringLiteral("Sequence File save as"));

    m_messages.answer(platform::IDYES);
    EXPECT_TRUE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_EQ(contents("s.seq").substr(0, 20), "'1D_Stack_Sequence'\n");
    support::ScriptedFilePicker::Uninstall();
}
