#pragma once
// The one way every message of the program reaches the user. The real handler shows a
// QMessageBox; tests install a handler that records the message and answers it.

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Box flags, with the values the program has always used for them.
enum MessageFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_TASKMODAL = 0x2000,
};
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONMASK = 0xF0;

// The button the user pressed.
enum MessageResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

using MessageBoxHandler =
    std::function<int(QWidget* owner, const QString& text, const QString& caption, unsigned flags)>;

// Shows a modal message box and returns the button pressed. Every line of the text longer
// than kMaxMessageLineLength characters is shortened first (ShortenLongLines).
int ShowPlatformMessageBox(QWidget* owner, const QString& text, const QString& caption,
                           unsigned flags);

// A message quotes lines of files and paths: a line of a file may be a megabyte long, and a
// box that lays it out freezes the window and grows taller than any screen. A longer line
// keeps its beginning and its end (a path keeps its file name) with " … " between them.
constexpr qsizetype kMaxMessageLineLength = 200;
QString ShortenLongLines(const QString& text);

// One failure, one message: while an object of this class lives, an error box (error icon,
// OK button) whose caption and text equal one already shown in its lifetime is not shown
// again, and counts as answered with OK. A command whose steps each read the same broken file
// (its kind, its wildcard line, its n&k paths) then reports the file once. Objects nest: the
// outermost one ends the record. The record belongs to the user action that made it: what
// the user does in a dialog the command opened (a second "Show", a second OK) is an action of
// its own, and says again why it fails.
class ErrorsShownOnce {
public:
    ErrorsShownOnce();
    ~ErrorsShownOnce();
    ErrorsShownOnce(const ErrorsShownOnce&) = delete;
    ErrorsShownOnce& operator=(const ErrorsShownOnce&) = delete;
};

// One helper per kind of box, so a call site names the kind instead of spelling flags. The
// buttons are MB_OK, MB_OKCANCEL, MB_YESNO...; the result is the button pressed.
// An error: task-modal, an OK button and the error icon.
int ErrorBox(QWidget* owner, const QString& text, const QString& caption);
// A warning, a note (information) and a question with the buttons given.
int WarningBox(QWidget* owner, const QString& text, const QString& caption,
               unsigned buttons = MB_OK);
int NoteBox(QWidget* owner, const QString& text, const QString& caption,
            unsigned buttons = MB_OK);
int QuestionBox(QWidget* owner, const QString& text, const QString& caption,
                unsigned buttons = MB_YESNO);

// Replaces the handler (nullptr restores the real message box). Returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
