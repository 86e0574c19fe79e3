// Nothing beneath a modal box or dialog answers a button, menu item or shortcut pressed past
// modality (as assistive technology presses it), and a program being waited for can be stopped.
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/ModalGuard.h"
#include "platform/ProgramRunner.h"
#include "platform/Programs.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"
#include "support/RecordingProgram.h"
#include "support/ScriptedFilePicker.h"

using platform::ProgramOutcome;

namespace {

// A dialog with one button, one menu item and one shortcut that count their presses.
struct CountingDialog {
    explicit CountingDialog(QWidget* parent = nullptr) : dialog(parent)
    {
        auto* layout = new QVBoxLayout(&dialog);
        auto* bar = new QMenuBar(&dialog);
        layout->setMenuBar(bar);
        item = bar->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Item"));
        shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), &dialog);
        button = new QPushButton(QStringLiteral("Press"), &dialog);
        check = new QCheckBox(QStringLiteral("Tick"), &dialog);
        layout->addWidget(button);
        layout->addWidget(check);
        QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
        QObject::connect(item, &QAction::triggered, [this] { ++presses; });
        QObject::connect(shortcut, &QShortcut::activated, [this] { ++presses; });
        QObject::connect(check, &QCheckBox::toggled, [this] { ++ticks; });
    }
    // The button, the menu item, the shortcut and the box, as assistive technology reaches
    // them.
    void PressAll()
    {
        button->click();
        item->trigger();
        emit shortcut->activated();
        check->click();
    }
    QDialog dialog;
    QAction* item;
    QShortcut* shortcut;
    QPushButton* button;
    QCheckBox* check;
    int presses = 0;
    int ticks = 0;
};

// Runs the action from the event loop once the file exists (the program has started).
class WhenFileExists : public support::WhenTrue {
public:
    WhenFileExists(const QString& path, std::function<void()> action)
        : WhenTrue([path] { return QFile::exists(path); }, std::move(action))
    {
    }
};

platform::ProgramStart Shell(const QTemporaryDir& dir, const QString& script)
{
    platform::ProgramStart start;
    start.program = QStringLiteral("/bin/sh");
    start.workingFolder = dir.path();
    start.silent = true;
    start.arguments = {QStringLiteral("-c"), script};
    return start;
}

}  // namespace

TEST(ModalGuard, ButtonsBeneathABoxOrADialogStaySilent)
{
    CountingDialog owner;
    owner.dialog.show();
    // Radio buttons of one group: one ticked past modality gets the group's tick back.
    auto* radioA = new QRadioButton(QStringLiteral("A"), &owner.dialog);
    auto* radioB = new QRadioButton(QStringLiteral("B"), &owner.dialog);
    radioA->setChecked(true);
    {
        support::MessageRecorder recorder;
        recorder.whileUp([&] {
            radioB->click();
            owner.check->click();
        });
        platform::ErrorBox(&owner.dialog, QStringLiteral("box"), QStringLiteral("Error"));
    }
    EXPECT_TRUE(radioA->isChecked());
    EXPECT_FALSE(radioB->isChecked());
    EXPECT_FALSE(owner.check->isChecked());  // as before the box, and its handler never ran
    EXPECT_EQ(owner.ticks, 0);
    owner.check->blockSignals(true);  // silenced by its owner: stays so afterwards

    // A message box (answered by the recorder while it is "up"), nested in another.
    {
        support::MessageRecorder recorder;
        recorder.whileUp([&] {
            owner.PressAll();
            platform::ErrorBox(&owner.dialog, QStringLiteral("inner"), QStringLiteral("Error"));
            owner.PressAll();
        });
        recorder.whileUp([&] { owner.PressAll(); });
        platform::ErrorBox(&owner.dialog, QStringLiteral("outer"), QStringLiteral("Error"));
        EXPECT_EQ(recorder.texts(), (QStringList{"outer", "inner"}));
    }
    EXPECT_EQ(owner.presses, 0);
    owner.PressAll();
    EXPECT_EQ(owner.presses, 3);
    EXPECT_TRUE(owner.check->signalsBlocked());

    // A modal child dialog run with exec(): the parent is silent, the child's own controls
    // answer.
    CountingDialog child(&owner.dialog);
    {
        support::ModalAnswer<QDialog> answer([&](QDialog& shown) {
            EXPECT_EQ(&shown, &child.dialog);
            owner.PressAll();
            child.PressAll();
            shown.reject();
        });
        child.dialog.exec();
    }
    EXPECT_EQ(owner.presses, 3);
    EXPECT_EQ(child.presses, 3);
    owner.PressAll();
    EXPECT_EQ(owner.presses, 6);
}

// A window is covered while a box, a picker, a dialog above it or a waited program runs; the
// dialog on top and the windows it owns are not, and nothing is once they have gone.
TEST(ModalGuard, AWindowIsCoveredWhileSomethingRunsAboveIt)
{
    QTemporaryDir dir;
    CountingDialog owner;
    owner.dialog.show();
    CountingDialog child(&owner.dialog);
    QWidget ownedByChild(&child.dialog, Qt::Window);
    struct Seen {
        bool owner = false, child = false, ownedByChild = false;
    };
    const auto look = [&] {
        return Seen{platform::Covered(owner.button), platform::Covered(child.button),
                    platform::Covered(&ownedByChild)};
    };
    Seen underBox, underPicker, underChild, underProgram;
    {
        support::MessageRecorder recorder;
        recorder.whileUp([&] { underBox = look(); });
        platform::ErrorBox(&owner.dialog, QStringLiteral("box"), QStringLiteral("Error"));
    }
    {
        auto& picker = support::ScriptedFilePicker::Install();
        picker.whileUp([&] { underPicker = look(); });
        platform::FilePicker().openFile({});
        support::ScriptedFilePicker::Uninstall();
    }
    {
        support::ModalAnswer<QDialog> answer([&](QDialog& shown) {
            underChild = look();
            shown.reject();
        });
        child.dialog.exec();
    }
    {
        WhenFileExists started(dir.filePath("started"), [&] {
            underProgram = look();
            platform::StopWaitedPrograms();
        });
        platform::RunProgramAndWait(Shell(dir, QStringLiteral("touch started; exec sleep 1000")));
    }
    const Seen after = look();
    const std::pair<const char*, Seen> cases[] = {
        {"box", underBox}, {"picker", underPicker}, {"program", underProgram}};
    for (const auto& [name, seen] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.owner);
        EXPECT_TRUE(seen.child);
        EXPECT_TRUE(seen.ownedByChild);
    }
    EXPECT_TRUE(underChild.owner);
    EXPECT_FALSE(underChild.child);
    EXPECT_FALSE(underChild.ownedByChild);
    EXPECT_FALSE(after.owner || after.child || after.ownedByChild);
}

// While the text editor runs, the windows paint and stay silent; one the user closes stays
// open and says what it waits for.
TEST(ModalGuard, AWindowClosedWhileTheTextEditorRunsSaysWhatItWaitsFor)
{
    QTemporaryDir dir;
    CountingDialog owner;
    owner.dialog.show();
    support::MessageRecorder recorder;
    bool openAfterClose = false;
    const support::HeldEditor editor(dir.filePath("editor.sh"), [&] {
        owner.dialog.close();
        openAfterClose = owner.dialog.isVisible();
        owner.PressAll();
    });
    EXPECT_TRUE(platform::OpenInTextEditor(QStringLiteral("/some/file.txt"), true));
    EXPECT_TRUE(openAfterClose);
    EXPECT_TRUE(owner.dialog.isVisible());
    EXPECT_EQ(owner.presses, 0);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].caption, "Note");
    EXPECT_EQ(recorder.texts()[0].toStdString(),
              ("TALVEN waits for the text editor to end:\n" + editor.path() +
               " /some/file.txt\n\nSave your work there and close it; TALVEN then goes on.")
                  .toStdString());
    // Once the editor has ended, the window answers again.
    owner.PressAll();
    EXPECT_EQ(owner.presses, 3);
    owner.dialog.close();
    EXPECT_FALSE(owner.dialog.isVisible());
}

TEST(ProgramRunner, AWaitedProgramCanBeStopped)
{
    QTemporaryDir dir;
    EXPECT_FALSE(platform::WaitingForPrograms());

    // Asked to end, it ends; one that ignores the request is killed after the grace.
    for (const char* script : {"touch started; exec sleep 1000",
                               "trap '' TERM; touch started; exec sleep 1000"}) {
        SCOPED_TRACE(script);
        QFile::remove(dir.filePath("started"));
        bool waiting = false;
        WhenFileExists started(dir.filePath("started"), [&] {
            waiting = platform::WaitingForPrograms();
            platform::StopWaitedPrograms();
            platform::StopWaitedPrograms();  // a second request changes nothing
        });
        const platform::ProgramResult r =
            platform::RunProgramAndWait(Shell(dir, QString::fromLatin1(script)));
        EXPECT_TRUE(waiting);
        EXPECT_EQ(r.outcome, ProgramOutcome::Stopped);
        EXPECT_FALSE(r.exitedNormally());
        EXPECT_FALSE(platform::WaitingForPrograms());
    }

    // A group: every program it waits for ends; none started later is touched.
    platform::ProgramGroup group;
    QFile::remove(dir.filePath("started"));
    group.Start(1, Shell(dir, QStringLiteral("touch started; exec sleep 1000")));
    group.Start(2, Shell(dir, QStringLiteral("exec sleep 1000")));
    WhenFileExists started(dir.filePath("started"), [] { platform::StopWaitedPrograms(); });
    int tag = 0;
    platform::ProgramResult r;
    int stopped = 0;
    while (group.WaitForAny(&tag, &r))
        stopped += r.outcome == ProgramOutcome::Stopped;
    EXPECT_EQ(stopped, 2);
    EXPECT_FALSE(platform::WaitingForPrograms());
    EXPECT_TRUE(platform::RunProgramAndWait(Shell(dir, QStringLiteral("exit 0"))).exitedNormally());
}

TEST(ModalGuard, WhenUncoveredWaitsForTheWaitAndTheBoxesAbove)
{
    QTemporaryDir dir;
    CountingDialog owner;
    owner.dialog.show();
    bool endedDuringWait = false;
    bool endedUnderChild = false;
    WhenFileExists started(dir.filePath("started"), [&] {
        platform::DoneWhenUncovered(&owner.dialog, QDialog::Rejected);
        platform::StopWaitedPrograms();
    });
    platform::RunProgramAndWait(Shell(dir, QStringLiteral("touch started; exec sleep 1000")));
    endedDuringWait = !owner.dialog.isVisible();
    // A child dialog opened meanwhile covers the owner: it ends only after the child.
    CountingDialog child(&owner.dialog);
    {
        support::ModalAnswer<QDialog> answer([&](QDialog& shown) {
            QTest::qWait(100);  // the pending end looks several times meanwhile
            endedUnderChild = !owner.dialog.isVisible();
            shown.reject();
        });
        child.dialog.exec();
    }
    EXPECT_FALSE(endedDuringWait);
    EXPECT_FALSE(endedUnderChild);
    for (int i = 0; i < 500 && owner.dialog.isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(owner.dialog.isVisible());
    EXPECT_EQ(owner.dialog.result(), QDialog::Rejected);
}

// A request to end a window while another waits for it is dropped: the first one acts, once,
// and the window takes requests again afterwards.
TEST(ModalGuard, ASecondRequestWhileOneWaitsIsDropped)
{
    CountingDialog owner;
    owner.dialog.show();
    QStringList ran;
    platform::WhenUncovered(&owner.dialog, [&] { ran << "first"; });
    platform::WhenUncovered(&owner.dialog, [&] { ran << "second"; });
    for (int i = 0; i < 500 && ran.isEmpty(); ++i)
        QTest::qWait(10);
    // A later request waits behind any that had come before it.
    platform::WhenUncovered(&owner.dialog, [&] { ran << "third"; });
    for (int i = 0; i < 500 && ran.size() < 2; ++i)
        QTest::qWait(10);
    EXPECT_EQ(ran, QStringList({"first", "third"}));

    // Two ends asked for: the dialog ends with the first one's result.
    platform::DoneWhenUncovered(&owner.dialog, QDialog::Rejected);
    platform::DoneWhenUncovered(&owner.dialog, QDialog::Accepted);
    for (int i = 0; i < 500 && owner.dialog.isVisible(); ++i)
        QTest::qWait(10);
    bool after = false;
    platform::WhenUncovered(&owner.dialog, [&] { after = true; });
    for (int i = 0; i < 500 && !after; ++i)
        QTest::qWait(10);
    EXPECT_FALSE(owner.dialog.isVisible());
    EXPECT_EQ(owner.dialog.result(), QDialog::Rejected);
}
