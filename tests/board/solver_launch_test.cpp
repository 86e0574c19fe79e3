#include <gtest/gtest.h>

#include "support/StandinInstall.h"
#include "board/runs/SolverLaunch.h"
#include "board/runs/SolverPrograms.h"
#include "support/MessageRecorder.h"
#include "support/Methods.h"
#include "support/ModalAnswer.h"

using support::StandinInstall;

namespace {

// Records each percent RunSolver reports and counts its failure calls, in place of the board's
// controls.
struct FakeSolverUi : board::SolverUi {
    QList<int> progress;
    int failures = 0;
    void ShowProgress(int percent) override { progress.append(percent); }
    void SolverFailed() override { ++failures; }
};

}  // namespace

TEST(SolverPrograms, ProgramPerMethodAndArgumentsInCFormat)
{
    // The board's names and a batch's, by method and "Sym" (which only 2D knows).
    using model::Method;
    struct Case {
        Method method;
        bool sym;
        const char* board;
        const char* batch;
    };
    // Sym changes the program only for TwoD; the batch names differ from the board's in case and
    // suffix, for example "TALVEN_1DC.exe" against "TALVEN_co.exe".
    const Case cases[] = {
        {Method::Classic1D, false, "TALVEN_1D.exe", "TALVEN_1d.exe"},
        {Method::Classic1D, true, "TALVEN_1D.exe", "TALVEN_1d.exe"},
        {Method::CMethod1D, true, "TALVEN_1C.exe", "TALVEN_1c.exe"},
        {Method::Conical1D, false, "TALVEN_1DC.exe", "TALVEN_co.exe"},
        {Method::TwoD, false, "TALVEN_2D.exe", "TALVEN_2d.exe"},
        {Method::TwoD, true, "TALVEN_2DSX.exe", "TALVEN_2ds.exe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board::SolverProgram(c.method, c.sym), c.board) << c.method << c.sym;
        EXPECT_EQ(board::SolverProgram(c.method, c.sym, board::SolverStarter::Batch), c.batch)
            << c.method << c.sym;
    }
    // The first value is written with six decimals, as %f does; DynArguments writes five fields
    // for its three values.
    EXPECT_EQ(board::FloatArguments(0.2, 0, 0), "0.200000 0 0");
    EXPECT_EQ(board::IntArguments(7, 5, -3), "7 5 -3");
    EXPECT_EQ(board::DynArguments(0.3, 0, 8), "0.300000 0 0 8 1");
    // TwoD gives 5, 6 or 1 depending on the two flags; Classic1D gives 1.
    EXPECT_EQ(board::TruncationCode(Method::TwoD, true, false), 5);
    EXPECT_EQ(board::TruncationCode(Method::TwoD, false, true), 6);
    EXPECT_EQ(board::TruncationCode(Method::TwoD, true, true), 1);
    EXPECT_EQ(board::TruncationCode(Method::Classic1D, true, false), 1);
    // The part number and ".txt" go straight after the base name; the energy-error file goes into
    // the folder given.
    EXPECT_EQ(board::ResultPartName("/r/test", 3), "/r/test3.txt");
    EXPECT_EQ(board::EnergyErrorPartName("/i", 12), "/i/energy_error12.txt");
}

TEST(ExitCodes, MessagesOfTheTable)
{
    struct Case {
        int code;
        const char* text;
    };
    // Each text gives the path, a blank line and the code in decimal and upper-case hex; some
    // codes add a line of their own (705, 14, 15, 112), while 704 adds nothing.
    const Case cases[] = {
        {18, "/s/TALVEN_1D:\n\nCrash - Error Code 18 (12 hex)\n"},
        {0, "/s/TALVEN_1D:\n\nCrash - Error Code 0 (0 hex)\n"},
        {3, "/s/TALVEN_1D:\n\nCrash - Error Code 3 (3 hex)\n"},
        {705, "/s/TALVEN_1D:\n\nCrash - Error Code 705 (2C1 hex)\n"
              "C-method: truncation must be greater than propagative orders"},
        {704, "/s/TALVEN_1D:\n\nCrash - Error Code 704 (2C0 hex)\n"},
        {14, "/s/TALVEN_1D:\n\nCrash - Error Code 14 (E hex)\n"
             "read error: lambda (input), Code 14 (E hex)"},
        {15, "/s/TALVEN_1D:\n\nCrash - Error Code 15 (F hex)\n"
             "read error: pol_te/tm (input), Code 15 (F hex)"},
        {112, "/s/TALVEN_1D:\n\nCrash - Error Code 112 (70 hex)\ncannot open stack file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board::CrashMessage("/s/TALVEN_1D", c.code), QString::fromUtf8(c.text))
            << c.code;
}

TEST(RunSolver, SuccessFailureMissingAndCrash)
{
    StandinInstall install;
    support::MessageRecorder rec;
    FakeSolverUi ui;
    board::SolverConfig config{install.dir() + "/TALVEN_1D.exe", install.dir(), true};
    // RunSolver keeps the last percent it showed; resetting it makes the first run report 0.
    board::ResetLastShownPercent();

    EXPECT_EQ(board::RunSolver(config, ui, 0, "0.400000 0 0"), TRUE);
    EXPECT_TRUE(rec.empty());
    ASSERT_EQ(install.calls().size(), 1);
    EXPECT_EQ(install.calls()[0].name, "TALVEN_1D");
    EXPECT_EQ(install.calls()[0].arguments, QStringList({"0.400000", "0", "0"}));
    EXPECT_EQ(install.calls()[0].workDir, install.dir());

    qputenv("TALVEN_STANDIN_EXIT", "3");
    EXPECT_EQ(board::RunSolver(config, ui, 50, "0.5 0 0"), FALSE);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].text,
              install.dir() + "/TALVEN_1D:\n\nCrash - Error Code 3 (3 hex)\n");
    EXPECT_EQ(rec.messages()[0].caption, "Error");
    EXPECT_EQ(ui.failures, 1);
    EXPECT_EQ(ui.progress, QList<int>({0, 50}));

    qputenv("TALVEN_STANDIN_EXIT", "1");
    qputenv("TALVEN_STANDIN_CRASH", "1");
    rec.clear();
    EXPECT_EQ(board::RunSolver(config, ui, 50, "0.5 0 0"), FALSE);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(rec.messages()[0].text.contains("killed by signal 11"));
    EXPECT_EQ(ui.failures, 2);
    qunsetenv("TALVEN_STANDIN_CRASH");

    rec.clear();
    board::SolverConfig missing{install.dir() + "/nothing/TALVEN_1D.exe", install.dir(), true};
    // A program that is not there is reported with both names it was looked for under, and
    // SolverFailed is not called.
    EXPECT_EQ(board::RunSolver(missing, ui, 50, "0.5 0 0"), FALSE);
    ASSERT_EQ(rec.messages().size(), 1u);
    // Every name the solver is looked for under, not only the board's own.
    EXPECT_EQ(rec.messages()[0].text, "Cannot run: \"TALVEN_1D\" or \"TALVEN_1D.exe\"\n\n"
                                      "Not found in " + install.dir() +
                                          "/nothing (names are looked for in any case).");
    EXPECT_EQ(ui.failures, 2);  // a failed start leaves the controls alone
    // Whichever solver is missing, the message begins with the names it was looked for under.
    for (const char* name : {"TALVEN_2D", "TALVEN_2ds"})
        EXPECT_TRUE(board::NotStartedText(install.dir() + "/nothing/" + name + ".exe", QString())
                        .startsWith(QStringLiteral("Cannot run: \"%1\" or \"%1.exe\"\n\n").arg(name)))
            << name;

    // A solver that is there but cannot start gets the system's reason, not the names.
    rec.clear();
    const QString plain = install.dir() + "/plain/TALVEN_1D";
    QDir().mkpath(install.dir() + "/plain");
    // A plain text file by the solver's name is found but cannot start, so the message gives the
    // system's reason and its full path, not the "Not found" text.
    support::WriteAll(plain, "not a program\n");
    board::SolverConfig unstartable{install.dir() + "/plain/TALVEN_1D.exe", install.dir(), true};
    EXPECT_EQ(board::RunSolver(unstartable, ui, 50, "0.5 0 0"), FALSE);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(rec.messages()[0].text.startsWith("Cannot run: " + plain + "\n\n"))
        << rec.messages()[0].text.toStdString();
    EXPECT_FALSE(rec.messages()[0].text.contains("Not found"));
}

TEST(RunSolver, WindowKeepsAnsweringWhileWaiting)
{
    StandinInstall install;
    FakeSolverUi ui;
    qputenv("TALVEN_STANDIN_DELAY_MS", "300");
    board::SolverConfig config{install.dir() + "/TALVEN_2D.exe", install.dir(), true};
    support::Later timer(20, [] {});
    EXPECT_EQ(board::RunSolver(config, ui, 0, "1 0 0"), TRUE);
    EXPECT_TRUE(timer.ran());
}
