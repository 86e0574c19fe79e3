// Start-up of the program in an empty folder and the exits of the board.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempInstall.h"
#include "board/window/RCWAApp.h"
#include "board/settings/ParameterStore.h"
#include "board/output/OutputControl.h"
#include "board/window/RCWADlg.h"
#include "platform/FolderLock.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "support/MessageRecorder.h"
#include "support/LoopModes.h"
#include "support/Methods.h"

using support::TempInstall;

namespace {

// qobject_cast yields nullptr when the named control is missing or is no QLineEdit; the tests
// dereference the result directly.
QLineEdit* Edit(CRCWADlg& board, const char* name)
{
    return qobject_cast<QLineEdit*>(board.Control(name));
}

TEST(AppFolders, InstallFolderFixUp)
{
    // The predicate says whether a path exists: with all, the path is kept as given; with none,
    // "Programme" and "Program Files" are swapped.
    const auto none = [](const QString&) { return false; };
    const auto all = [](const QString&) { return true; };
    EXPECT_EQ(board::FixInstallDir(QStringLiteral("/a/Programme/x"), all), QStringLiteral("/a/Programme/x"));
    EXPECT_EQ(board::FixInstallDir(QStringLiteral("/a/Programme/x"), none), QStringLiteral("/a/Program Files/x"));
    EXPECT_EQ(board::FixInstallDir(QStringLiteral("/a/Program Files/x"), none), QStringLiteral("/a/Programme/x"));
    // Only the first replacement is made.
    EXPECT_EQ(board::FixInstallDir(QStringLiteral("/Programme/Program Files"), none),
              QStringLiteral("/Program Files/Program Files"));
    // A path with neither folder name is returned unchanged.
    EXPECT_EQ(board::FixInstallDir(QStringLiteral("/a/b"), none), QStringLiteral("/a/b"));
}

TEST(Startup, EmptyFolderGetsInputFolderControlFileAndInputFile)
{
    TempInstall install;
    EXPECT_EQ(theApp.m_pathInstallDir, install.home());
    EXPECT_EQ(theApp.m_pathInputDir, install.path(QStringLiteral("Input")));
    EXPECT_EQ(theApp.m_pathNKDataDir, install.path(QStringLiteral("NKData")));
    EXPECT_EQ(theApp.m_strFileVersion, QStringLiteral(TALVEN_VERSION));

    support::MessageRecorder recorder;
    CRCWADlg board;
    ASSERT_FALSE(board.StartupFailed());
    EXPECT_EQ(theApp.m_pMainWnd, &board);
    ASSERT_FALSE(recorder.empty());
    // With no Input folder, the first message is the warning that it will be created.
    EXPECT_EQ(recorder.messages().front().text,
              QStringLiteral("Input directory does not exist - It will be created in the installation directory"));
    EXPECT_EQ(recorder.messages().front().caption, QStringLiteral("Warning"));
    // The output-control file the control file names is missing too: said once.
    const QString missingOutCtr =
        QStringLiteral("File not found: ") + install.path(QStringLiteral("Output/output.ctr"));
    EXPECT_EQ(recorder.texts().back(), missingOutCtr);
    EXPECT_EQ(recorder.texts().count(missingOutCtr), 1) << recorder.texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(install.path(QStringLiteral("Input"))).isDir());

    const QString input = install.path(QStringLiteral("Input/input.txt"));
    // The control file holds three quoted lines: the input file, "not load" for the grating file,
    // and the output-control file.
    const QByteArray ctr = "'" + input.toUtf8() + "'\n'not load'\n'" +
                           install.path(QStringLiteral("Output/output.ctr")).toUtf8() + "'\n";
    EXPECT_EQ(TempInstall::Read(install.path(QStringLiteral("talven.ctr"))), ctr);
    // The default input file, each value padded to a fixed column before its comment.
    EXPECT_EQ(TempInstall::Read(input),
              QByteArray("-10                  // iomin: minimum Rayleigh order\n"
                         "10                   // iomax: maximum Rayleigh order\n"
                         "0.000000             // theta_i: incidence angle\n"
                         "0.000000             // phi_i: azimuth angle\n"
                         "0.400000             // lambda: wavelength in vacuum\n"
                         ".t.                  // pol_te: TE-calculation\n"
                         ".t.                  // pol_tm: TM-calculation\n"
                         "0.000000             // speed 2d\n"));

    // What a first start shows.
    EXPECT_EQ(Edit(board, "wavelengthEdit")->text(), QStringLiteral("0.4"));
    EXPECT_EQ(Edit(board, "wavelengthLoopStartEdit")->text(), QStringLiteral("0.2"));
    EXPECT_EQ(Edit(board, "wavelengthLoopStepEdit")->text(), QStringLiteral("0.02"));
    EXPECT_EQ(Edit(board, "lowestRayleighOrderEdit")->text(), QStringLiteral("-10"));
    EXPECT_EQ(Edit(board, "polarAngleLoopEndEdit")->text(), QStringLiteral("10.00000"));
    EXPECT_EQ(Edit(board, "stackParameterValueEdit")->text(), QStringLiteral("0.1"));
    EXPECT_EQ(board.LoopMode(), board::LoopMode::Wavelength);
    EXPECT_EQ(board.windowTitle().trimmed(), QStringLiteral("TALVEN Central Control Board"));
    // The solver path lies in the installation folder.
    EXPECT_EQ(board.m_pathSolverExe, install.path(QStringLiteral("TALVEN_1D.exe")));
}

TEST(Startup, ExitStoresParametersAndRewritesInputFile)
{
    TempInstall install;
    QDir().mkpath(install.path(QStringLiteral("Input")));
    install.WriteOutputControl();
    // The last run's method and active file are not taken over.
    platform::WriteProfileInt(board::kParameters, QStringLiteral("iRCWA_ProgNo"), 3);
    platform::WriteProfileString(board::kParameters, QStringLiteral("pathGitterFile"), QStringLiteral("/old.tst"));
    support::MessageRecorder recorder;
    {
        CRCWADlg board;
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(board.Method(), model::Method::Classic1D);
        EXPECT_EQ(board.m_pathGitterFile, QStringLiteral("not load"));
        // A file named "scratch" in the installation folder, made to check that exit removes it.
        TempInstall::Write(install.path(QStringLiteral("scratch")), "x");

        // With nm checked, the wavelengths below are typed in nanometres: 633 becomes 0.633000 and
        // the step 10 becomes 0.010000 when stored.
        qobject_cast<QCheckBox*>(board.Control("wavelengthInNmCheck"))->setChecked(true);  // "nm"
        Edit(board, "highestRayleighOrderEdit")->setText(QStringLiteral("12"));
        Edit(board, "wavelengthEdit")->setText(QStringLiteral("633"));
        Edit(board, "wavelengthLoopStartEdit")->setText(QStringLiteral("400"));
        Edit(board, "wavelengthLoopEndEdit")->setText(QStringLiteral("800"));
        Edit(board, "wavelengthLoopStepEdit")->setText(QStringLiteral("10"));
        // With "dyn" the lowest order is set from the highest: 12 gives -12.
        qobject_cast<QCheckBox*>(board.Control("dynamicOrdersCheck"))->setChecked(true);  // "dyn"
        board.OnExit();
        EXPECT_EQ(board.result(), QDialog::Accepted);
    }
    // The board is destroyed by this point; the scratch file is gone after exit.
    EXPECT_FALSE(QFileInfo::exists(install.path(QStringLiteral("scratch"))));
    // Wavelengths are stored in microns; with "dyn" the lowest order is minus the highest.
    EXPECT_EQ(platform::GetProfileString(board::kParameters, QStringLiteral("flWavelength")),
              QStringLiteral("0.633000"));
    EXPECT_EQ(platform::GetProfileString(board::kParameters, QStringLiteral("wstep")),
              QStringLiteral("0.010000"));
    EXPECT_EQ(platform::GetProfileInt(board::kParameters, QStringLiteral("iRoMinus"), 0), -12);
    EXPECT_EQ(platform::GetProfileInt(board::kParameters, QStringLiteral("iRoPlus"), 0), 12);
    EXPECT_EQ(platform::GetProfileString(board::kParameters, QStringLiteral("pathGitterFile")),
              QStringLiteral("not load"));
    // The paths are kept with the installation folder they belong to.
    EXPECT_EQ(platform::GetProfileString(board::kParameters, QStringLiteral("pathInstallDir")),
              install.home());
    const QByteArray input = TempInstall::Read(install.path(QStringLiteral("Input/input.txt")));
    // The input file is rewritten with the stored values, -12 as iomin and 0.633000 as lambda.
    EXPECT_TRUE(input.startsWith("-12                  // iomin")) << input.constData();
    EXPECT_TRUE(input.contains("\n0.633000             // lambda")) << input.constData();
}

TEST(Startup, RefusedValueKeepsBoardOpenButScratchGoes)
{
    TempInstall install;
    QDir().mkpath(install.path(QStringLiteral("Input")));
    install.WriteOutputControl();
    support::MessageRecorder recorder;
    CRCWADlg board;
    TempInstall::Write(install.path(QStringLiteral("scratch")), "x");
    const QByteArray before = TempInstall::Read(install.path(QStringLiteral("Input/input.txt")));
    // 91 lies outside -90..90 and is refused; the valid wavelength typed next must not be stored
    // either.
    Edit(board, "polarAngleIncidenceEdit")->setText(QStringLiteral("91"));
    Edit(board, "wavelengthEdit")->setText(QStringLiteral("0.5"));
    board.OnExit();
    // The dialog is not accepted, no parameter is stored, the input file is unchanged and only the
    // refusal message is shown, yet the scratch file is removed all the same.
    EXPECT_NE(board.result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(install.path(QStringLiteral("scratch"))));
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Polar angle of incidence: Please enter a number between -90 and 90."));
    EXPECT_FALSE(platform::HasProfileValue(board::kParameters, QStringLiteral("flWavelength")));
    EXPECT_EQ(TempInstall::Read(install.path(QStringLiteral("Input/input.txt"))), before);
}

TEST(Startup, UnwritableControlFileEndsTheProgramWithFailure)
{
    TempInstall install;
    QDir().mkpath(install.path(QStringLiteral("Input")));
    // A folder at the control file's path makes writing it fail.
    QDir().mkpath(install.path(QStringLiteral("talven.ctr")));  // a folder cannot be written as a file
    support::MessageRecorder recorder;
    // The start fails with one error, makes no input file and sets no main window.
    EXPECT_NE(theApp.InitInstance(), 0);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text,
              QStringLiteral("Talven cannot write to: ") + install.path(QStringLiteral("talven.ctr")) +
                  QStringLiteral(", Choose another installation folder"));
    EXPECT_EQ(recorder.messages()[0].caption, QStringLiteral("Error"));
    EXPECT_FALSE(QFileInfo::exists(install.path(QStringLiteral("Input/input.txt"))));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

// A second board in an installation folder where a board works says so, naming the folder,
// and ends before it writes anything: no control file, no input file, no setting.
TEST(Startup, ASecondBoardInTheSameFolderEndsBeforeItWritesAnything)
{
    TempInstall install;
    QDir().mkpath(install.path(QStringLiteral("Input")));
    // The test holds the folder lock itself, standing for a board that already works there.
    const platform::FolderLock first(board::InstallLockFile(install.home()));
    ASSERT_EQ(first.state(), platform::FolderLock::State::Held);
    support::MessageRecorder recorder;
    EXPECT_EQ(theApp.InitInstance(), 1);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text,
              QStringLiteral("A Talven board already works in this installation folder:\n") +
                  install.home() +
                  QStringLiteral("\nUse that board, or choose another installation folder."));
    EXPECT_EQ(recorder.messages()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // Only the lock file and the empty Input folder are present, and no parameter is stored.
    EXPECT_EQ(QDir(install.home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral(".talven-board.lock"), QStringLiteral("Input")}));
    EXPECT_TRUE(QDir(install.path(QStringLiteral("Input"))).isEmpty());
    EXPECT_FALSE(platform::HasProfileValue(board::kParameters, QStringLiteral("wstart")));
}

// A board that comes up in spite of a test's expectation is closed at once, so the test fails
// instead of waiting for a user; the guard goes with the test.
class BoardCloser {
public:
    // A zero-delay single-shot timer fires only once an event loop runs, for instance inside a
    // board's exec; it then rejects the main window if one exists. Being a member, the timer is
    // stopped when the closer is destroyed, so it cannot fire in a later test.
    BoardCloser()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (theApp.m_pMainWnd)
                theApp.m_pMainWnd->reject();
        });
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};

// A folder whose lock cannot be taken (the lock file a link, a folder, a pipe) could not tell
// a second board from none: the board says which file and why, on the terminal and in one
// box, and ends before it writes anything.
TEST(Startup, ABoardThatCannotLockItsFolderEndsBeforeItWritesAnything)
{
    // Each case makes the lock path something other than a regular file and gives the reason
    // expected in the text.
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        const char* problem;
    } cases[] = {
        {"a link", [](const QString& f) { QFile::link(QFileInfo(f).path() + "/Input", f); },
         "It is a symbolic link, which the board does not follow"},
        {"a folder", [](const QString& f) { QDir().mkpath(f); }, "It is not a regular file"},
        {"a pipe", [](const QString& f) { ::mkfifo(QFile::encodeName(f).constData(), 0600); },
         "It is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempInstall install;
        QDir().mkpath(install.path(QStringLiteral("Input")));
        const QString lockFile = board::InstallLockFile(install.home());
        c.make(lockFile);
        support::MessageRecorder recorder;
        const BoardCloser closer;
        // Standard error is captured around the start so the terminal text can be compared with
        // the box text.
        testing::internal::CaptureStderr();
        EXPECT_EQ(theApp.InitInstance(), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        const QString text = QStringLiteral("Talven cannot lock its installation folder with the file:\n") +
                             lockFile + QLatin1Char('\n') + QLatin1String(c.problem) +
                             QStringLiteral(".\nRemove that file, or choose another installation folder.");
        ASSERT_EQ(recorder.texts(), QStringList({text}));
        EXPECT_EQ(recorder.messages().front().caption, QStringLiteral("Error"));
        // The terminal gets the same text as the box, followed by a newline.
        EXPECT_EQ(QString::fromLocal8Bit(said.c_str()), text + QLatin1Char('\n'));
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        // QDir::System lists special files such as pipes and links too, so nothing beyond the lock
        // path and Input can hide from the check.
        EXPECT_EQ(QDir(install.home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral(".talven-board.lock"), QStringLiteral("Input")}));
        EXPECT_TRUE(QDir(install.path(QStringLiteral("Input"))).isEmpty());
        EXPECT_FALSE(platform::HasProfileValue(board::kParameters, QStringLiteral("wstart")));
    }
}

TEST(Startup, StoredOutputControlFileIsKeptOnlyWhenReadable)
{
    TempInstall install;
    QDir().mkpath(install.path(QStringLiteral("Input")));
    // A readable output-control file is kept from the settings; after it is switched to a file
    // that does not exist, the default Output/output.ctr is used instead.
    TempInstall::Write(install.path(QStringLiteral("mine.ctr")), "x\n");
    platform::WriteProfileString(board::kParameters, QStringLiteral("pathOutCtrFile"),
                                 install.path(QStringLiteral("mine.ctr")));
    support::MessageRecorder recorder;
    {
        CRCWADlg board;
        EXPECT_EQ(board.m_pathOutCtrFile, install.path(QStringLiteral("mine.ctr")));
    }
    platform::WriteProfileString(board::kParameters, QStringLiteral("pathOutCtrFile"),
                                 install.path(QStringLiteral("gone.ctr")));
    CRCWADlg board;
    EXPECT_EQ(board.m_pathOutCtrFile, install.path(QStringLiteral("Output/output.ctr")));
}

// After a restart "Save Result in:" names the file the output control names, not a default:
// the board's result file, which its start writes there.
TEST(Startup, SaveResultShowsTheResultFileOfTheOutputControl)
{
    TempInstall install;
    QDir().mkpath(install.path(QStringLiteral("Input")));
    QDir().mkpath(install.path(QStringLiteral("Output")));
    support::MessageRecorder recorder;
    {
        // Without an output-control file the default result path under the results folder is
        // shown.
        CRCWADlg board;   // no output-control file yet: the default stays
        EXPECT_EQ(board.m_pathSaveResult, theApp.m_pathResultsDir + QStringLiteral("/result"));
    }
    // An output-control file whose last line names the result file as 'Results/par'.
    const QByteArray outCtr = ".t.                  // lfout: file output\n"
                              "-4                   // iout\n"
                              ".f.                  // l_info\n"
                              "'Results/par'        // name of the result file\n";
    TempInstall::Write(install.path(QStringLiteral("Output/output.ctr")), outCtr);
    {
        CRCWADlg board;
        // After a start with this file, "Save Result in:" equals the board's result file, and the
        // output-control file now names that same file.
        EXPECT_EQ(board.m_pathSaveResult, board.m_pathResultFile);
        EXPECT_EQ(ReadOutCtrString(board.m_pathOutCtrFile, ocResultFile), board.m_pathResultFile);
    }
    // One the board's start cannot name there stays as the file names it.
    TempInstall::Write(install.path(QStringLiteral("Output/output.ctr")), outCtr);
    // A stored result path with a quote cannot be written into the quoted control file: it is
    // refused with one message, and "Save Result in:" keeps the name the file gives.
    platform::WriteProfileString(board::kParameters, QStringLiteral("pathResultFile"),
                                 install.path(QStringLiteral("it's/quoted")));
    recorder.clear();
    CRCWADlg board;
    EXPECT_EQ(board.m_pathSaveResult, QStringLiteral("Results/par"));
    EXPECT_EQ(recorder.texts().size(), 1);  // the quote is refused
}

// A board started in a new installation folder takes no file another installation's board
// remembered: it starts on its own output-control and result files, and leaves the other
// installation's files as they are. Settings that do not name their folder (an older board's)
// give only the paths that lie in this folder.
TEST(Startup, RememberedFilesBelongToTheirInstallation)
{
    TempInstall install;
    QDir().mkpath(install.path(QStringLiteral("Input")));
    install.WriteOutputControl();
    TempInstall::Write(install.path(QStringLiteral("Output/mine.ctr")),
                       TempInstall::Read(install.path(QStringLiteral("Output/output.ctr"))));
    QTemporaryDir other;
    const QString otherOut = other.filePath(QStringLiteral("Output/output.ctr"));
    QDir().mkpath(other.filePath(QStringLiteral("Output")));
    QByteArray otherBytes;
    // Seventeen lines with 'other' as the fourth (index 3); these bytes must survive every case
    // unchanged.
    for (int line = 0; line < 17; ++line)
        otherBytes += line == 3 ? QByteArray("'other'\n") : QByteArray("-4\n");
    TempInstall::Write(otherOut, otherBytes);
    const QString mine = install.path(QStringLiteral("Output/mine.ctr"));
    const QString myResult = install.path(QStringLiteral("Results/mine"));
    const QString otherResult = other.filePath(QStringLiteral("Results/test"));
    const QString defaultOut = install.path(QStringLiteral("Output/output.ctr"));
    const QString defaultResult = install.path(QStringLiteral("Results/test"));
    // A folder beside this one whose name begins with this one's ("home2" beside "home") is
    // another folder, whatever its paths begin with.
    const QString sibling = install.home() + QStringLiteral("2");
    const QString siblingOut = sibling + QStringLiteral("/Output/output.ctr");
    QDir().mkpath(sibling + QStringLiteral("/Output"));
    TempInstall::Write(siblingOut, otherBytes);
    const struct {
        const char* what;
        QString storedFolder;  // empty: not stored
        QString outCtr, result;
        QString expectedOutCtr, expectedResult;
    } cases[] = {
        {"another installation's", other.path(), otherOut, otherResult, defaultOut, defaultResult},
        {"this installation's", install.home(), mine, myResult, mine, myResult},
        {"an older board's, of another folder", QString(), otherOut, otherResult, defaultOut,
         defaultResult},
        {"an older board's, of this folder", QString(), mine, myResult, mine, myResult},
        {"an older board's, of a folder named like this one and more", QString(), siblingOut,
         sibling + QStringLiteral("/Results/test"), defaultOut, defaultResult},
    };
    support::MessageRecorder recorder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty stored folder removes the setting, standing for an older board's settings that
        // never stored it.
        if (c.storedFolder.isEmpty())
            platform::RemoveProfileValue(board::kParameters, QStringLiteral("pathInstallDir"));
        else
            platform::WriteProfileString(board::kParameters, QStringLiteral("pathInstallDir"),
                                         c.storedFolder);
        platform::WriteProfileString(board::kParameters, QStringLiteral("pathOutCtrFile"), c.outCtr);
        platform::WriteProfileString(board::kParameters, QStringLiteral("pathResultFile"), c.result);
        CRCWADlg board;
        EXPECT_EQ(board.m_pathOutCtrFile, c.expectedOutCtr);
        EXPECT_EQ(board.m_pathResultFile, c.expectedResult);
        // The main control file's last line must name the output-control file the board chose, in
        // quotes.
        EXPECT_TRUE(TempInstall::Read(install.path(QStringLiteral("talven.ctr")))
                        .endsWith("'" + c.expectedOutCtr.toUtf8() + "'\n"));
        EXPECT_EQ(TempInstall::Read(otherOut), otherBytes);
    }
}

TEST(Startup, PipesInPlaceOfControlFilesDoNotHoldUpTheStart)
{
    TempInstall install;
    QDir().mkpath(install.path(QStringLiteral("Input")));
    QDir().mkpath(install.path(QStringLiteral("Output")));
    // Makes a named pipe in the installation folder; any failure shows as a test failure rather
    // than as a stalled start.
    const auto fifo = [&](const char* name) {
        const QString path = install.path(QString::fromLatin1(name));
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    };
    // The stored output-control file and the default one are pipes: neither is waited on.
    platform::WriteProfileString(board::kParameters, QStringLiteral("pathOutCtrFile"),
                                 fifo("mine.ctr"));
    const QString defaultOut = fifo("Output/output.ctr");
    support::MessageRecorder recorder;
    {
        CRCWADlg board;
        EXPECT_FALSE(board.StartupFailed());
        EXPECT_EQ(board.m_pathOutCtrFile, defaultOut);
    }
    // The pipe at the default path is reported as a read error instead of blocking the start.
    EXPECT_TRUE(recorder.texts().contains(QStringLiteral("Read Error ") + defaultOut))
        << recorder.texts().join('|').toStdString();

    // A pipe in place of the main control file: the folder cannot be used.
    recorder.clear();
    // The first board wrote talven.ctr, so it has to be removed before a pipe can take its name.
    QFile::remove(install.path(QStringLiteral("talven.ctr")));
    const QString ctr = fifo("talven.ctr");
    CRCWADlg board;
    EXPECT_TRUE(board.StartupFailed());
    EXPECT_EQ(recorder.texts(), QStringList({QStringLiteral("Talven cannot write to: ") + ctr +
                                             QStringLiteral(", Choose another installation folder")}));
    // The pipe is still there: the board refused to use it and did not replace it.
    EXPECT_EQ(platform::KindOfFile(ctr), platform::FileKind::NotRegular);
}

TEST(Startup, AnInstallationFolderWhoseNameIsNoTextIsRefused)
{
    // A valid UTF-8 name passes; a lone 0xFC byte and a 0xC3 lead byte with nothing after it do
    // not.
    EXPECT_TRUE(board::NativeNameIsText("/home/Jürgen/TALVEN"));
    EXPECT_FALSE(board::NativeNameIsText("/home/J\xfcrgen/TALVEN"));
    EXPECT_FALSE(board::NativeNameIsText("/a/\xc3"));

    QTemporaryDir dir;
    const QByteArray bad = QFile::encodeName(dir.path()) + "/J\xfcrgen";
    ASSERT_EQ(::mkdir(bad.constData(), 0700), 0);
    const QString old = QDir::currentPath();
    // The start runs from inside the folder with the invalid name; the old directory is restored
    // right after the start, before any check that could end the test early.
    ASSERT_EQ(::chdir(bad.constData()), 0);
    support::MessageRecorder recorder;
    const int exitCode = theApp.InitInstance();
    ASSERT_EQ(::chdir(QFile::encodeName(old).constData()), 0);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts().front().startsWith(
        QStringLiteral("The name of the installation folder is not valid UTF-8: ")));
    EXPECT_EQ(recorder.messages().front().caption, QStringLiteral("Error"));
    // Nothing was made anywhere: no twin folder of the name as the program holds it, and the
    // folder itself stayed empty.
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(bad)));
    // rmdir succeeds only on an empty folder, which shows that the start wrote nothing into it.
    EXPECT_EQ(::rmdir(bad.constData()), 0) << "the folder stayed empty";
}

// Every control file names the working files below the installation folder in single quotes:
// a folder whose path holds a quote (or a line break) is named at start-up, and the program
// ends before it makes or writes anything, there or in the settings.
TEST(Startup, AnInstallationFolderWhosePathAControlFileCannotNameIsRefused)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    for (const char* name : {"Schott's glass", "two\nlines"}) {
        SCOPED_TRACE(name);
        const QString folder = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir::setCurrent(folder));
        // Settings go to a file outside the folder under test, so the folder can be checked for
        // being entirely empty.
        platform::SetSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
        support::MessageRecorder recorder;
        const BoardCloser closer;
        // The closer ends any board that comes up here, so a failure cannot hang the test.
        const int exitCode = theApp.InitInstance();
        ASSERT_TRUE(QDir::setCurrent(old));
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(recorder.texts(),
                  QStringList({QStringLiteral("The path of the installation folder holds a quote "
                                              "or a line break, which a control file cannot "
                                              "name:\n") +
                               folder + QStringLiteral("\nChoose another installation folder.")}));
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        // Hidden and system entries count too, so even a lock file would show that the folder was
        // touched.
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot));
        EXPECT_FALSE(platform::HasProfileValue(board::kParameters, QStringLiteral("wstart")));
    }
}

}  // namespace
