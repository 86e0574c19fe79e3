/*
 * Checks the project file the board writes and the readers that take it apart. WriteProjectFile
 * puts the method number and 'input' first, then the loop mode and one line per quantity, where
 * only the looped quantity carries start, end and step. The stack file, 'Results' and the loop
 * title follow. ReadProjectInput reads that head back into a CBoardParams and reports the line it
 * fails on. GetStackFromProject copies the stack out, and ReadSetStackChoice reads a stack name
 * from the output control file. Each test builds its files inside a RunFixture's installation.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "support/RunFixture.h"
#include "board/files/ProjectFile.h"
#include "board/settings/BoardParams.h"
#include "model/TextFile.h"
#include "platform/FieldExchange.h"
#include "support/LoopModes.h"
#include "support/MessageRecorder.h"
#include "support/Methods.h"

using board::LoopMode;
using namespace support;

namespace {

// Splits the file's bytes at each newline. A file that ends in a newline yields a final empty
// entry, which is why the expected tails below end with an empty string.
QStringList Lines(const QString& path)
{
    QStringList out;
    for (const QByteArray& l : ReadAll(path).split('\n'))
        out << QString::fromUtf8(l);
    return out;
}

}  // namespace

// For each loop mode, the lines from the third onward hold the mode number and then one line per
// quantity. The looped quantity becomes a start-end-step line and the others a single value. With
// theta 5 and phi 30, mode 0 writes the wavelength loop 0.2 to 0.4 in 0.02 and the fixed AOI 5.
// Mode 4 adds a wildcard loop line, so its block is one line longer.
TEST(ProjectFile, HeadLayoutPerLoopMode)
{
    struct Case {
        LoopMode mode;
        QStringList lines;  // lines 2 to 7 (or 8)
    };
    const QList<Case> cases = {
        {LoopMode::Wavelength,
         {"0                    // loop mode", "0.200000 0.400000 0.020000 // wavelength loop",
          "-10.000000 10.000000 // truncation", "5.000000             // AOI",
          "30.000000            // azimuth", "'1D_Stack'"}},
        {LoopMode::Truncation,
         {"1                    // loop mode", "0.400000             // wavelength",
          "1.000000 10.000000 1.000000 // truncation loop", "5.000000             // AOI",
          "30.000000            // azimuth", "'1D_Stack'"}},
        {LoopMode::PolarAngle,
         {"2                    // loop mode", "0.400000             // wavelength",
          "-10.000000 10.000000 // truncation", "0.000000 10.000000 1.000000 // AOI loop",
          "30.000000", "'1D_Stack'"}},
        {LoopMode::Wildcard,
         {"3                    // loop mode", "0.400000             // wavelength",
          "-10.000000 10.000000 // truncation", "5.000000             // AOI",
          "0.000000 10.000000 1.000000 // azimuth loop", "'1D_Stack'"}},
        {LoopMode::Azimuth,
         {"4                    // loop mode", "0.400000             // wavelength",
          "-10.000000 10.000000 // truncation", "5.000000             // AOI",
          "30.000000            // azimuth", "0.000000 1.000000 0.100000 // wildcard loop",
          "'1D_Stack'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode gets a new fixture, so no case sees files or values left by the one before.
        RunFixture f;
        f.p.SetLoopMode(c.mode);
        f.p.m_flTheta = 5.0;
        f.p.m_flPhi = 30.0;
        const QString tpr = f.install.dir() + "/p.tpr";
        ASSERT_TRUE(board::WriteProjectFile(tpr, f.p));
        const QStringList lines = Lines(tpr);
        // The head starts with the method number 0 and the 'input' tag, whatever the mode.
        EXPECT_EQ(lines.mid(0, 2), QStringList({"0", "'input'"}));
        EXPECT_EQ(lines.mid(2, c.lines.size()), c.lines);
        // The stack follows unchanged (its wildcard line without "$"), then the titles.
        EXPECT_EQ(lines.mid(lines.size() - 4),
                  QStringList({"0.250000             // thickness", "'Results'",
                               "'" + board::LoopTitle(c.mode) + "'", ""}));
    }
}

// Writes a project in each loop mode and reads its head into a different CBoardParams that shows
// nanometres. Looped values come back as loop ranges and single values as single values. Lengths
// are scaled by 1000, so 0.3 µm becomes 300, 0.05 becomes 50 and 0.6 becomes 600.
TEST(ProjectFile, SetInputReadsBackEveryMode)
{
    for (LoopMode mode : support::kAllLoopModes) {
        SCOPED_TRACE(mode);
        RunFixture f;
        support::MessageRecorder rec;
        f.p.SetLoopMode(mode);
        f.p.m_flWStart = 0.3, f.p.m_flWEnd = 0.5, f.p.m_flWStep = 0.05;
        f.p.m_flWavelength = 0.6;
        f.p.m_iRoStart = 2, f.p.m_iRoEnd = 8, f.p.m_iRoStep = 2;
        f.p.m_iRoMinus = -7, f.p.m_iRoPlus = 7;
        f.p.m_flTheta = 5, f.p.m_flAStart = 1, f.p.m_flAEnd = 9, f.p.m_flAStep = 2;
        f.p.m_flPhi = 30, f.p.m_flAzStart = 3, f.p.m_flAzEnd = 33, f.p.m_flAzStep = 3;
        f.p.m_flGStart = 0.5, f.p.m_flGEnd = 1.5, f.p.m_flGStep = 0.25;
        const QString tpr = f.install.dir() + "/p.tpr";
        ASSERT_TRUE(board::WriteProjectFile(tpr, f.p));

        CBoardParams q;  // a board showing nm, with other values
        q.m_bProjectMode = TRUE;
        q.m_bNm = TRUE;
        q.m_pathGitterFile = tpr;
        // A marker value: only the mode whose block has a wildcard loop line may overwrite it.
        q.m_flGStart = 9;
        ASSERT_TRUE(board::ReadProjectInput(q));
        // A well-formed file raises no message.
        EXPECT_TRUE(rec.empty());
        EXPECT_EQ(q.LoopMode(), mode);
        if (mode == LoopMode::Wavelength) {
            EXPECT_NEAR(q.m_flWStart, 300, 1e-3);
            EXPECT_NEAR(q.m_flWStep, 50, 1e-3);
        } else {
            EXPECT_NEAR(q.m_flWavelength, 600, 1e-3);
        }
        if (mode == LoopMode::Truncation) {
            EXPECT_EQ(q.m_iRoStart, 2);
            EXPECT_EQ(q.m_iRoEnd, 8);
        } else {
            EXPECT_EQ(q.m_iRoMinus, -7);
        }
        // When the angle is not looped, its single value, theta 5, is what m_flAStart holds after
        // the read; phi 30 lands in m_flAzStart the same way.
        EXPECT_DOUBLE_EQ(q.m_flAStart, mode == LoopMode::PolarAngle ? 1.0 : 5.0);
        EXPECT_DOUBLE_EQ(q.m_flAzStart, mode == LoopMode::Wildcard ? 3.0 : 30.0);
        // The wildcard loop keeps the wildcard range.
        EXPECT_DOUBLE_EQ(q.m_flGStart, mode == LoopMode::Azimuth ? 0.5 : 9.0);
    }
}

// Loop ranges come back as the board shows typed values: 0.6 and 0.05, not the single-precision
// 0.600000023841858 and 0.0500000007450581.
TEST(ProjectFile, SetInputValuesShowAsTyped)
{
    const platform::FieldTable<CBoardParams> fields = board::BoardFields();
    const auto shown = [&](const char* name, const CBoardParams& p) {
        const platform::Field<CBoardParams>* f = platform::FindField(fields, name);
        return f ? platform::FormatField(*f, p) : QString();
    };
    for (LoopMode mode : {LoopMode::Wavelength, LoopMode::PolarAngle}) {
        SCOPED_TRACE(mode);
        RunFixture f;
        f.p.SetLoopMode(mode);
        f.p.m_flWStart = 0.4, f.p.m_flWEnd = 0.6, f.p.m_flWStep = 0.05;
        f.p.m_flAStart = 0.1, f.p.m_flAEnd = 0.7, f.p.m_flAStep = 0.3;
        const QString tpr = f.install.dir() + "/p.tpr";
        ASSERT_TRUE(board::WriteProjectFile(tpr, f.p));
        // q starts as a copy of the written parameters, so any difference in what a field shows
        // comes from the read alone.
        CBoardParams q = f.p;
        q.m_bProjectMode = TRUE;
        q.m_pathGitterFile = tpr;
        ASSERT_TRUE(board::ReadProjectInput(q));
        // Each field of the loop's row shows what it showed for the typed value.
        const char* const wavelengthRow[] = {"wavelengthLoopStartEdit", "wavelengthLoopEndEdit", "wavelengthLoopStepEdit"};
        const char* const angleRow[] = {"polarAngleLoopStartEdit", "polarAngleLoopEndEdit", "polarAngleLoopStepEdit"};
        for (const char* name : mode == LoopMode::Wavelength ? wavelengthRow : angleRow)
            EXPECT_EQ(shown(name, q), shown(name, f.p)) << name;
        // The display is also checked against a literal, so a write and a read that both went
        // wrong cannot agree by accident.
        if (mode == LoopMode::Wavelength) {
            EXPECT_EQ(shown("wavelengthLoopEndEdit", q), "0.6");
        }
    }
}

// Feeds hand-made project files to ReadProjectInput. Each failure gives one message naming the
// file and the failing line, counted from 1, together with that line's text.
TEST(ProjectFile, SetInputReportsCorruptFiles)
{
    RunFixture f;
    const QString tpr = f.install.dir() + "/p.tpr";
    CBoardParams q;
    q.m_bProjectMode = TRUE;
    q.m_pathGitterFile = tpr;
    {
        support::MessageRecorder rec;
        // The tag must be exactly 'input'; with 'inputs' the read stops on the second line.
        WriteAll(tpr, "0\n'inputs'\n0\n");
        EXPECT_FALSE(board::ReadProjectInput(q));
        EXPECT_EQ(rec.texts(), QStringList({"project file corrupt - expected: 'input'"}));
    }
    {
        support::MessageRecorder rec;
        WriteAll(tpr, "0\n'input'\n2\n0.5\n-3.0 3.0\nbroken\n");
        EXPECT_FALSE(board::ReadProjectInput(q));
        EXPECT_EQ(rec.texts(), QStringList({"read error project file when trying to retrieve "
                                            "input information\n" + tpr +
                                            "\n\nError in Line 6:\nbroken"}));
        EXPECT_EQ(q.m_iRoMinus, -3);  // read before the failure
    }
    {
        // Orders and truncation bounds no int holds are a read error, not a conversion
        // gone wrong; the members keep their values.
        const struct {
            const char* text;
            const char* line;
        } cases[] = {
            {"3\n'input\n4\n0\n.0 6666666666\n", "Error in Line 5:\n.0 6666666666"},
            {"0\n'input'\n1\n0.5\n1.0 -3e9 1.0\n", "Error in Line 5:\n1.0 -3e9 1.0"},
            {"0\n'input'\n1\n0.5\n1.0 5.0 2147483648.0\n",
             "Error in Line 5:\n1.0 5.0 2147483648.0"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            support::MessageRecorder rec;
            // The members are reset before each case, so the unchanged values checked below cannot
            // be left over from an earlier case.
            q.m_iRoMinus = -7, q.m_iRoPlus = 7, q.m_iRoStart = 1, q.m_iRoEnd = 9;
            WriteAll(tpr, c.text);
            EXPECT_FALSE(board::ReadProjectInput(q));
            EXPECT_EQ(rec.texts(), QStringList({"read error project file when trying to retrieve "
                                                "input information\n" + tpr + "\n\n" +
                                                c.line + "\nA number is out of range."}));
            EXPECT_EQ(q.m_iRoMinus, -7);
            EXPECT_EQ(q.m_iRoPlus, 7);
            EXPECT_EQ(q.m_iRoStart, 1);
            EXPECT_EQ(q.m_iRoEnd, 9);
        }
    }
    {
        // A value above 4 is passed over; the mode and its block follow.
        support::MessageRecorder rec;
        // The 9 is skipped and the next line, 1, is taken as the mode. Its block then gives
        // wavelength 0.5 and the truncation loop 1 to 5 in steps of 1.
        WriteAll(tpr, "0\n'input'\n9\n1\n0.5\n1.0 5.0 1.0\n0.0\n0.0\n");
        EXPECT_TRUE(board::ReadProjectInput(q));
        EXPECT_EQ(q.LoopMode(), LoopMode::Truncation);
        EXPECT_EQ(q.m_iRoEnd, 5);
        EXPECT_TRUE(rec.empty());
    }
}

// GetStackFromProject copies a project's stack lines into another file and sets the method from
// the stack's tag.
TEST(ProjectFile, GetStack)
{
    RunFixture f;
    support::MessageRecorder rec;
    const QString tpr = f.install.dir() + "/p.tpr";
    const QString out = f.install.dir() + "/out.tst";

    // Mode 4: the stack begins at line 8; a 1D stack keeps "1D Conical".
    f.p.SetLoopMode(LoopMode::Azimuth);
    ASSERT_TRUE(board::WriteProjectFile(tpr, f.p));
    model::Method method = model::Method::Conical1D;
    ASSERT_TRUE(board::GetStackFromProject(tpr, out, &method));
    EXPECT_EQ(method, model::Method::Conical1D);
    // The expected copy is the fixture's stack file read back line by line, each line ended by a
    // newline.
    CTextFile stack(f.p.m_pathGitterFile, CTextFile::modeRead);
    QByteArray expected;
    QString line;
    for (int i = 0; i < stack.GetLineCount(); ++i) {
        stack.GetLine(i, line);
        expected += line.toUtf8() + "\n";
    }
    EXPECT_EQ(ReadAll(out), expected);

    // Never over the project itself.
    EXPECT_FALSE(board::GetStackFromProject(tpr, tpr, &method));
    // Exactly one message is raised, and the project still holds its 'Results' line, so nothing
    // was written over it.
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(ReadAll(tpr).contains("'Results'"));

    // Written during a Lalanne run: back as a plain 2D stack, no results line needed.
    WriteAll(tpr, "3\n'input'\n0\n0.2 0.4 0.02 // wavelength loop\n-1.0 1.0\n0.0\n90.0\n"
                  "'2D_Stack_l'\n0.500000             // Lalanne Factor\n0.5 // x\n0.5 // y\n");
    // Preset to Classic1D so the switch to TwoD can be seen. The copy's '_l' tag becomes '_n', and
    // the Lalanne factor line is dropped.
    method = model::Method::Classic1D;
    ASSERT_TRUE(board::GetStackFromProject(tpr, out, &method));
    EXPECT_EQ(method, model::Method::TwoD);
    EXPECT_EQ(ReadAll(out), "'2D_Stack_n'\n0.5 // x\n0.5 // y\n");

    rec.clear();
    // A '3D_Stack' tag is not accepted. One message is raised, and the earlier output file keeps
    // its bytes.
    WriteAll(tpr, "3\n'input'\n0\n0.2 0.4 0.02\n-1.0 1.0\n0.0\n90.0\n'3D_Stack'\n'Results'\n");
    EXPECT_FALSE(board::GetStackFromProject(tpr, out, &method));
    EXPECT_EQ(rec.texts(), QStringList({"The project does not contain a regular Talven stack "
                                        "file or is corrupted otherwise"}));
    EXPECT_EQ(ReadAll(out), "'2D_Stack_n'\n0.5 // x\n0.5 // y\n");  // untouched
}

// A stack written on Windows holds names and comments in its code page: the project carries
// it byte for byte, and "Set Stack" gives back the same bytes.
TEST(ProjectFile, AStackInACodePageGoesIntoTheProjectAndBackAsItsBytes)
{
    // The high bytes in this stack do not form valid UTF-8 sequences, so decoding them as UTF-8
    // and encoding them again anywhere on the way would change them.
    RunFixture f;
    const QByteArray stack = "'1D_Stack'\n"
                             "0.500000             // Grating Periode x in um\n"
                             "1                    // Number of layers\n"
                             "0                    // 'Gl\xE4s'   *Direct Input*\n"
                             "(1.000000,0.000000)\n"
                             "1.000000             // Thickness Superstrat#####\n"
                             "1                    // 'Gl\xE4s'   *File Location*\n"
                             "'nk/\xE4\xF6\xFC\xDF.nk'\n"
                             "1.000000             // Thickness Substrat#####\n"
                             "0                    // #####      Schicht \xE4 #####\n"
                             "Kommentar \xE4\xFF\n";
    WriteAll(f.p.m_pathGitterFile, stack);
    const QString tpr = f.install.dir() + "/p.tpr";
    const QString out = f.install.dir() + "/out.tst";
    ASSERT_TRUE(board::WriteProjectFile(tpr, f.p));
    // The stack sits in the project unchanged, between the head's last newline and 'Results'.
    EXPECT_TRUE(ReadAll(tpr).contains("\n" + stack + "'Results'\n"));
    model::Method method = model::Method::Classic1D;
    ASSERT_TRUE(board::GetStackFromProject(tpr, out, &method));
    EXPECT_EQ(ReadAll(out), stack);
}

// An output control file that names a stack gives true and that name; one without a stack gives
// false.
TEST(ProjectFile, SetStackChoice)
{
    RunFixture f;
    QString name;
    WriteAll(f.p.m_pathOutCtrFile, OutCtrBytes(f.p.m_pathResultFile, -4, "/x/s.tst"));
    EXPECT_TRUE(board::ReadSetStackChoice(f.p.m_pathOutCtrFile, &name));
    EXPECT_EQ(name, "/x/s.tst");
    WriteAll(f.p.m_pathOutCtrFile, OutCtrBytes(f.p.m_pathResultFile, -4));
    EXPECT_FALSE(board::ReadSetStackChoice(f.p.m_pathOutCtrFile, &name));
}
