#pragma once
// Small pieces the layer pages share: taking a page's fields with the refusal message,
// showing a medium's description, the layer dialog's thickness field as the profile pages
// read and write it, and the folder their file pickers start in.

#include <QString>
#include <QWidget>

#include "platform/FieldExchange.h"

class CRefractionData;
class QLabel;
class QWidget;

namespace stack {

struct LayerPageContext;

// Takes every field of the table into the values; false after the refusal message (the
// field refused gets the focus).
template <class Table, class R>
bool TakePageFields(QWidget* page, const Table& table, R& values)
{
    if (auto refused = platform::TakeFields(page, table, values)) {
        platform::RefuseField(page, *refused, page->window()->windowTitle());
        return false;
    }
    return true;
}

// The description of the medium in label; its material identifier in idLabel when given.
void ShowMediumDescription(const CRefractionData& medium, QLabel* label,
                           QLabel* idLabel = nullptr);

// The thickness field of the layer dialog the page lies in ("c1142"), read at each use: the
// user may change it while the page is shown. 0 when it holds no number.
double DialogThickness(const QWidget* page);
void SetDialogThickness(QWidget* page, double microns);

// The folder the pages' file pickers start in: the "Stack" value of "Directories", else the
// application's Stack folder. Read only: the pages never write it back.
QString PickerFolder(const LayerPageContext& context);

}  // namespace stack
