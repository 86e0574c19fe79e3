#pragma once
// What the RF polygon page and the slicing polygon page share: the polygon's point list
// (values held as numbers, shown "%6.4f"), Insert, Replace and Remove with the period's fixed
// end points, the double click, AFM profile files, the absolute display in µm, the Blaze and
// Trap shapes from angles and the three-period preview. The record's points are kept in
// fractions of the period at every change of the list, whatever the display.
//
// A derived page sets up its form, hands its controls over with SetUpPolygon and supplies
// the values struct (derived from PolygonValues), the field check and the corrugation.

#include <QString>
#include <vector>

#include "geometry/ProfileShapes.h"
#include "stack/layer/StackedDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class CDgmCtrl;

namespace stack {

struct PolygonValues {
    float x = 0.0f;      // point to insert or replace (unit U)
    float z = 0.0f;
    float x0 = 0.0f;     // lateral shift (unit U)
    float left = 45.0f;  // left angle, or CD (a fraction of the period)
    float right = 45.0f; // right angle, or side-wall angle
};

struct PolygonControls {
    QTreeWidget* list = nullptr;
    QLineEdit* x = nullptr;
    QLineEdit* z = nullptr;
    QLineEdit* x0 = nullptr;
    QLineEdit* left = nullptr;
    QLineEdit* right = nullptr;
    QLabel* leftLabel = nullptr;
    QLabel* rightLabel = nullptr;
    QCheckBox* shape = nullptr;
    QCheckBox* absolute = nullptr;
    QPushButton* insert = nullptr;
    QPushButton* replace = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* load = nullptr;
    CDgmCtrl* chart = nullptr;
};

// The controls of a polygon page's form: both polygon pages name them alike.
template <class Form>
PolygonControls PolygonControlsOf(const Form& form)
{
    PolygonControls c;
    c.list = form.polygonPointsList;
    c.x = form.xEdit;
    c.z = form.zEdit;
    c.x0 = form.x0Edit;
    c.left = form.leftAngleCdEdit;
    c.right = form.rightAngleSwaEdit;
    c.leftLabel = form.leftAngleLabel;
    c.rightLabel = form.rightAngleLabel;
    c.shape = form.shapeAnglesCheck;
    c.absolute = form.absoluteCheck;
    c.insert = form.insertButton;
    c.replace = form.replaceButton;
    c.remove = form.removeButton;
    c.load = form.loadFileButton;
    c.chart = form.layerPreviewChart;
    return c;
}

class CPolygonPage : public TStackedPage {
    Q_OBJECT
public:
    explicit CPolygonPage(QWidget* parent = nullptr);
    ~CPolygonPage() override;

    // Handlers, public so that tests drive them as the controls do.
    void OnInsert();
    void OnReplace();
    void OnRemove();
    void OnLoadFile();
    void OnShapeCheck();
    void OnKillFocusAngle();
    void OnAbsolute();
    void OnDblClkList(int row, int column);
    virtual void UpdatePreview();

    // The points as the list holds them, in fractions of the period.
    geometry::Profile RelativePoints() const;
    int Rows() const;
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);
    bool Absolute() const;

protected:
    void SetUpPolygon(const PolygonControls& controls, PolygonValues& values);
    // Takes every field into the values; false after the refusal message.
    virtual bool TakeValues() = 0;
    // Puts the values into the controls.
    virtual void ShowValues() = 0;
    // The corrugation (µm) the shapes use, and where a Blaze puts the one it computes.
    virtual double Corrugation() const = 0;
    virtual void SetCorrugation(double microns) = 0;
    // After Insert and Remove: the shape check box follows the point count.
    virtual void UpdateShapeCheck();
    // A change of the list's points (the preview is redrawn and the record rewritten).
    virtual void OnPointsChanged() {}

    double Period() const;
    double Unit() const;  // 1 for fractions, the period for µm
    void LoadPoints();    // the list from the record, in the current unit
    void StorePoints();   // the record's points from the list, in fractions
    // Runs the shape computations for the point count (3 Blaze, 6 Trap).
    void SetShapeFromValues();
    void SetBlazeFromAngles();
    void SetTrapFromCdSwa();
    void GetBlazeAngles();
    void GetTrapCdSwa();
    void ShowShapeEdits(bool shown);

    PolygonControls m_c;
    PolygonValues* m_pValues = nullptr;
    float m_flPreviewEnd = 1.0f;  // x end of the preview in the absolute display
    QString m_pathAfm;

private:
    // Insert and Replace act on exactly one selected row: its index once the fields are
    // taken, -1 when a field was refused or not one row is selected.
    int TakeValuesForOneRow();
    void SetRow(QTreeWidgetItem* item, double x, double z);
    void AddRowAt(int index, double x, double z);
    double X(int row) const;
    double Z(int row) const;
    bool m_bFilling = false;
    bool m_bFlippingUnit = false;  // "abs" set back and forth while the values convert
};

}  // namespace stack
