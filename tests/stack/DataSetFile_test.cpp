// The data-set files of the dispersion formulas: names in order without regard to case, the
// overwrite question, refused names, a missing file created by the first save, and a
// read-only folder that keeps everything as it was.
#include <QFile>
#include <gtest/gtest.h>

#include "model/RefractionData.h"
#include "stack/refrindex/DataSetFile.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/TempFileTest.h"

using stack::CDataSetFile;

namespace {

// Each test works in a temporary folder where write() fills Cauchy.nkk and contents() reads it
// back unless given another name; the recorder gathers every message box shown and supplies the
// answer set with answer().
class DataSets : public support::TempFileTest {
protected:
    DataSets() : TempFileTest("Cauchy.nkk") {}
    QString folder() const { return m_dir.path(); }
    support::MessageRecorder recorder;
};

TEST_F(DataSets, FileNamesFollowTheFormulas)
{
    // The file name comes from the formula constant, and a formula stored in a word such as
    // SellmeierSchott gets an underscore between the words.
    EXPECT_EQ(stack::DataSetFileName(CRefractionData::riBuchdahl), "Buchdahl.nkk");
    EXPECT_EQ(stack::DataSetFileName(CRefractionData::riSellmeierSchott), "Sellmeier_Schott.nkk");
    // riFile and the plain value 12 both give an empty name, so a caller has to treat "" as
    // meaning there is no data-set file.
    EXPECT_EQ(stack::DataSetFileName(CRefractionData::riFile), "");
    EXPECT_EQ(stack::DataSetFileName(12), "");
}

TEST_F(DataSets, SavesInNameOrderAndReadsBack)
{
    // The middle line has no "// name", so it is kept in the file but never counted among the
    // entries.
    write("1.000000 2.000000 3.000000 // a\n"
          "9.0 9.0 9.0\n"                           // a line without a name is not listed
          "4.000000 5.000000 6.000000 // C\n");
    CDataSetFile sets(folder(), CRefractionData::riCauchy);
    EXPECT_EQ(sets.Names(), QStringList({"a", "C"}));
    const float b[6] = {1.5f, 0.25f, -0.125f, 7, 7, 7};
    // Save returns the new entry's place in the list. The names are ordered without regard to
    // case: "b" goes after "a" and before "C", although 'C' sorts before both in plain byte order.
    EXPECT_EQ(sets.Save("b", b, nullptr), 1);   // b goes between a and C
    EXPECT_EQ(sets.Names(), QStringList({"a", "b", "C"}));
    // Only the formula's three coefficients are written, each with six decimals, even though the
    // array holds six values.
    EXPECT_EQ(contents(), "1.000000 2.000000 3.000000 // a\n"
                          "9.0 9.0 9.0\n"
                          "1.500000 0.250000 -0.125000 // b\n"
                          "4.000000 5.000000 6.000000 // C\n");
    float coef[6] = {0, 0, 0, 0, 0, 42};
    // Read indexes count only named lines, so 2 is "C" and the unnamed line is skipped.
    ASSERT_TRUE(sets.Read(2, coef));   // C, past the unnamed line
    EXPECT_EQ(coef[0], 4.0f);
    EXPECT_EQ(coef[2], 6.0f);
    EXPECT_EQ(coef[5], 42.0f);         // only the formula's count is touched
    // Deleting entry 0 removes only the line of "a"; the unnamed line stays where it was.
    ASSERT_TRUE(sets.Delete(0, nullptr));
    EXPECT_EQ(sets.Names(), QStringList({"b", "C"}));
    EXPECT_EQ(contents(), "9.0 9.0 9.0\n"
                          "1.500000 0.250000 -0.125000 // b\n"
                          "4.000000 5.000000 6.000000 // C\n");
    EXPECT_TRUE(recorder.empty());
}

TEST_F(DataSets, OverwriteAsksAndYesTakesTheNameAsTyped)
{
    write("1.000000 2.000000 3.000000 // glass\n");
    CDataSetFile sets(folder(), CRefractionData::riCauchy);
    const float coef[6] = {7, 8, 9};
    // "GLASS" matches the existing "glass" without regard to case, so Save asks before replacing
    // it. Answering No returns -1 and leaves the file as it was.
    recorder.answer(platform::IDNO);
    EXPECT_EQ(sets.Save("GLASS", coef, nullptr), -1);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "\"GLASS\" overwrite?");
    EXPECT_EQ(recorder.messages()[0].caption, "data set");
    EXPECT_EQ(recorder.messages()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(contents(), "1.000000 2.000000 3.000000 // glass\n");

    recorder.answer(platform::IDYES);
    // On Yes, Save returns the index of the replaced entry, and both the coefficients and the
    // stored name take the text as typed.
    EXPECT_EQ(sets.Save("GLASS", coef, nullptr), 0);
    EXPECT_EQ(sets.Names(), QStringList({"GLASS"}));
    EXPECT_EQ(contents(), "7.000000 8.000000 9.000000 // GLASS\n");
}

TEST_F(DataSets, RefusedNamesChangeNothing)
{
    write("1.000000 2.000000 3.000000 // a\n");
    CDataSetFile sets(folder(), CRefractionData::riCauchy);
    const float coef[6] = {};
    // An empty name, a line break, a carriage return and a '$' are each refused with a single
    // Error box and a return of -1.
    for (const char* name : {"", "two\nlines", "cr\rline", "wild$"}) {
        SCOPED_TRACE(name);
        recorder.clear();
        EXPECT_EQ(sets.Save(QString::fromLatin1(name), coef, nullptr), -1);
        ASSERT_EQ(recorder.messages().size(), 1u);
        EXPECT_EQ(recorder.messages()[0].caption, "Error");
    }
    EXPECT_EQ(sets.Names(), QStringList({"a"}));
    EXPECT_EQ(contents(), "1.000000 2.000000 3.000000 // a\n");
}

TEST_F(DataSets, MissingFileIsAnEmptyListCreatedByTheFirstSave)
{
    // riSchott has no file yet, so the list is empty and no message is shown.
    CDataSetFile sets(folder(), CRefractionData::riSchott);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_TRUE(sets.Names().isEmpty());
    recorder.clear();
    const float coef[6] = {1, 2, 3, 4, 5, 6};
    // The first save creates Schott.nkk, writing the six coefficients this formula uses.
    EXPECT_EQ(sets.Save("BK7", coef, nullptr), 0);
    EXPECT_TRUE(recorder.empty());
    EXPECT_EQ(contents("Schott.nkk"),
              "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 // BK7\n");
}

TEST_F(DataSets, ReadOnlyFolderKeepsEverything)
{
    write("1.000000 2.000000 3.000000 // a\n");
    // Without write permission on the folder, the file can still be read, but nothing can be saved
    // or deleted in it.
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
    {
        CDataSetFile sets(folder(), CRefractionData::riCauchy);
        EXPECT_EQ(sets.Names(), QStringList({"a"}));   // still listed and chosen
        const float coef[6] = {7, 8, 9};
        EXPECT_EQ(sets.Save("b", coef, nullptr), -1);
        EXPECT_FALSE(sets.Delete(0, nullptr));
        EXPECT_EQ(sets.Names(), QStringList({"a"}));
        // Each refused operation shows exactly one message, and the save message names the folder
        // on its second line.
        ASSERT_EQ(recorder.messages().size(), 2u);
        EXPECT_TRUE(recorder.texts()[0].startsWith("The data set \"b\" cannot be saved:\n" + folder()));
        EXPECT_TRUE(recorder.texts()[1].startsWith("The data set \"a\" cannot be deleted:\n"));
    }
    // Write permission comes back before the file is read, so the temporary folder can be removed
    // afterwards.
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(contents(), "1.000000 2.000000 3.000000 // a\n");
}

// A save or delete refused by a read-only file or folder says so on every try, and succeeds
// at the next try once the cause is removed, in the same editor.
TEST_F(DataSets, ARefusedSaveWorksOnceTheCauseIsRemoved)
{
    const QFile::Permissions writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    struct Case {
        const char* name;
        QString blocked;  // what is made read-only
        QFile::Permissions readOnly;
    };
    // The file case removes its write bit; the folder case keeps ExeOwner so the file inside can
    // still be opened for reading.
    for (const Case& c : {Case{"file", path(), QFile::ReadOwner},
                          Case{"folder", folder(), QFile::ReadOwner | QFile::ExeOwner}}) {
        SCOPED_TRACE(c.name);
        write("1.000000 2.000000 3.000000 // a\n");
        QFile::setPermissions(c.blocked, c.readOnly);
        CDataSetFile sets(folder(), CRefractionData::riCauchy);
        const float coef[6] = {7, 8, 9};
        // Both tries are refused with one message each, so a failure does not stop later attempts.
        for (int i = 0; i < 2; ++i) {
            recorder.clear();
            EXPECT_EQ(sets.Save("b", coef, nullptr), -1);
            EXPECT_FALSE(sets.Delete(0, nullptr));
            EXPECT_EQ(recorder.messages().size(), 2u);
        }
        QFile::setPermissions(c.blocked, writable);
        recorder.clear();
        // The same editor now saves "b" at index 1 and deletes "a", which leaves only b's line in
        // the file.
        EXPECT_EQ(sets.Save("b", coef, nullptr), 1);
        EXPECT_EQ(sets.Names(), QStringList({"a", "b"}));
        EXPECT_TRUE(sets.Delete(0, nullptr));
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
        EXPECT_EQ(contents(), "7.000000 8.000000 9.000000 // b\n");
    }
}

TEST_F(DataSets, LineThatDoesNotReadIsReported)
{
    // The line has two numbers where Cauchy needs three, so Read fails, leaves coef unchanged and
    // reports the file path and line number.
    write("1.0 2.0 // short\n");
    CDataSetFile sets(folder(), CRefractionData::riCauchy);
    float coef[6] = {5, 5, 5};
    EXPECT_FALSE(sets.Read(0, coef));
    EXPECT_EQ(coef[0], 5.0f);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.texts()[0].startsWith(path() + "\n\nError in Line 1:\n"));
}

}  // namespace
