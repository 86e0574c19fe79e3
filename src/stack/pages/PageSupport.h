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
class QTreeWidget;
class QWidget;

namespace stack {

// Takes the fields of the table into the values, in table order; a value whose control still
// shows the text it was shown as stays exactly as it is (platform::TakeFields), so a page that
// is opened and left never rounds the record to the digits it shows. Every text is checked
// all the same; the first refusal (or nothing) is returned.
template <class Table, class R>
std::optional<platform::FieldRefusal> TakeExactFields(QWidget* page, const Table& table,
                                                      R& values, platform::TakeMode mode)
{
    return platform::TakeFields(page, table, values, mode);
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

// The description of the medium in label, all its lines in sight when the label wraps
// (KeepWrappedLinesWhole); its material identifier in idLabel when given.
void ShowMediumDescription(const CRefractionData& medium, QLabel* label,
                           QLabel* idLabel = nullptr);

// A label that wraps its text keeps the height of all its lines at the width it is given,
// whatever room the window has; so the window grows rather than cutting the text.
void KeepWrappedLinesWhole(QLabel* label);

// The list's column widens to its longest cell (never below least; the list scrolls) and each
// cell of it says its whole text on hovering.
void ShowWholeColumn(QTreeWidget* list, int column, int least);

// The thickness field of the layer dialog the page lies in ("layerThicknessEdit"), read at each use: the
// user may change it while the page is shown. 0 when it holds no number.
double DialogThickness(const QWidget* page);
void SetDialogThickness(QWidget* page, double microns);

}  // namespace stack
