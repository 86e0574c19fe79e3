#include "board/settings/RCWA_ColTab.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "board/settings/ColorTable.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "ui_RCWA_ColTab.h"

namespace {

CRCWA_ColTab::ColorChooser& Chooser()
{
    static CRCWA_ColTab::ColorChooser chooser;
    return chooser;
}

bool ChooseWithDialog(QWidget* owner, platform::COLORREF* color)
{
    const QColor chosen = QColorDialog::getColor(platform::ToQColor(*color), owner,
                                                 QStringLiteral("Color Code"));
    if (!chosen.isValid())
        return false;
    *color = platform::FromQColor(chosen);
    return true;
}

void Error(QWidget* owner, const QString& text)
{
    platform::ErrorBox(owner, text, platform::LoadString(102));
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
    connect(ui->c1328Up, &QToolButton::clicked, this, [this] { OnDeltaposSpin(-1); });
    connect(ui->c1328Down, &QToolButton::clicked, this, [this] { OnDeltaposSpin(1); });
    connect(ui->c1320, &QPushButton::clicked, this, &CRCWA_ColTab::OnColorButton);
    connect(ui->c3, &QPushButton::clicked, this, &CRCWA_ColTab::OnAdd);
    connect(ui->c1, &QPushButton::clicked, this, &CRCWA_ColTab::accept);
    connect(ui->c2, &QPushButton::clicked, this, &CRCWA_ColTab::reject);
    ui->c1320->setToolTip(QStringLiteral("Choose the colour of the material"));

    board::CColorTable table;
    table.Read(m_pathTable);
    m_nTotal = table.EntryCount();
    if (const auto first = table.Entry(0)) {
        ui->c1319->setText(first->id);
        SetColor(first->color);
    } else {
        SetColor(m_color);
    }
    ShowValues();
}

CRCWA_ColTab::~CRCWA_ColTab() = default;

void CRCWA_ColTab::SetColor(platform::COLORREF color)
{
    m_color = color;
    const QColor c = platform::ToQColor(color);
    // A plain swatch: with a border of its own the button shows exactly the colour.
    ui->c1320->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark);"
                       " min-height: 1.5em; }")
            .arg(c.name()));
}

void CRCWA_ColTab::ShowValues()
{
    ui->c1327->setText(QString::number(m_nCurrent));
    ui->c1329->setText(QString::number(m_nTotal));
}

void CRCWA_ColTab::TakeValues()
{
    // The labels are what the user sees; they are only ever written with numbers.
    bool ok = false;
    const int current = ui->c1327->text().toInt(&ok);
    if (ok)
        m_nCurrent = current;
    const int total = ui->c1329->text().toInt(&ok);
    if (ok)
        m_nTotal = total;
}

void CRCWA_ColTab::OnDeltaposSpin(int delta)
{
    TakeValues();
    int index = delta < 0 ? m_nCurrent + 1 : m_nCurrent - 1;
    if (index < 0)
        index = m_nTotal;
    else if (index > m_nTotal)
        index = 0;
    const auto entry = board::ReadColorTableEntry(m_pathTable, index);
    if (!entry)
        return;
    m_nCurrent = index;
    SetColor(entry->color);
    ShowValues();
    ui->c1319->setText(entry->id);
}

void CRCWA_ColTab::OnColorButton()
{
    platform::COLORREF color = m_color;
    const bool chosen = Chooser() ? Chooser()(this, &color) : ChooseWithDialog(this, &color);
    if (chosen)
        SetColor(color);
}

void CRCWA_ColTab::StoreEntry()
{
    switch (board::StoreColorTableEntry(m_pathTable, ui->c1319->text(), m_color)) {
    case board::StoreResult::Stored:
    case board::StoreResult::IdTooShort:
        break;
    case board::StoreResult::IdHasBlank:
        Error(this, QStringLiteral("A material ID must not contain blanks:\n") + ui->c1319->text());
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
    TakeValues();
    m_nCurrent = m_nTotal;
    ++m_nTotal;
    ShowValues();
}

void CRCWA_ColTab::accept()
{
    StoreEntry();
    QDialog::accept();
}
