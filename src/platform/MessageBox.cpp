#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/ModalGuard.h"
#include "platform/Termination.h"

namespace platform {
namespace {

// The answer of a box closed with Esc or the title bar: Cancel where there is one, else No,
// else the last button.
int ClosedWithoutAButton(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    default: return IDOK;
    }
}

int ShowQtMessageBox(QWidget* owner, const QString& text, const QString& caption,
                     unsigned flags)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    // Texts quote paths and lines of files: a "<" there is a character, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button {
        QMessageBox::StandardButton qt;
        int id;
    };
    static const Button ok[] = {{QMessageBox::Ok, IDOK}};
    static const Button okCancel[] = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    static const Button abortRetryIgnore[] = {{QMessageBox::Abort, IDABORT},
                                              {QMessageBox::Retry, IDRETRY},
                                              {QMessageBox::Ignore, IDIGNORE}};
    static const Button yesNoCancel[] = {
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    static const Button yesNo[] = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    static const Button retryCancel[] = {{QMessageBox::Retry, IDRETRY},
                                         {QMessageBox::Cancel, IDCANCEL}};
    const Button* first = ok;
    const Button* last = std::end(ok);
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: first = okCancel; last = std::end(okCancel); break;
    case MB_ABORTRETRYIGNORE: first = abortRetryIgnore; last = std::end(abortRetryIgnore); break;
    case MB_YESNOCANCEL: first = yesNoCancel; last = std::end(yesNoCancel); break;
    case MB_YESNO: first = yesNo; last = std::end(yesNo); break;
    case MB_RETRYCANCEL: first = retryCancel; last = std::end(retryCancel); break;
    default: break;
    }
    const std::vector<Button> buttons(first, last);
    QMessageBox::StandardButtons all;
    for (const Button& b : buttons)
        all |= b.qt;
    box.setStandardButtons(all);
    if ((flags & MB_DEFBUTTON2) && buttons.size() > 1)
        box.setDefaultButton(buttons[1].qt);
    else
        box.setDefaultButton(buttons[0].qt);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Button& b : buttons)
        if (b.qt == pressed)
            return b.id;
    return ClosedWithoutAButton(flags);
}

MessageBoxHandler& CurrentHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

// The texts of the error boxes shown while an ErrorsShownOnce lives, and how many live, for
// one user action: the event loop that runs it. A dialog's own loop runs the user's next
// actions, each with a record of its own.
struct ShownOnce {
    int loopLevel = 0;
    int scopes = 0;
    QStringList texts;
};

std::vector<ShownOnce>& Records()
{
    static std::vector<ShownOnce> records;
    return records;
}

int LoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// The record of the action that runs now; null when it keeps none.
ShownOnce* CurrentRecord()
{
    std::vector<ShownOnce>& records = Records();
    if (records.empty() || records.back().loopLevel != LoopLevel())
        return nullptr;
    return &records.back();
}

// Cuts a line at a character, never between the two halves of a surrogate pair.
qsizetype CutAt(const QString& line, qsizetype at)
{
    return at > 0 && at < line.size() && line.at(at).isLowSurrogate() ? at - 1 : at;
}

}  // namespace

QString ShortenLongLines(const QString& text)
{
    constexpr qsizetype kHead = 140;
    constexpr qsizetype kTail = 60;
    if (text.size() <= kMaxMessageLineLength)
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.size() <= kMaxMessageLineLength)
            continue;
        const qsizetype head = CutAt(line, kHead);
        const qsizetype tail = line.size() - CutAt(line, line.size() - kTail);
        line = line.left(head) + QStringLiteral(" \u2026 ") + line.right(tail);
    }
    return lines.join(QLatin1Char('\n'));
}

ErrorsShownOnce::ErrorsShownOnce()
{
    if (ShownOnce* record = CurrentRecord())
        ++record->scopes;
    else
        Records().push_back({LoopLevel(), 1, {}});
}

ErrorsShownOnce::~ErrorsShownOnce()
{
    // Scopes end in the order they began, the inner loops' before the outer ones'.
    std::vector<ShownOnce>& records = Records();
    if (!records.empty() && --records.back().scopes == 0)
        records.pop_back();
}

int ShowPlatformMessageBox(QWidget* owner, const QString& rawText, const QString& caption,
                           unsigned flags)
{
    const QString text = ShortenLongLines(rawText);
    // While the program ends on a signal nobody may be there to answer: the message goes to
    // the standard error, and the box counts as closed without a button.
    if (ProgramEnding()) {
        std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                     text.toLocal8Bit().constData());
        return ClosedWithoutAButton(flags);
    }
    // Only a plain error is passed over: a question or a choice must always be put.
    ShownOnce* record = CurrentRecord();
    if (record && (flags & MB_ICONMASK) == MB_ICONERROR && (flags & MB_TYPEMASK) == MB_OK) {
        const QString key = caption + QLatin1Char('\0') + text;
        if (record->texts.contains(key))
            return IDOK;
        record->texts << key;
    }
    // While the box is up, no button beneath it may start a handler (also when a test
    // answers the box without showing it).
    const InputFreeze freeze;
    const MessageBoxHandler& handler = CurrentHandler();
    if (handler)
        return handler(owner, text, caption, flags);
    return ShowQtMessageBox(owner, text, caption, flags);
}

int ErrorBox(QWidget* owner, const QString& text, const QString& caption)
{
    return ShowPlatformMessageBox(owner, text, caption, MB_TASKMODAL | MB_ICONERROR);
}

int WarningBox(QWidget* owner, const QString& text, const QString& caption, unsigned buttons)
{
    return ShowPlatformMessageBox(owner, text, caption, buttons | MB_ICONWARNING);
}

int NoteBox(QWidget* owner, const QString& text, const QString& caption, unsigned buttons)
{
    return ShowPlatformMessageBox(owner, text, caption, buttons | MB_ICONINFORMATION);
}

int QuestionBox(QWidget* owner, const QString& text, const QString& caption, unsigned buttons)
{
    return ShowPlatformMessageBox(owner, text, caption, buttons | MB_ICONQUESTION);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace platform
