#pragma once
// The colour-table editor ("Color Table"): steps through the material colour table and adds
// or changes one entry at a time. The table file changes at every "Add" and at OK, never at
// Cancel.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "platform/WinColor.h"

class QPushButton;

namespace Ui {
class RCWA_ColTab;
}

class CRCWA_ColTab : public QDialog {
    Q_OBJECT
public:
    // Asks the user for a colour, starting from the given one; false when cancelled.
    using ColorChooser = std::function<bool(QWidget* owner, platform::COLORREF* color)>;
    // The chooser behind the colour button (a colour dialog unless a test replaced it);
    // an empty function restores the colour dialog.
    static void SetColorChooser(ColorChooser chooser);
    // Asks through the installed chooser; false when cancelled.
    static bool ChooseColor(QWidget* owner, platform::COLORREF* color);
    // Shows the colour on a button as a plain swatch.
    static void ShowSwatch(QPushButton* button, platform::COLORREF color);

    explicit CRCWA_ColTab(const QString& tablePath, QWidget* parent = nullptr);
    ~CRCWA_ColTab() override;

    // Writes the dialog's ID and colour into the table.
    void StoreEntry();
    // The stepper: a negative change (the up arrow) moves to the next entry.
    void OnDeltaposSpin(int delta);
    void OnAdd();
    void OnColorButton();

    platform::COLORREF Color() const { return m_color; }
    void SetColor(platform::COLORREF color);
    int CurrentIndex() const { return m_values.current; }
    int Total() const { return m_values.total; }

    // What the dialog shows: the entry's position and the entry count (labels), its ID.
    struct Values {
        int current = 0;
        int total = 0;
        QString id;
    };

public slots:
    void accept() override;

private:
    void TakeValues();
    void ShowValues();

    std::unique_ptr<Ui::RCWA_ColTab> ui;
    QString m_pathTable;
    platform::COLORREF m_color = 0;
    Values m_values;
};
