/*
 * A dialog that steps through a colour-table file and writes the shown ID and colour back to it.
 * The constructor reads the whole table once for the entry count and the first entry. Stepping
 * then rereads a single entry from the file, and Add and OK store the current ID and colour
 * through StoreEntry. Position, count and ID live in m_values and move to and from the widgets
 * through kFields. The colour lives in m_color and is shown on the colour button as a swatch.
 * Colours are picked through one replaceable chooser that all dialogs share.
 */
#include "board/settings/RCWA_ColTab.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "board/settings/ColorTable.h"
#include "model/MessageBox.h"
#include "platform/FieldExchange.h"
#include "ui_RCWA_ColTab.h"

namespace {

CRCWA_ColTab::ColorChooser& Chooser()
{
    // This function-local static is shared by every dialog. It starts empty, so ChooseColor uses
    // the colour dialog until SetColorChooser installs a function.
    static CRCWA_ColTab::ColorChooser chooser;
    return chooser;
}

bool ChooseWithDialog(QWidget* owner, platform::COLORREF* color)
{
    const QColor chosen = QColorDialog::getColor(platform::ToQColor(*color), owner,
                                                 QStringLiteral("Color Code"));
    // getColor returns an invalid colour when the user cancels, and then *color is left untouched.
    if (!chosen.isValid())
        return false;
    *color = platform::FromQColor(chosen);
    return true;
}

// The position and the count are only shown; the ID is typed.
using V = CRCWA_ColTab::Values;
const platform::Field<V> kFields[] = {
    platform::IntField("currentEntryLabel", &V::current).ShowOnly(),
    platform::IntField("totalEntriesLabel", &V::total).ShowOnly(),
    platform::TextField("materialIdEdit", &V::id),
};

void Error(QWidget* owner, const QString& text)
{
    model::ShowError(owner, text);
}

}  // namespace

void CRCWA_ColTab::SetColorChooser(ColorChooser chooser)
{
    Chooser() = std::move(chooser);
}

CRCWA_ColTab::CRCWA_ColTab(const QString& tablePath, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::RCWA_ColTab>()), m_pathTable(tablePath)
{
    ui->setupUi(this);
    connect(ui->previousEntryButton, &QToolButton::clicked, this, [this] { OnDeltaposSpin(-1); });
    connect(ui->nextEntryButton, &QToolButton::clicked, this, [this] { OnDeltaposSpin(1); });
    connect(ui->colorCodeButton, &QPushButton::clicked, this, &CRCWA_ColTab::OnColorButton);
    connect(ui->addEntryButton, &QPushButton::clicked, this, &CRCWA_ColTab::OnAdd);
    connect(ui->okButton, &QPushButton::clicked, this, &CRCWA_ColTab::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CRCWA_ColTab::reject);
    ui->colorCodeButton->setToolTip(QStringLiteral("Choose the colour of the material"));

    board::CColorTable table;
    table.Read(m_pathTable);
    m_values.total = table.EntryCount();
    // When the table gives no entry 0, the ID stays empty and the swatch shows m_color's initial
    // value 0.
    if (const auto first = table.Entry(0)) {
        m_values.id = first->id;
        SetColor(first->color);
    } else {
        SetColor(m_color);
    }
    ShowValues();
}

CRCWA_ColTab::~CRCWA_ColTab() = default;

void CRCWA_ColTab::ShowSwatch(QPushButton* button, platform::COLORREF color)
{
    // A plain swatch: with a border of its own the button shows exactly the colour.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark);"
                       " min-height: 1.5em; }")
            .arg(platform::ToQColor(color).name()));
}

bool CRCWA_ColTab::ChooseColor(QWidget* owner, platform::COLORREF* color)
{
    return Chooser() ? Chooser()(owner, color) : ChooseWithDialog(owner, color);
}

void CRCWA_ColTab::SetColor(platform::COLORREF color)
{
    m_color = color;
    ShowSwatch(ui->colorCodeButton, color);
}

void CRCWA_ColTab::ShowValues()
{
    platform::ShowFields(this, kFields, m_values);
}

void CRCWA_ColTab::TakeValues()
{
    platform::TakeFields(this, kFields, m_values);
}

void CRCWA_ColTab::OnDeltaposSpin(int delta)
{
    TakeValues();
    // The indices wrap over 0..total inclusive. With total 3: at current 3, delta -1 gives 4,
    // which wraps to 0; at current 0, delta +1 gives -1, which wraps to 3.
    int index = delta < 0 ? m_values.current + 1 : m_values.current - 1;
    if (index < 0)
        index = m_values.total;
    else if (index > m_values.total)
        index = 0;
    const auto entry = board::ReadColorTableEntry(m_pathTable, index);
    // When the entry cannot be read, the position, colour and any ID just typed (taken above) stay
    // as they are.
    if (!entry)
        return;
    m_values.current = index;
    m_values.id = entry->id;
    SetColor(entry->color);
    ShowValues();
}

void CRCWA_ColTab::OnColorButton()
{
    // The chooser works on a copy, so a cancelled choice cannot change m_color.
    platform::COLORREF color = m_color;
    if (ChooseColor(this, &color))
        SetColor(color);
}

void CRCWA_ColTab::StoreEntry()
{
    TakeValues();
    // Stored and IdTooShort both end without a message; each of the other results shows its error.
    switch (board::StoreColorTableEntry(m_pathTable, m_values.id, m_color)) {
    case board::StoreResult::Stored:
    case board::StoreResult::IdTooShort:
        break;
    case board::StoreResult::IdHasBlank:
        Error(this, QStringLiteral("A material ID must not contain blanks:\n") + m_values.id);
        break;
    case board::StoreResult::Unreadable:
        Error(this, QStringLiteral("The color table cannot be read:\n") + m_pathTable);
        break;
    case board::StoreResult::WriteFailed:
        Error(this, QStringLiteral("The color table cannot be written:\n") + m_pathTable);
        break;
    }
}

void CRCWA_ColTab::OnAdd()
{
    StoreEntry();
    // The position and count advance whatever StoreEntry reported. With total 3, current becomes 3
    // and total becomes 4.
    m_values.current = m_values.total;
    ++m_values.total;
    ShowValues();
}

void CRCWA_ColTab::accept()
{
    // The dialog closes after StoreEntry even when StoreEntry has shown an error.
    StoreEntry();
    QDialog::accept();
}
