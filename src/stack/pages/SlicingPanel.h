#pragma once
// The slicing part both slicing pages share: the slicing file with its picker and "Check",
// "Calculate Slicing", the run of the slicing program, and "Show Sliced Profile" with the
// shown state. While the sliced view is shown the slicing file is current, so OK of the
// layer dialog does not slice again; every change of what the slicing depends on (values,
// points, medium 2, the slicing file's name) clears that state.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "stack/slicing/SlicingProgram.h"

class CLayerData;
class QAbstractButton;
class QLineEdit;
class QPushButton;
class CDgmCtrl;

namespace stack {

class TStackedPage;

struct SlicingControls {
    QLineEdit* file = nullptr;         // the slicing file's name
    QPushButton* browse = nullptr;     // "..."
    QPushButton* check = nullptr;      // "Check"
    QPushButton* calculate = nullptr;  // "Calculate Slicing"
    QAbstractButton* show = nullptr;   // "Show Sliced Profile"
    CDgmCtrl* chart = nullptr;
};

// What the slicing program is given for a page: the page's two slicing steps, the layer's two
// media and the profile points.
slicing::SlicingInput PageSlicingInput(float step1, float step2, const CLayerData& layer,
                                       geometry::Profile points);

class CSlicingPanel : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Takes the page's values with their range checks; false after the message.
        std::function<bool()> takeValues;
        // What the slicing program is given (from the values just taken).
        std::function<slicing::SlicingInput()> input;
        // Draws the profile again (the shown state is already off).
        std::function<void()> regenerate;
    };
    CSlicingPanel(TStackedPage* page, const SlicingControls& controls, slicing::SlicingPage kind,
                  Hooks hooks);

    bool Shown() const { return m_bShown; }
    // Shown state off: "Show Sliced Profile" unticked and disabled, "Calculate Slicing" enabled.
    void ClearShown();
    // After a successful run: "Show Sliced Profile" enabled, "Calculate Slicing" disabled.
    void SlicingCurrent();

    void OnBrowseSlicingFile();
    void OnCheckSequenceFile();
    void OnCalculateSlicing();
    void OnShowSlicing();
    // Reads the slicing file and draws it; false when nothing could be drawn.
    bool ShowSlicing();
    // The slicing run of the layer dialog's OK and of "Calculate Slicing": 0 when the slicing
    // file is current or was written, -1 otherwise (the user has been told why).
    int RunSlicing();

private:
    TStackedPage* m_pPage;
    SlicingControls m_c;
    slicing::SlicingPage m_kind;
    Hooks m_hooks;
    bool m_bShown = false;
};

}  // namespace stack
