#pragma once
// Small pieces the layer pages share: taking a page's fields with the refusal message,
// showing a medium's description, and the layer dialog's thickness field as the profile
// pages read and write it.

#include <QString>
#include <QWidget>
#include <optional>

#include "platform/FieldExchange.h"

class CRefractionData;
class QLabel;
class QWidget;

namespace stack {

// Takes the fields of the table into the values, in table order, and keeps a value exactly
// as it is while its control still shows the text the value is shown as: a page that is
// opened and left never rounds the record to the digits it shows. Every text is checked all
// the same; the first refusal (or nothing) is returned.
template <class Table, class R>
std::optional<platform::FieldRefusal> TakeExactFields(QWidget* page, const Table& table,
                                                      R& values, platform::TakeMode mode)
{
    std::optional<platform::FieldRefusal> first;
    for (const auto& row : table) {
        R taken = values;
        if (auto refused = platform::TakeField(page, row, taken)) {
            if (mode == platform::TakeMode::StopAtFirst)
                return refused;
            if (!first)
                first = refused;
            continue;
        }
        // Only numbers with a fraction are shown rounded.
        using platform::field_detail::Kind;
        const bool fraction = row.desc.kind == Kind::Float || row.desc.kind == Kind::Double;
        QString text;
        QWidget* control =
            fraction ? platform::field_detail::FindControl(page, row.desc.control) : nullptr;
        const bool unchanged = control && platform::field_detail::ControlText(control, &text) &&
                               text == platform::FormatField(row, values);
        if (!unchanged)
            values = taken;
    }
    return first;
}

// Takes every field of the table into the values; false after the refusal message (the
// field refused gets the focus).
template <class Table, class R>
bool TakePageFields(QWidget* page, const Table& table, R& values)
{
    if (auto refused = TakeExactFields(page, table, values, platform::TakeMode::StopAtFirst)) {
        platform::RefuseField(page, *refused, page->window()->windowTitle());
        return false;
    }
    return true;
}

// Takes every field that converts, silently (a page being left: a text the user typed wrongly
// was refused when its field was left, and keeps the value).
template <class Table, class R>
void StorePageFields(QWidget* page, const Table& table, R& values)
{
    TakeExactFields(page, table, values, platform::TakeMode::TakeAll);
}

// The description of the medium in label; its material identifier in idLabel when given.
void ShowMediumDescription(const CRefractionData& medium, QLabel* label,
                           QLabel* idLabel = nullptr);

// The thickness field of the layer dialog the page lies in ("layerThicknessEdit"), read at each use: the
// user may change it while the page is shown. 0 when it holds no number.
double DialogThickness(const QWidget* page);
void SetDialogThickness(QWidget* page, double microns);

}  // namespace stack
