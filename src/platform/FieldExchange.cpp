/*
 * Moves values between record members, reached as untyped pointers described by a FieldDesc, and
 * Qt controls found by object name. ShowMember formats a member into its control; for a line edit
 * on a double or float it also stores the shown text and the exact value as properties on that
 * control. TakeControlText later gives back that exact value while the text is unchanged and
 * unedited, and otherwise hands the text to TakeMemberText, which writes the member only after
 * ParseNumber or CheckText accepts it. User edits of non-ASCII text fields are stamped in one
 * process-wide table guarded by a mutex, with an atomic clock. A refusal becomes a message led by
 * the field's label, found through accessibility or the layout, and is shown before the field
 * takes the focus.
 */
#include "platform/FieldExchange.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QHash>
#include <QLineEdit>
#include <QMutex>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/MessageBox.h"
#include "platform/NumberText.h"

namespace platform {
namespace field_detail {
namespace {

QString Bound(double v)
{
    // Bounds print with 15 significant digits, the same precision FormatNumber uses for a double
    // row with no format set.
    return FormatGeneral(v, 15);
}

bool IsInteger(Kind kind)
{
    return kind == Kind::Int || kind == Kind::Unsigned || kind == Kind::Short;
}

QString Refused(const FieldDesc& desc)
{
    const QString noun =
        IsInteger(desc.kind) ? QStringLiteral("an integer") : QStringLiteral("a number");
    // A row's own message replaces both standard texts, for text that is no number and for a
    // number out of range alike.
    if (desc.refusal)
        return QString::fromUtf8(desc.refusal);
    if (desc.ranged)
        return QStringLiteral("Please enter %1 between %2 and %3.")
            .arg(noun, Bound(desc.min), Bound(desc.max));
    return QStringLiteral("Please enter %1.").arg(noun);
}

}  // namespace

QString FormatNumber(const FieldDesc& desc, double value)
{
    // The cast drops any fraction; every int, unsigned and 16-bit value fits a double exactly, so
    // a member's own value prints unchanged.
    if (IsInteger(desc.kind))
        return QString::number(static_cast<long long>(value));
    // Decimals win over significant digits; Significant() resets decimals to -1 so that it takes
    // effect.
    if (desc.decimals >= 0)
        return FormatFixed(value, desc.width, desc.decimals);
    if (desc.significant > 0)
        return FormatGeneral(value, desc.significant);
    return FormatGeneral(value, desc.kind == Kind::Float ? 6 : 15);
}

std::optional<QString> ParseNumber(const FieldDesc& desc, const QString& text, double* value)
{
    double v = 0.0;
    // An unsigned row is read through a signed int, so only non-negative int values can reach its
    // member.
    if (IsInteger(desc.kind)) {
        int n = 0;
        if (!ParseWholeInt(text, &n) || (desc.kind == Kind::Unsigned && n < 0) ||
            (desc.kind == Kind::Short && (n < INT16_MIN || n > INT16_MAX)))
            return Refused(desc);
        v = n;
    } else {
        if (!ParseWholeDouble(text, &v))
            return Refused(desc);
        if (desc.kind == Kind::Float) {
            // A number beyond the float range is no number for a float member.
            v = double(float(v));
            if (!std::isfinite(v))
                return Refused(desc);
        }
    }
    // Both bounds are included, so Range(0, 1000) accepts "0" and "1000".
    if (desc.ranged && (v < desc.min || v > desc.max))
        return Refused(desc);
    *value = v;
    return std::nullopt;
}

std::optional<QString> CheckText(const FieldDesc& desc, const QString& text)
{
    // size() counts UTF-16 units, and maxChars -1 turns the check off.
    if (desc.maxChars >= 0 && text.size() > desc.maxChars)
        return desc.refusal ? QString::fromUtf8(desc.refusal)
                            : QStringLiteral("Please enter no more than %1 characters.")
                                  .arg(desc.maxChars);
    return std::nullopt;
}

QWidget* FindControl(QWidget* root, const char* name)
{
    // findChild searches every descendant, not only direct children; a null root finds nothing.
    return root ? root->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

void SetControlText(QWidget* control, const QString& text)
{
    // A control of any other type is left as it is, without error.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

void SetControlChecked(QWidget* control, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setChecked(checked);
}

bool ControlText(QWidget* control, QString* text)
{
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        return false;
    *text = edit->text();
    return true;
}

bool ControlChecked(QWidget* control, bool* checked)
{
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return false;
    *checked = button->isChecked();
    return true;
}

bool ControlChoice(QWidget* control, int* index)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo)
        return false;
    *index = combo->currentIndex();
    return true;
}

void SetControlChoice(QWidget* control, int index)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentIndex(index);
}

void ShowRadio(QWidget* root, const FieldDesc& desc, int value)
{
    // Each named radio is set on its own and a missing one is skipped; a value of -1, or 5 with
    // three radios, leaves every radio unticked.
    for (int i = 0; i < desc.radioCount; ++i) {
        auto* radio = qobject_cast<QAbstractButton*>(FindControl(root, desc.radios[i]));
        if (!radio)
            continue;
        // An exclusive radio cannot be cleared while it is ticked; exclusivity is lifted for
        // the moment, so a value outside the group shows no radio ticked.
        QButtonGroup* group = radio->group();
        // The group's or radio's own exclusivity is restored exactly as found once the radio is
        // set.
        const bool exclusive = group ? group->exclusive() : radio->autoExclusive();
        if (group)
            group->setExclusive(false);
        else
            radio->setAutoExclusive(false);
        radio->setChecked(i == value);
        if (group)
            group->setExclusive(exclusive);
        else
            radio->setAutoExclusive(exclusive);
    }
}

int TickedRadio(QWidget* root, const FieldDesc& desc)
{
    // The first ticked radio in table order wins.
    for (int i = 0; i < desc.radioCount; ++i) {
        auto* radio = qobject_cast<QAbstractButton*>(FindControl(root, desc.radios[i]));
        if (radio && radio->isChecked())
            return i;
    }
    return -1;
}

QString FormatMember(const FieldDesc& desc, const void* member)
{
    switch (desc.kind) {
    case Kind::Double: return FormatNumber(desc, *static_cast<const double*>(member));
    case Kind::Float: return FormatNumber(desc, double(*static_cast<const float*>(member)));
    case Kind::Int: return FormatNumber(desc, *static_cast<const int*>(member));
    case Kind::Unsigned: return FormatNumber(desc, *static_cast<const unsigned*>(member));
    case Kind::Short: return FormatNumber(desc, *static_cast<const std::int16_t*>(member));
    case Kind::Radio:
    case Kind::Choice: return QString::number(*static_cast<const int*>(member));
    case Kind::CheckInt:
        // Only exactly 1 counts as ticked: a member holding 2 prints "0", as ShowMember leaves it
        // unticked.
        return *static_cast<const int*>(member) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::CheckBool:
        return *static_cast<const bool*>(member) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Text: return *static_cast<const QString*>(member);
    }
    // Reached only for a value outside the listed kinds.
    return QString();
}

namespace {

// What a number field was last shown as, kept on its control: the text and the value behind
// it. Any other text in the control (typed, or set by other code) is read as it stands.
const char* const kShownText = "talvenFieldShownText";
// Dynamic properties live on the widget itself, so each control keeps its own shown value with no
// separate map.
const char* const kShownValue = "talvenFieldShownValue";
// Set by the user's first edit after the field was shown: any key, paste or undo that
// changed the text, even one that ends on the letters shown. Text set by code is no edit.
const char* const kEdited = "talvenFieldEdited";
const char* const kWatched = "talvenFieldWatched";

// Marks the field as unedited and, once per control, notes the user's edits of it.
void WatchEdits(QLineEdit* edit)
{
    // Cleared at every show, so only edits since the latest show count.
    edit->setProperty(kEdited, false);
    // The flag keeps repeated shows from connecting the same handler again and again.
    if (edit->property(kWatched).toBool())
        return;
    edit->setProperty(kWatched, true);
    // textEdited fires only for user changes, never for setText, which is why text set by code
    // counts as no edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit] { edit->setProperty(kEdited, true); });
}

bool Edited(const QWidget* control)
{
    return control && control->property(kEdited).toBool();
}

// The texts users typed into fields, each with the tick of the clock at its last typing.
struct TypedTexts {
    QMutex mutex;
    QHash<QString, std::uint64_t> at;
    // The clock is atomic so that its value can be read without taking the mutex; the map is
    // touched only under the lock.
    std::atomic<std::uint64_t> clock{0};
};

TypedTexts& Typed()
{
    // A function-local static is built once, safely across threads, and lasts for the process.
    static TypedTexts typed;
    return typed;
}

// Only a text beyond ASCII can be held in a code page.
void NoteTypedText(const QString& text)
{
    // An all-ASCII text is never recorded, so TextTypedAt gives 0 for it.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return;
    TypedTexts& typed = Typed();
    QMutexLocker lock(&typed.mutex);
    // fetch_add returns the old value, so the first stamp is 1 and 0 keeps meaning never typed;
    // retyping a text overwrites its stamp with a newer tick.
    typed.at.insert(text, typed.clock.fetch_add(1) + 1);
}

bool HoldsDigitsNotShown(Kind kind)
{
    // Integer texts show every digit, so only double and float rows need the shown value kept.
    return kind == Kind::Double || kind == Kind::Float;
}

double MemberNumber(const FieldDesc& desc, const void* member)
{
    // Called only for Double and Float rows.
    return desc.kind == Kind::Float ? double(*static_cast<const float*>(member))
                                    : *static_cast<const double*>(member);
}

}  // namespace

void ShowMember(QWidget* root, const FieldDesc& desc, const void* member)
{
    // Radio rows use their list of radio names rather than a single control.
    if (desc.kind == Kind::Radio) {
        ShowRadio(root, desc, *static_cast<const int*>(member));
        return;
    }
    QWidget* control = FindControl(root, desc.control);
    if (!control)
        return;
    if (desc.kind == Kind::Choice)
        SetControlChoice(control, *static_cast<const int*>(member));
    else if (desc.kind == Kind::CheckInt)
        SetControlChecked(control, *static_cast<const int*>(member) == 1);
    else if (desc.kind == Kind::CheckBool)
        SetControlChecked(control, *static_cast<const bool*>(member));
    else {
        const QString text = FormatMember(desc, member);
        SetControlText(control, text);
        // Only line edits are watched and remember their shown value; a label just gets the text.
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            WatchEdits(edit);
            // For example 0.1234567 shown with Decimals(3) as "0.123" is stored whole and given
            // back if nobody touches the field.
            if (HoldsDigitsNotShown(desc.kind)) {
                control->setProperty(kShownText, text);
                control->setProperty(kShownValue, MemberNumber(desc, member));
            }
        }
    }
}

std::optional<QString> TakeControlText(const FieldDesc& desc, QWidget* control,
                                       const QString& text, void* member)
{
    // A field the user edited is taken as typed, whatever letters it ended on; only one
    // nobody touched gives back what it was shown for.
    const bool edited = Edited(control);
    // Radio rows pass a null control; these cases and integer or text rows are read plainly from
    // their text.
    if (!control || !HoldsDigitsNotShown(desc.kind) || edited) {
        auto refused = TakeMemberText(desc, text, member);
        // Only a text field the user edited and that was accepted is recorded.
        if (!refused && edited && desc.kind == Kind::Text)
            NoteTypedText(text);
        return refused;
    }
    const QVariant shownText = control->property(kShownText);
    // Text set by other code since the show differs from the stored text, so it is read as it
    // stands.
    if (!shownText.isValid() || shownText.toString() != text)
        return TakeMemberText(desc, text, member);
    // The text as shown still has to pass the field's checks as any text does.
    double typed = 0.0;
    // The shown text still has to parse and to pass the range, or the field is refused.
    if (auto refused = ParseNumber(desc, text, &typed))
        return refused;
    const double shown = control->property(kShownValue).toDouble();
    // A value outside the range that shows as a text inside it is read from its text.
    const double v = !desc.ranged || (shown >= desc.min && shown <= desc.max) ? shown : typed;
    if (desc.kind == Kind::Float)
        *static_cast<float*>(member) = float(v);
    else
        *static_cast<double*>(member) = v;
    return std::nullopt;
}

std::optional<QString> TakeMemberText(const FieldDesc& desc, const QString& text, void* member)
{
    switch (desc.kind) {
    case Kind::Text:
        if (auto refused = CheckText(desc, text))
            return refused;
        *static_cast<QString*>(member) = text;
        return std::nullopt;
    case Kind::CheckInt:
        *static_cast<int*>(member) = text.trimmed() == QLatin1String("1") ? 1 : 0;
        return std::nullopt;
    case Kind::CheckBool:
        *static_cast<bool*>(member) = text.trimmed() == QLatin1String("1");
        return std::nullopt;
    case Kind::Radio: {
        int index = 0;
        // The member is written only when ParseWholeInt succeeds with 0 and radioCount-1 as its
        // bounds; a radio row is never refused.
        if (ParseWholeInt(text, &index, 0, desc.radioCount - 1))
            *static_cast<int*>(member) = index;
        return std::nullopt;
    }
    case Kind::Choice: {
        int index = -1;
        // Any integer, -1 included, is taken; text that is no integer leaves the member as it is,
        // without refusal.
        if (ParseWholeInt(text, &index))
            *static_cast<int*>(member) = index;
        return std::nullopt;
    }
    default:
        break;
    }
    double v = 0.0;
    if (auto refused = ParseNumber(desc, text, &v))
        return refused;
    switch (desc.kind) {
    // Each cast is in range: ParseNumber has already refused negatives for unsigned and values
    // beyond 16 bits for short.
    case Kind::Double: *static_cast<double*>(member) = v; break;
    case Kind::Float: *static_cast<float*>(member) = float(v); break;
    case Kind::Int: *static_cast<int*>(member) = int(v); break;
    case Kind::Unsigned: *static_cast<unsigned*>(member) = unsigned(v); break;
    case Kind::Short: *static_cast<std::int16_t*>(member) = std::int16_t(v); break;
    default: break;
    }
    return std::nullopt;
}

}  // namespace field_detail

std::uint64_t TextTypingClock()
{
    // Stays 0 until the first non-ASCII text is noted.
    return field_detail::Typed().clock.load();
}

std::uint64_t TextTypedAt(const QString& text)
{
    field_detail::TypedTexts& typed = field_detail::Typed();
    // While nothing has been typed, the answer is 0 without taking the lock.
    if (typed.clock.load() == 0)
        return 0;
    QMutexLocker lock(&typed.mutex);
    // A text never noted gives 0.
    return typed.at.value(text, 0);
}

void RefuseField(QWidget* owner, const FieldRefusal& refusal, const QString& caption)
{
    ShowRefusal(owner, refusal, caption);
    FocusRefused(refusal);
}

void RefuseDialogField(QWidget* dialog, const FieldRefusal& refusal)
{
    // The warning box's caption is the dialog's own title.
    RefuseField(dialog, refusal, dialog->windowTitle());
}

QString FieldLabel(const QWidget* control)
{
    if (!control)
        return {};
    // For example "&Layer thickness:" becomes "Layer thickness": mnemonic ampersands go,
    // whitespace collapses, trailing colons drop.
    auto clean = [](QString text) {
        text.remove(QLatin1Char('&'));
        text = text.simplified();
        while (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text.trimmed();
    };
    // What a screen reader says for the field (its accessible name, else the label that is
    // its buddy) is the name the user knows it by.
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control))) {
        const QString name = clean(a->text(QAccessible::Name));
        if (!name.isEmpty())
            return name;
    }
    // Otherwise the label just before the field in its layout, as the eye reads the form.
    const QWidget* parent = control->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    // A std::function lets the lambda call itself to search nested layouts; it returns the
    // innermost layout holding the control directly.
    std::function<QLayout*(QLayout*)> holder = [&](QLayout* l) -> QLayout* {
        if (!l)
            return nullptr;
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem* item = l->itemAt(i);
            if (item->widget() == control)
                return l;
            if (QLayout* found = holder(item->layout()))
                return found;
        }
        return nullptr;
    };
    QLayout* own = holder(layout);
    if (!own)
        return {};
    if (auto* grid = qobject_cast<QGridLayout*>(own)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(const_cast<QWidget*>(control)), &row, &column,
                              &rowSpan, &columnSpan);
        // Walks left along the control's row: empty cells are skipped, a label gives the name, and
        // any other widget ends the search.
        for (int c = column - 1; c >= 0; --c) {
            QLayoutItem* item = grid->itemAtPosition(row, c);
            if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
                return clean(label->text());
            if (item && item->widget())
                break;
        }
        return {};
    }
    if (auto* form = qobject_cast<QFormLayout*>(own)) {
        // A label widget of another class than QLabel gives no name.
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(control))))
            return clean(label->text());
        return {};
    }
    // In a box layout only the nearest widget before the field counts, and it must be a label.
    const int index = own->indexOf(const_cast<QWidget*>(control));
    for (int i = index - 1; i >= 0; --i) {
        QWidget* before = own->itemAt(i)->widget();
        if (!before)
            continue;  // spacers
        if (auto* label = qobject_cast<QLabel*>(before))
            return clean(label->text());
        break;
    }
    return {};
}

QString RefusalText(const FieldRefusal& refusal)
{
    const QString label = FieldLabel(refusal.control);
    // A message already led by the label, such as "Layer thickness: ...", is not prefixed twice.
    if (label.isEmpty() || refusal.message.startsWith(label + QLatin1Char(':')))
        return refusal.message;
    return label + QStringLiteral(": ") + refusal.message;
}

void ShowRefusal(QWidget* owner, const FieldRefusal& refusal, const QString& caption)
{
    WarningBox(owner, RefusalText(refusal), caption);
}

void FocusRefused(const FieldRefusal& refusal)
{
    // A refusal with no control, as radio rows give, moves no focus.
    if (!refusal.control)
        return;
    refusal.control->setFocus();
    // Selecting all lets the user's next keystrokes replace the refused text.
    if (auto* edit = qobject_cast<QLineEdit*>(refusal.control))
        edit->selectAll();
}

}  // namespace platform
