// The stack editor's model: the period switch, the clipboard round trip between stacks, and
// the questions OK asks before it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/Settings.h"
#include "stack/editor/StackEditorModel.h"
#include "support/FileBytes.h"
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
    support::MethodScope m_method{model::Method::Classic1D};
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(StackEditorModelTest, GratingConstantIsShownButThePeriodStaysInMicrons)
{
    CStackEditorModel m(model::Method::Classic1D, QString());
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
    CStackEditorModel a(model::Method::Classic1D, QString());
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
    CStackEditorModel seq(model::Method::Classic1D, path("x.seq"));
    EXPECT_FALSE(seq.ClipboardOffersPaste(clip));
    m_messages.clear();
    EXPECT_FALSE(seq.Paste(clip));
    EXPECT_EQ(seq.List().Count(), 0);
    EXPECT_EQ(m_messages.messages().size(), 1u);
}

// Edit and Seq. Save with nothing to act on say so instead of doing nothing.
TEST_F(StackEditorModelTest, EditAndSequenceSaveWithoutASelectedLayerSaySo)
{
    CStackEditorModel m(model::Method::Classic1D, QString());
    CLayerData sequence = Film("s", 1);
    sequence.m_iType = CLayerData::ltSequence;
    m.List().Load({Film("a", 1), sequence});
    EXPECT_EQ(m.PrepareEdit(), -1);
    EXPECT_FALSE(m.PrepareSequenceSave());
    // A sequence cannot hold a sequence layer: with only that one selected nothing is left.
    m.List().SetSelected(1, true);
    EXPECT_FALSE(m.PrepareSequenceSave());
    EXPECT_EQ(m_messages.texts(), QStringList(3, "No Layer selected\n"));

    m_messages.clear();
    m.List().SetSelected(0, true);
    EXPECT_EQ(m.PrepareEdit(), 0);
    EXPECT_TRUE(m.PrepareSequenceSave());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(StackEditorModelTest, OkAsksBeforeOverwritingAndACancelledPickerKeepsTheEditor)
{
    auto& picker = support::ScriptedFilePicker::Install();
    CStackEditorModel m(model::Method::Classic1D, QString());
    m.List().Load({Film("a", 1)});
    QString name;
    // A new stack asks for a name at once; cancelling keeps the editor and writes nothing.
    EXPECT_FALSE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_TRUE(name.isEmpty());
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, QStringLiteral("Stack File save as"));

    picker.answer(path());
    EXPECT_TRUE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_EQ(name, path());
    EXPECT_EQ(contents().substr(0, 11), "'1D_Stack'\n");
    EXPECT_TRUE(m_messages.empty());
    // The next picker starts where this one saved.
    EXPECT_EQ(platform::GetProfileString(QStringLiteral("Directories"), QStringLiteral("Stack"),
                                         QString()),
              m_dir.path());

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

// Two boards (or a text editor beside the board) on one file: what the other saved after this
// editor read the file is never written over unasked. The question says so, No is its
// default and asks for another name, and only Yes writes over it.
TEST_F(StackEditorModelTest, AChangeMadeOnDiskSinceTheFileWasReadIsNotSavedOverUnasked)
{
    auto& picker = support::ScriptedFilePicker::Install();
    {
        CStackEditorModel first(model::Method::Classic1D, QString());
        first.List().Load({Film("first", 1)});
        ASSERT_TRUE(first.Save(path()));
    }
    CStackEditorModel board1(model::Method::Classic1D, path());
    ASSERT_TRUE(board1.Open());
    EXPECT_FALSE(board1.ChangedOnDisk(path()));
    {
        CStackEditorModel board2(model::Method::Classic1D, path());
        ASSERT_TRUE(board2.Open());
        board2.List().Load({Film("board 2", 2)});
        QString name = path();
        ASSERT_TRUE(board2.ConfirmAndSave(nullptr, name, m_dir.path()));
        EXPECT_EQ(m_messages.texts(), QStringList{path() + "\noverwrite?"});  // unchanged: as ever
    }
    const std::string saved = contents();
    EXPECT_TRUE(board1.ChangedOnDisk(path()));

    m_messages.clear();
    m_messages.answer(platform::IDNO);
    QString name = path();
    EXPECT_FALSE(board1.ConfirmAndSave(nullptr, name, m_dir.path()));  // picker cancelled
    ASSERT_EQ(m_messages.messages().size(), 1u);
    const support::RecordedMessage& question = m_messages.messages()[0];
    EXPECT_TRUE(question.text.startsWith(path() + "\n")) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains("changed on disk since the stack editor read it"));
    EXPECT_TRUE(question.text.endsWith("\noverwrite?"));
    EXPECT_EQ(question.caption, QStringLiteral("Stack file"));
    EXPECT_EQ(question.flags & platform::MB_TYPEMASK, unsigned(platform::MB_YESNO));
    EXPECT_TRUE(question.flags & platform::MB_DEFBUTTON2);
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(contents(), saved);
    EXPECT_EQ(name, path());

    // Yes writes; what the editor wrote itself is no change made by another.
    m_messages.clear();
    EXPECT_TRUE(board1.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_NE(contents(), saved);
    EXPECT_FALSE(board1.ChangedOnDisk(path()));
    m_messages.clear();
    EXPECT_TRUE(board1.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_EQ(m_messages.texts(), QStringList{path() + "\noverwrite?"});

    // A sequence is written without a question, unless it changed on disk (or was made there
    // while the editor had it open as a file still to come).
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed);
        const QString seqPath = path(existed ? "s.seq" : "new.seq");
        if (existed) {
            CStackEditorModel seq(model::Method::Classic1D, seqPath);
            seq.List().Load({Film("s", 1)});
            ASSERT_TRUE(seq.Save(seqPath));
        }
        CStackEditorModel seq(model::Method::Classic1D, seqPath);
        seq.Open();
        seq.List().Load({Film("t", 1)});
        support::WriteFile(seqPath, "'1D_Stack_Sequence'\n0 // Number of Layers\n");
        m_messages.clear();
        m_messages.answer(platform::IDNO);
        const QString other = path(existed ? "other1.seq" : "other2.seq");
        picker.answer(other);
        QString seqName = seqPath;
        EXPECT_TRUE(seq.ConfirmAndSave(nullptr, seqName, m_dir.path()));
        ASSERT_EQ(m_messages.messages().size(), 1u) << m_messages.texts().join("|").toStdString();
        EXPECT_TRUE(m_messages.texts()[0].contains("changed on disk"));
        EXPECT_EQ(m_messages.messages()[0].caption, QStringLiteral("Sequence file"));
        EXPECT_EQ(picker.requests().back().caption, QStringLiteral("Sequence File save as"));
        EXPECT_EQ(seqName, other);
        EXPECT_EQ(support::ReadFile(seqPath), "'1D_Stack_Sequence'\n0 // Number of Layers\n");
    }
    support::ScriptedFilePicker::Uninstall();
}

// The change check looks at the whole file: a change in the last layer of a stack many
// kilobytes long is seen, as is one that keeps the file's size and sets its modification time
// back (its change time, which nobody sets, still moves). The same bytes written again are
// no change.
TEST_F(StackEditorModelTest, AChangeAnywhereInTheFileIsSeenAndTheSameBytesAreNone)
{
    std::vector<CLayerData> layers;
    for (int i = 0; i < 60; ++i)
        layers.push_back(Film(("film " + std::to_string(i)).c_str(), 0.25f));
    {
        CStackEditorModel first(model::Method::Classic1D, QString());
        first.List().Load(std::move(layers));
        ASSERT_TRUE(first.Save(path()));
    }
    const QByteArray saved = QByteArray::fromStdString(contents());
    ASSERT_GT(saved.size(), 4096);
    // The last layer's block is the file's last lines: its name "film 0" becomes "film 9".
    const qsizetype at = saved.lastIndexOf("film 0");
    ASSERT_GT(at, saved.size() - 200);
    QByteArray changed = saved;
    changed[at + 5] = '9';
    const QByteArray native = QFile::encodeName(path());

    struct stat before {};
    enum Rewrite { Same, LastLayer, LastLayerTimeSetBack };
    for (const Rewrite rewrite : {Same, LastLayer, LastLayerTimeSetBack}) {
        SCOPED_TRACE(int(rewrite));
        write(saved);
        CStackEditorModel board(model::Method::Classic1D, path());
        ASSERT_TRUE(board.Open());
        ASSERT_EQ(::stat(native.constData(), &before), 0);
        EXPECT_FALSE(board.ChangedOnDisk(path()));
        write(rewrite == Same ? saved : changed);
        if (rewrite == LastLayerTimeSetBack) {
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
            struct stat after {};
            ASSERT_EQ(::stat(native.constData(), &after), 0);
            ASSERT_EQ(after.st_size, before.st_size);
            ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
        EXPECT_EQ(board.ChangedOnDisk(path()), rewrite != Same);
    }
}

TEST_F(StackEditorModelTest, SequenceThatFailedToLoadIsNotOverwrittenSilently)
{
    auto& picker = support::ScriptedFilePicker::Install();
    const QByteArray broken = "'1D_Stack_Sequence'\n2 // Number of layers\n"
                              "1 // ##### a #####\n0 // ''   *Direct Input*\n"
                              "(1.0,0.0) // Refraction Index\n0.5 // Thickness\n"
                              "xx // unreadable\nmore\nlines\n";
    write(broken, "s.seq");
    CStackEditorModel m(model::Method::Classic1D, path("s.seq"));
    EXPECT_TRUE(m.SequenceMode());
    EXPECT_FALSE(m.Open());
    EXPECT_TRUE(m.LoadFailed());
    EXPECT_EQ(m.List().Count(), 1);  // what was read stays

    // OK asks for a name at once and proposes none: the broken file is no default target.
    QString name = path("s.seq");
    m_messages.clear();
    EXPECT_FALSE(m.ConfirmAndSave(nullptr, name, m_dir.path()));  // picker cancelled
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(contents("s.seq"), broken.toStdString());
    EXPECT_EQ(name, path("s.seq"));
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests()[0].caption, QStringLiteral("Sequence File save as"));
    EXPECT_TRUE(picker.requests()[0].fileName.isEmpty());

    picker.answer(path("t.seq"));
    EXPECT_TRUE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_EQ(name, path("t.seq"));
    EXPECT_EQ(contents("t.seq").substr(0, 20), "'1D_Stack_Sequence'\n");
    EXPECT_EQ(contents("s.seq"), broken.toStdString());
    support::ScriptedFilePicker::Uninstall();
}

// A sequence layer may name a file that is not there yet: the reader says so, the editor
// starts empty, and OK writes the file under that name, with no name to pick.
TEST_F(StackEditorModelTest, ASequenceNotThereYetIsWrittenUnderItsName)
{
    auto& picker = support::ScriptedFilePicker::Install();
    CStackEditorModel m(model::Method::Classic1D, path("new.seq"));
    EXPECT_FALSE(m.Open());
    EXPECT_EQ(m_messages.texts().size(), 1);
    EXPECT_FALSE(m.LoadFailed());
    m.List().Load(std::vector<CLayerData>{Film("film", 0.1f)});
    QString name = path("new.seq");
    EXPECT_TRUE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_TRUE(picker.requests().empty());
    EXPECT_EQ(name, path("new.seq"));
    EXPECT_EQ(contents("new.seq").substr(0, 20), "'1D_Stack_Sequence'\n");
    support::ScriptedFilePicker::Uninstall();
}

// The editor keeps at most 1024 characters of comment. A file whose comment is longer is
// read in part: saying so, and never written over with the comment cut short. A comment of
// exactly the limit is whole.
TEST_F(StackEditorModelTest, ACommentLongerThanTheEditorKeepsIsNeverCutInTheFile)
{
    CStackEditorModel empty(model::Method::Classic1D, QString());
    empty.List().Load(std::vector<CLayerData>{Film("film", 0.1f)});
    ASSERT_TRUE(empty.Save(path("head.tst")));
    const QByteArray head = QByteArray::fromStdString(contents("head.tst"));
    const struct {
        const char* name;
        QByteArray comment;
        bool whole;
    } cases[] = {
        {"one line of the limit", QByteArray(1024, 'c') + "\n", true},
        {"lines up to the limit", QByteArray(510, 'a') + "\n" + QByteArray(512, 'b') + "\n", true},
        {"one character more", QByteArray(1025, 'c') + "\n", false},
        {"a line after the limit", QByteArray(1022, 'a') + "\nb\n", false},
        {"many lines after", QByteArray(1000, 'a') + "\n" + QByteArray(100, 'b') + "\nc\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        write(head + c.comment, "long.tst");
        CStackEditorModel m(model::Method::Classic1D, path("long.tst"));
        EXPECT_EQ(m.Open(), c.whole);
        EXPECT_EQ(m.LoadFailed(), !c.whole);
        EXPECT_EQ(m_messages.texts().size(), c.whole ? 0 : 1);
        if (!c.whole) {
            EXPECT_TRUE(m_messages.texts().front().contains(QStringLiteral("longer than 1024")));
        }
        EXPECT_LE(m.m_strComment.size(), CStackEditorModel::kMaxComment);
    }
}

TEST_F(StackEditorModelTest, ProjectFileShowsItsStackAndIsNeverOverwritten)
{
    auto& picker = support::ScriptedFilePicker::Install();
    const QByteArray project = "0\n'input'\n1\n2\n0.5\n0.0\n0.0\n"
                               "'1D_Stack'\n2.0 // x\n1 // n\n0 // ''   *Direct Input*\n"
                               "(1.0,0.0) // i\n0.0 // t\n0 // ''   *Direct Input*\n"
                               "(1.5,0.0) // i\n0.0 // t\n1 // ##### Film #####\n"
                               "0 // ''   *Direct Input*\n(2.0,0.0) // i\n0.1 // t\n";
    write(project, "run.tpr");
    CStackEditorModel m(model::Method::Classic1D, path("run.tpr"));
    EXPECT_TRUE(m.ProjectFile());
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(Names(m), QStringList{"Film"});
    EXPECT_FLOAT_EQ(m.m_flPeriodX, 2.0f);

    QString name = path("run.tpr");
    picker.answer(path("from-project.tst"));
    ASSERT_TRUE(m.ConfirmAndSave(nullptr, name, m_dir.path()));
    EXPECT_TRUE(m_messages.empty());  // no question about overwriting the project
    EXPECT_EQ(name, path("from-project.tst"));
    EXPECT_EQ(contents("run.tpr"), project.toStdString());
    support::ScriptedFilePicker::Uninstall();
}

TEST(StackEditorKeys, KeysOfTheLayerListGiveTheirCommands)
{
    using stack::StackEditorCommand;
    using C = stack::StackCommand;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool cMethod;
        C command;
    } cases[] = {
        {Qt::Key_A, ctrl, false, C::AddLayer},
        {Qt::Key_Plus, Qt::KeypadModifier, false, C::AddLayer},
        {Qt::Key_E, ctrl, false, C::EditLayer},
        {Qt::Key_D, ctrl, false, C::DeleteLayers},
        {Qt::Key_Delete, Qt::NoModifier, false, C::DeleteLayers},
        {Qt::Key_Up, ctrl, false, C::MoveUp},
        {Qt::Key_Down, ctrl, false, C::MoveDown},
        {Qt::Key_C, ctrl, false, C::Copy},
        {Qt::Key_X, ctrl, false, C::Cut},
        {Qt::Key_V, ctrl, false, C::Paste},
        {Qt::Key_Insert, Qt::NoModifier, false, C::Paste},
        {Qt::Key_S, ctrl, false, C::SaveSequence},
        {Qt::Key_S, ctrl, true, C::None},
        {Qt::Key_Pause, ctrl, false, C::Help},
        {Qt::Key_Return, Qt::NoModifier, false, C::Ok},
        {Qt::Key_Enter, Qt::KeypadModifier, false, C::Ok},
        {Qt::Key_A, Qt::NoModifier, false, C::None},
        {Qt::Key_A, ctrl | Qt::ShiftModifier, false, C::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StackEditorCommand(c.key, c.mods, c.cMethod), c.command)
            << c.key << " " << c.mods.toInt();
}
