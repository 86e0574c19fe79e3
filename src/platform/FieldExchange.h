#pragma once
// The one way dialog fields move between a record and its controls. A dialog describes its
// fields once, as a table of rows (member of the record, control object name, kind, range,
// longest text, decimals shown), and calls:
//   ShowFields(root, table, record)            record -> controls (a page being shown)
//   TakeFields(root, table, record)            controls -> record (a page being left, OK)
//   TakeOneField(root, table, "wavelengthEdit", record) one field (an edit losing its focus)
//   RefuseField(owner, refusal, caption)       the message box, then focus and select-all
// A row that is refused leaves its member unchanged. A number shown with fewer digits than
// it holds keeps all of them while nobody edits its field (an editor opened and confirmed
// changes nothing). A field the user edited, even back to the letters it showed, is read from
// its text, and a text field so taken counts as typed (TextTypedAt); so is a number whose
// text other code changed. Numbers are read and shown through NumberText ("C" format, whole
// text, finite only). The standard refusals are "Please enter a number." / "Please enter a
// number between %1 and %2." ("an integer" for integer rows) and "Please enter no more than
// %1 characters."; a row may carry its own (Refusal).
// TakeFields stops at the first refused row (TakeMode::StopAtFirst, a page being left) or
// takes every row that converts and names the first refused one (TakeMode::TakeAll, a
// handler that only needs the values). Rows: NumberField (double, float), IntField (int,
// unsigned, 16-bit, array element), CheckField (BOOL, bool), TextField, RadioField (a group
// of radios on an int), ChoiceField (a combo box's index); .ShowOnly() for labels.
//
// Example:
//   using R = MyValues;
//   const char* const kModes[] = {"efficiencyRadio", "efficiencyPhaseRadio", "amplitudePhaseRadio"};
//   const platform::Field<R> kFields[] = {
//       platform::NumberField("wavelengthEdit", &R::wavelength).Range(0.00001, 100000),
//       platform::NumberField("polarAngleIncidenceEdit", &R::theta).Range(-90, 90).Decimals(5),
//       platform::IntField("highestRayleighOrderEdit", &R::orders).Range(0, 1000),
//       platform::IntField("xMinimumOrderEdit", &R::order, 0),        // element 0 of int order[4]
//       platform::CheckField("teComputationCheck", &R::calcTE),
//       platform::TextField("saveResultEdit", &R::path).MaxChars(260),
//       platform::RadioField(kModes, &R::mode),           // mode = index of the ticked radio
//   };
//   if (auto refused = platform::TakeFields(this, kFields, m_values)) {
//       platform::RefuseField(this, *refused, windowTitle());
//       return false;
//   }

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>

class QWidget;

namespace platform {

namespace field_detail {

// The type of the member a row reaches; the row's accessor returns a pointer to it.
enum class Kind {
    Double,     // double
    Float,      // float
    Int,        // int
    Unsigned,   // unsigned
    CheckInt,   // int (BOOL): ticked exactly when TRUE
    CheckBool,  // bool
    Text,       // QString
    Radio,      // int: index of the ticked radio
    Short,      // std::int16_t
    Choice,     // int: index of the chosen item of a combo box
};

// What a row says about its control and text, whatever the record.
struct FieldDesc {
    const char* control = nullptr;  // object name of the control, e.g. "wavelengthEdit"
    Kind kind = Kind::Double;
    bool ranged = false;            // number between min and max (both included)
    double min = 0.0;
    double max = 0.0;
    int maxChars = -1;              // text: longest text taken, -1 unlimited
    int decimals = -1;              // numbers: -1 "%.*g", else "%.*f"
    int significant = 0;            // "%.*g": digits shown, 0 for 15 (float 6)
    int width = 0;                  // numbers with decimals: least width ("%6.4f")
    const char* refusal = nullptr;  // message in place of the standard one
    bool showOnly = false;          // shown, never taken (counts, labels)
    const char* const* radios = nullptr;  // radio rows: the radios' object names
    int radioCount = 0;
};

// The text a number is shown as.
QString FormatNumber(const FieldDesc& desc, double value);
// Reads a number field: the value (a float already rounded to float) or the message.
std::optional<QString> ParseNumber(const FieldDesc& desc, const QString& text, double* value);
// Checks a text field's length: the message, or nothing.
std::optional<QString> CheckText(const FieldDesc& desc, const QString& text);

QWidget* FindControl(QWidget* root, const char* name);
// Line edits and labels show text, buttons a check; other widgets are left alone.
void SetControlText(QWidget* control, const QString& text);
void SetControlChecked(QWidget* control, bool checked);
// False when the control holds no text (or no check) to take.
bool ControlText(QWidget* control, QString* text);
bool ControlChecked(QWidget* control, bool* checked);
bool ControlChoice(QWidget* control, int* index);
void SetControlChoice(QWidget* control, int index);
// Ticks radio `value` of the row and clears the others (all of them for a value outside).
void ShowRadio(QWidget* root, const FieldDesc& desc, int value);
// The index of the ticked radio, or -1.
int TickedRadio(QWidget* root, const FieldDesc& desc);

// Shows one row's member in its control / takes the control's text for the member.
void ShowMember(QWidget* root, const FieldDesc& desc, const void* member);
QString FormatMember(const FieldDesc& desc, const void* member);
std::optional<QString> TakeMemberText(const FieldDesc& desc, const QString& text, void* member);
// Takes a control's text for the member. A number whose field nobody edited and whose text is
// still the one it was shown as takes the value it was shown for, with every digit the text
// does not show.
std::optional<QString> TakeControlText(const FieldDesc& desc, QWidget* control,
                                       const QString& text, void* member);

}  // namespace field_detail

// One row of a field table for records of type R. Made by NumberField, IntField,
// CheckField, TextField or RadioField and refined by the chained setters.
template <class R>
struct Field {
    field_detail::FieldDesc desc;
    // The member of a record the row moves (its type is the one desc.kind names).
    std::function<void*(R&)> at;

    // Numbers: refused outside [min, max] with "Please enter a number between min and max."
    // ("an integer" for integers).
    Field& Range(double min, double max)
    {
        desc.ranged = true;
        desc.min = min;
        desc.max = max;
        return *this;
    }
    // Numbers: shown with this many decimals ("%.*f"), right-aligned in width characters.
    Field& Decimals(int decimals, int width = 0)
    {
        desc.decimals = decimals;
        desc.width = width;
        return *this;
    }
    // Numbers: shown as "%.*g" with this many significant digits (the shortest form).
    Field& Significant(int digits)
    {
        desc.decimals = -1;
        desc.significant = digits;
        return *this;
    }
    // Text: longest text taken ("Please enter no more than n characters.").
    Field& MaxChars(int n)
    {
        desc.maxChars = n;
        return *this;
    }
    // Any refusal of this row shows this message instead of the standard one.
    Field& Refusal(const char* message)
    {
        desc.refusal = message;
        return *this;
    }
    // Shown but never taken back.
    Field& ShowOnly()
    {
        desc.showOnly = true;
        return *this;
    }

    void* Member(R& r) const { return at(r); }
    const void* Member(const R& r) const { return at(const_cast<R&>(r)); }
};

namespace field_detail {

template <class R, class T>
Field<R> Make(const char* control, Kind kind, T R::*member)
{
    return {{control, kind}, [member](R& r) -> void* { return &(r.*member); }};
}

template <class R, class T, std::size_t N>
Field<R> Make(const char* control, Kind kind, T (R::*array)[N], std::size_t index)
{
    return {{control, kind}, [array, index](R& r) -> void* { return &(r.*array)[index]; }};
}

}  // namespace field_detail

template <class R>
Field<R> NumberField(const char* control, double R::*member)
{
    return field_detail::Make(control, field_detail::Kind::Double, member);
}
template <class R>
Field<R> NumberField(const char* control, float R::*member)
{
    return field_detail::Make(control, field_detail::Kind::Float, member);
}
template <class R>
Field<R> IntField(const char* control, int R::*member)
{
    return field_detail::Make(control, field_detail::Kind::Int, member);
}
// Element `index` of an int array member.
template <class R, std::size_t N>
Field<R> IntField(const char* control, int (R::*array)[N], std::size_t index)
{
    return field_detail::Make(control, field_detail::Kind::Int, array, index);
}
// A 16-bit member: texts outside its range are refused like any text that is no integer.
template <class R>
Field<R> IntField(const char* control, std::int16_t R::*member)
{
    return field_detail::Make(control, field_detail::Kind::Short, member);
}
// Negative texts are refused like any text that is not an integer.
template <class R>
Field<R> IntField(const char* control, unsigned R::*member)
{
    return field_detail::Make(control, field_detail::Kind::Unsigned, member);
}
// A check box on a BOOL (ticked exactly when the member is TRUE) or on a bool.
template <class R>
Field<R> CheckField(const char* control, int R::*member)
{
    return field_detail::Make(control, field_detail::Kind::CheckInt, member);
}
template <class R, std::size_t N>
Field<R> CheckField(const char* control, int (R::*array)[N], std::size_t index)
{
    return field_detail::Make(control, field_detail::Kind::CheckInt, array, index);
}
template <class R>
Field<R> CheckField(const char* control, bool R::*member)
{
    return field_detail::Make(control, field_detail::Kind::CheckBool, member);
}
template <class R>
Field<R> TextField(const char* control, QString R::*member)
{
    return field_detail::Make(control, field_detail::Kind::Text, member);
}
template <class R, std::size_t N>
Field<R> TextField(const char* control, QString (R::*array)[N], std::size_t index)
{
    return field_detail::Make(control, field_detail::Kind::Text, array, index);
}
// A group of radios on an int: value i ticks radios[i]. Taking leaves the member as it is
// while no radio is ticked. The names must outlive the table (a static array).
template <class R, std::size_t N>
Field<R> RadioField(const char* const (&radios)[N], int R::*member)
{
    Field<R> f = field_detail::Make(radios[0], field_detail::Kind::Radio, member);
    f.desc.radios = radios;
    f.desc.radioCount = int(N);
    return f;
}

// A combo box on an int: the index of the chosen item (-1 for none).
template <class R>
Field<R> ChoiceField(const char* control, int R::*member)
{
    return field_detail::Make(control, field_detail::Kind::Choice, member);
}

// A table given as a pointer and a count (a table defined in another file).
template <class R>
struct FieldTable {
    const Field<R>* rows = nullptr;
    std::size_t count = 0;
    const Field<R>* begin() const { return rows; }
    const Field<R>* end() const { return rows + count; }
};
template <class R, std::size_t N>
FieldTable<R> MakeFieldTable(const Field<R> (&rows)[N])
{
    return {rows, N};
}

// A refused field: its control and the message that says why.
struct FieldRefusal {
    QWidget* control = nullptr;
    QString message;
};

// The text a field of the row shows for the record (numbers and texts; "1"/"0" for checks,
// the index for radios and combo boxes).
template <class R>
QString FormatField(const Field<R>& f, const R& r)
{
    return field_detail::FormatMember(f.desc, f.Member(r));
}

// Takes a text for the row into the record, as if typed into its control; the message when
// it is refused (the member is then unchanged). Checks take "1" as ticked, radios and combo
// boxes an index.
template <class R>
std::optional<QString> TakeFieldText(const Field<R>& f, const QString& text, R& r)
{
    return field_detail::TakeMemberText(f.desc, text, f.Member(r));
}

// The table functions take any range of Field<R>: an array, a FieldTable, a vector.

// Record -> controls. Rows whose control is missing are skipped.
template <class Table, class R>
void ShowFields(QWidget* root, const Table& table, const R& r)
{
    for (const Field<R>& f : table)
        field_detail::ShowMember(root, f.desc, f.Member(r));
}

// Takes one row from its control; the refusal, or nothing when it was taken (or has no
// control to take from).
template <class R>
std::optional<FieldRefusal> TakeField(QWidget* root, const Field<R>& f, R& r)
{
    using field_detail::Kind;
    if (f.desc.showOnly)
        return std::nullopt;
    QString text;
    QWidget* control = nullptr;
    if (f.desc.kind == Kind::Radio) {
        const int ticked = field_detail::TickedRadio(root, f.desc);
        if (ticked < 0)
            return std::nullopt;
        text = QString::number(ticked);
    } else {
        control = field_detail::FindControl(root, f.desc.control);
        if (!control)
            return std::nullopt;
        if (f.desc.kind == Kind::Choice) {
            int index = -1;
            if (!field_detail::ControlChoice(control, &index))
                return std::nullopt;
            text = QString::number(index);
        } else if (f.desc.kind == Kind::CheckInt || f.desc.kind == Kind::CheckBool) {
            bool on = false;
            if (!field_detail::ControlChecked(control, &on))
                return std::nullopt;
            text = on ? QStringLiteral("1") : QStringLiteral("0");
        } else if (!field_detail::ControlText(control, &text)) {
            return std::nullopt;
        }
    }
    if (auto message = field_detail::TakeControlText(f.desc, control, text, f.Member(r)))
        return FieldRefusal{control, *message};
    return std::nullopt;
}

enum class TakeMode {
    StopAtFirst,  // rows after a refused one are not taken
    TakeAll,      // every row that converts is taken
};

// Controls -> record, in the order of the table; the first refusal, or nothing.
template <class Table, class R>
std::optional<FieldRefusal> TakeFields(QWidget* root, const Table& table, R& r,
                                       TakeMode mode = TakeMode::StopAtFirst)
{
    std::optional<FieldRefusal> first;
    for (const Field<R>& f : table) {
        auto refused = TakeField(root, f, r);
        if (!refused)
            continue;
        if (mode == TakeMode::StopAtFirst)
            return refused;
        if (!first)
            first = refused;
    }
    return first;
}

// The row of the named control (nullptr when there is none).
template <class Table>
auto FindField(const Table& table, const char* control) -> decltype(&*std::begin(table))
{
    for (const auto& f : table)
        if (qstrcmp(f.desc.control, control) == 0)
            return &f;
    return nullptr;
}

// Takes the row of the named control alone (an edit that loses its focus).
template <class Table, class R>
std::optional<FieldRefusal> TakeOneField(QWidget* root, const Table& table, const char* control,
                                         R& r)
{
    if (const Field<R>* f = FindField(table, control))
        return TakeField(root, *f, r);
    return std::nullopt;
}

// A text the user typed into a text field and that was taken from it (a name retyped with the
// very letters it showed among them). A text read from a file in a Windows code page is
// written back as the bytes it was read from only while nobody typed it since it was read:
// a name typed anew is saved as typed, in UTF-8. The clock ticks at every text typed;
// TextTypedAt gives the tick of the text's last typing, 0 for a text never typed (and for
// every ASCII text, which no code page changes).
std::uint64_t TextTypingClock();
std::uint64_t TextTypedAt(const QString& text);

// Tells the user why a field was refused: a warning box with the message under the caption
// (through the platform message box), then the field gets the focus with its text selected.
void RefuseField(QWidget* owner, const FieldRefusal& refusal, const QString& caption);
// RefuseField under the dialog's own title.
void RefuseDialogField(QWidget* dialog, const FieldRefusal& refusal);

// A dialog's exchange of its whole table: save takes every field, stopping at the first one
// refused (false after RefuseDialogField); otherwise the record is shown (true).
template <class Table, class R>
bool ExchangeFields(QWidget* dialog, const Table& table, R& r, bool save)
{
    if (!save) {
        ShowFields(dialog, table, r);
        return true;
    }
    if (const auto refused = TakeFields(dialog, table, r)) {
        RefuseDialogField(dialog, *refused);
        return false;
    }
    return true;
}

// The name the user knows a field by (its accessible name, the label that points at it, or
// the label just before it in its layout); empty when it has none.
QString FieldLabel(const QWidget* control);
// The refusal as the user reads it: led by the field's label ("Layer thickness: Please enter
// a number.").
QString RefusalText(const FieldRefusal& refusal);

// The two halves of RefuseField, for a dialog that must do something between them.
void ShowRefusal(QWidget* owner, const FieldRefusal& refusal, const QString& caption);
void FocusRefused(const FieldRefusal& refusal);

}  // namespace platform
