#pragma once
// The one way dialog fields move between a record and its controls. A dialog describes its
// fields once, as a table of rows (member of the record, control object name, kind, range,
// longest text, decimals shown), and calls:
//   ShowFields(root, table, record)            record -> controls (a page being shown)
//   TakeFields(root, table, record)            controls -> record (a page being left, OK)
//   TakeOneField(root, table, "c1001", record) one field (an edit losing its focus)
//   RefuseField(owner, refusal, caption)       the message box, then focus and select-all
// A row that is refused leaves its member unchanged. Numbers are read and shown through
// NumberText ("C" format, whole text, finite only).
//
// Example:
//   using R = MyValues;
//   const platform::Field<R> kFields[] = {
//       platform::NumberField("c1001", &R::wavelength).Range(0.00001, 100000),
//       platform::NumberField("c1012", &R::theta).Range(-90, 90).Decimals(5),
//       platform::IntField("c1005", &R::orders).Range(0, 1000),
//       platform::CheckField("c1072", &R::calcTE),
//       platform::TextField("c1058", &R::path).MaxChars(260),
//   };
//   if (auto refused = platform::TakeFields(this, kFields, m_values)) {
//       platform::RefuseField(this, *refused, windowTitle());
//       return false;
//   }

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>
#include <variant>

class QWidget;

namespace platform {

namespace field_detail {

enum class Kind { Double, Float, Int, Unsigned, Check, Text };

// What a row says about its control and text, whatever the record.
struct Spec {
    const char* control = nullptr;  // object name of the control, e.g. "c1198"
    Kind kind = Kind::Double;
    bool ranged = false;            // number between min and max (both included)
    double min = 0.0;
    double max = 0.0;
    int maxChars = -1;              // text: longest text taken, -1 unlimited
    int decimals = -1;              // numbers: -1 "%.15g" (float "%.6g"), else "%.*f"
    int width = 0;                  // numbers with decimals: least width ("%6.4f")
    const char* refusal = nullptr;  // message in place of the standard one
    bool showOnly = false;          // shown, never taken (counts, labels)
};

// The text a number is shown as.
QString FormatNumber(const Spec& spec, double value);
// Reads a number field: the value (a float already rounded to float) or the message.
std::optional<QString> ParseNumber(const Spec& spec, const QString& text, double* value);
// Checks a text field's length: the message, or nothing.
std::optional<QString> CheckText(const Spec& spec, const QString& text);

QWidget* FindControl(QWidget* root, const char* name);
// Line edits and labels show text, buttons a check; other widgets are left alone.
void SetControlText(QWidget* control, const QString& text);
void SetControlChecked(QWidget* control, bool checked);
// False when the control holds no text (or no check) to take.
bool ControlText(QWidget* control, QString* text);
bool ControlChecked(QWidget* control, bool* checked);

}  // namespace field_detail

// One row of a field table for records of type R. Made by NumberField, IntField,
// CheckField or TextField and refined by the chained setters.
template <class R>
struct Field {
    using Member = std::variant<double R::*, float R::*, int R::*, unsigned R::*, bool R::*,
                                QString R::*>;
    field_detail::Spec spec;
    Member member;

    // Numbers: refused outside [min, max] with "Please enter a number between min and max."
    // ("an integer" for integers).
    Field& Range(double min, double max)
    {
        spec.ranged = true;
        spec.min = min;
        spec.max = max;
        return *this;
    }
    // Numbers: shown with this many decimals ("%.*f"), right-aligned in width characters.
    Field& Decimals(int decimals, int width = 0)
    {
        spec.decimals = decimals;
        spec.width = width;
        return *this;
    }
    // Text: longest text taken ("Please enter no more than n characters.").
    Field& MaxChars(int n)
    {
        spec.maxChars = n;
        return *this;
    }
    // Any refusal of this row shows this message instead of the standard one.
    Field& Refusal(const char* message)
    {
        spec.refusal = message;
        return *this;
    }
    // Shown but never taken back.
    Field& ShowOnly()
    {
        spec.showOnly = true;
        return *this;
    }
};

template <class R>
Field<R> NumberField(const char* control, double R::*member)
{
    return {{control, field_detail::Kind::Double}, member};
}
template <class R>
Field<R> NumberField(const char* control, float R::*member)
{
    return {{control, field_detail::Kind::Float}, member};
}
template <class R>
Field<R> IntField(const char* control, int R::*member)
{
    return {{control, field_detail::Kind::Int}, member};
}
// Negative texts are refused like any text that is not an integer.
template <class R>
Field<R> IntField(const char* control, unsigned R::*member)
{
    return {{control, field_detail::Kind::Unsigned}, member};
}
// A check box on a BOOL (ticked exactly when the member is TRUE) or on a bool.
template <class R>
Field<R> CheckField(const char* control, int R::*member)
{
    return {{control, field_detail::Kind::Check}, member};
}
template <class R>
Field<R> CheckField(const char* control, bool R::*member)
{
    return {{control, field_detail::Kind::Check}, member};
}
template <class R>
Field<R> TextField(const char* control, QString R::*member)
{
    return {{control, field_detail::Kind::Text}, member};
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

// The text a field of the row shows for the record (text fields and numbers).
template <class R>
QString FormatField(const Field<R>& f, const R& r)
{
    return std::visit(
        [&](auto m) -> QString {
            using T = std::decay_t<decltype(r.*m)>;
            if constexpr (std::is_same_v<T, QString>)
                return r.*m;
            else if constexpr (std::is_same_v<T, bool>)
                return r.*m ? QStringLiteral("1") : QStringLiteral("0");
            else
                return field_detail::FormatNumber(f.spec, double(r.*m));
        },
        f.member);
}

// Takes a text for the row into the record; the message when it is refused (the member is
// then unchanged). Check rows take "1" as ticked.
template <class R>
std::optional<QString> TakeFieldText(const Field<R>& f, const QString& text, R& r)
{
    using field_detail::Kind;
    if (f.spec.kind == Kind::Text) {
        if (auto refused = field_detail::CheckText(f.spec, text))
            return refused;
        r.*std::get<QString R::*>(f.member) = text;
        return std::nullopt;
    }
    if (f.spec.kind == Kind::Check) {
        const bool on = text.trimmed() == QLatin1String("1");
        if (auto b = std::get_if<bool R::*>(&f.member))
            r.**b = on;
        else
            r.*std::get<int R::*>(f.member) = on ? 1 : 0;
        return std::nullopt;
    }
    double v = 0.0;
    if (auto refused = field_detail::ParseNumber(f.spec, text, &v))
        return refused;
    std::visit(
        [&](auto m) {
            using T = std::decay_t<decltype(r.*m)>;
            if constexpr (!std::is_same_v<T, QString>)
                r.*m = static_cast<T>(v);
        },
        f.member);
    return std::nullopt;
}

// Record -> controls. Rows whose control is missing are skipped.
// The table functions take any range of Field<R>: an array, a FieldTable, a vector.
template <class Table, class R>
void ShowFields(QWidget* root, const Table& table, const R& r)
{
    for (const Field<R>& f : table) {
        QWidget* control = field_detail::FindControl(root, f.spec.control);
        if (!control)
            continue;
        if (f.spec.kind == field_detail::Kind::Check) {
            if (auto b = std::get_if<bool R::*>(&f.member))
                field_detail::SetControlChecked(control, r.**b);
            else
                field_detail::SetControlChecked(control, r.*std::get<int R::*>(f.member) == 1);
        } else {
            field_detail::SetControlText(control, FormatField(f, r));
        }
    }
}

// Takes one row from its control; the refusal, or nothing when it was taken (or has no
// control to take from).
template <class R>
std::optional<FieldRefusal> TakeField(QWidget* root, const Field<R>& f, R& r)
{
    if (f.spec.showOnly)
        return std::nullopt;
    QWidget* control = field_detail::FindControl(root, f.spec.control);
    if (!control)
        return std::nullopt;
    QString text;
    if (f.spec.kind == field_detail::Kind::Check) {
        bool on = false;
        if (!field_detail::ControlChecked(control, &on))
            return std::nullopt;
        text = on ? QStringLiteral("1") : QStringLiteral("0");
    } else if (!field_detail::ControlText(control, &text)) {
        return std::nullopt;
    }
    if (auto message = TakeFieldText(f, text, r))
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

// Takes the row of the named control alone (an edit that loses its focus).
template <class Table, class R>
std::optional<FieldRefusal> TakeOneField(QWidget* root, const Table& table, const char* control,
                                         R& r)
{
    if (const Field<R>* f = FindField(table, control))
        return TakeField(root, *f, r);
    return std::nullopt;
}

// The row of the named control (nullptr when there is none).
template <class Table>
auto FindField(const Table& table, const char* control) -> decltype(&*std::begin(table))
{
    for (const auto& f : table)
        if (qstrcmp(f.spec.control, control) == 0)
            return &f;
    return nullptr;
}

// Tells the user why a field was refused: a warning box with the message under the caption
// (through the platform message box), then the field gets the focus with its text selected.
void RefuseField(QWidget* owner, const FieldRefusal& refusal, const QString& caption);
// The two halves of RefuseField, for a dialog that must do something between them.
void ShowRefusal(QWidget* owner, const FieldRefusal& refusal, const QString& caption);
void FocusRefused(const FieldRefusal& refusal);

}  // namespace platform
