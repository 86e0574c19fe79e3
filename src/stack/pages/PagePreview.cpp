/*
 * Collects the preview helpers the 2D layer pages share. It looks up material colours in the
 * board's colour table and hands rectangle items to the chart control with fixed 0 to 1 axes.
 * DrawPreview catches running out of memory, and the twelve ellipse edits of the ellipse and cone
 * pages are found by object name for reading, redrawing and tooltips. Each helper works on the
 * widgets it is given and keeps no state of its own.
 */
#include "stack/pages/PagePreview.h"

#include <QComboBox>
#include <QLineEdit>
#include <new>

#include "model/ColorLookup.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "model/RefractionData.h"
#include "platform/NumberText.h"
#include "stack/layer/StackedDialog.h"
#include "stack/pages/PageFiles.h"
#include "views/DgmCtrl.h"

// Ties the numeric constant in the header to the chart's named flags, so a change on either side
// stops the build.
static_assert(stack::kRasterPreviewFlags ==
              (DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES | DGF_FILL_LAST));

namespace stack {

namespace {

constexpr unsigned kOutOfMemory = 61447;  // "Zu wenig Speicher"

using L = CLayerData;
// Field rows with their ranges in relative units; power comes before angle here, unlike in
// kEllipseEdits.
const platform::Field<L> kEllipseRows[] = {
    platform::NumberField("ellipse1DiameterXEdit", &L::m_flCDx1).Range(0, 1),
    platform::NumberField("ellipse1DiameterYEdit", &L::m_flCDy1).Range(0, 1),
    platform::NumberField("ellipse1ShiftXEdit", &L::m_flSx1).Range(-0.5, 0.5),
    platform::NumberField("ellipse1ShiftYEdit", &L::m_flSy1).Range(-0.5, 0.5),
    platform::NumberField("ellipse1PowerEdit", &L::m_flPower1).Range(0.0001, 500),
    platform::NumberField("ellipse1AngleEdit", &L::m_flAngle1).Range(-90, 90),
    platform::NumberField("ellipse2DiameterXEdit", &L::m_flCDx2).Range(0, 1),
    platform::NumberField("ellipse2DiameterYEdit", &L::m_flCDy2).Range(0, 1),
    platform::NumberField("ellipse2ShiftXEdit", &L::m_flSx2).Range(-0.5, 0.5),
    platform::NumberField("ellipse2ShiftYEdit", &L::m_flSy2).Range(-0.5, 0.5),
    platform::NumberField("ellipse2PowerEdit", &L::m_flPower2).Range(0.0001, 500),
    platform::NumberField("ellipse2AngleEdit", &L::m_flAngle2).Range(-90, 90),
};

// The edits of one ellipse in the order of SuperEllipse: dx, dy, sx, sy, angle, power.
const char* const kEllipseEdits[2][6] = {
    {"ellipse1DiameterXEdit", "ellipse1DiameterYEdit", "ellipse1ShiftXEdit", "ellipse1ShiftYEdit", "ellipse1AngleEdit", "ellipse1PowerEdit"},
    {"ellipse2DiameterXEdit", "ellipse2DiameterYEdit", "ellipse2ShiftXEdit", "ellipse2ShiftYEdit", "ellipse2AngleEdit", "ellipse2PowerEdit"},
};

// findChild searches all descendants by object name; null when the page has no such edit, and
// every caller then skips it.
QLineEdit* Edit(const QWidget& page, const char* name)
{
    return page.findChild<QLineEdit*>(QString::fromLatin1(name));
}

}  // namespace

platform::COLORREF MaterialColor(const LayerPageContext& context, const QString& id,
                                 platform::COLORREF fallback)
{
    // Any failed lookup returns fallback explicitly, whatever the lookup left in color.
    platform::COLORREF color = fallback;
    if (!id.isEmpty() && LookupMaterialColor(PageColorTable(context), id, &color))
        return color;
    return fallback;
}

std::optional<platform::COLORREF> BackgroundColor(const LayerPageContext& context,
                                                  const CRefractionData& medium1)
{
    // No material id means no background item at all, not a white one.
    if (medium1.m_strMaterialID.isEmpty())
        return std::nullopt;
    return MaterialColor(context, medium1.m_strMaterialID, kWhite);
}

geometry::ColorLookup MaterialLookup(const LayerPageContext& context)
{
    // The table path is captured once, so the lookup keeps using the table named when it was made.
    const QString table = PageColorTable(context);
    return [table](const QString& id, platform::COLORREF* color) {
        return LookupMaterialColor(table, id, color);
    };
}

void ShowPreview(CDgmCtrl* chart, QWidget* owner, const geometry::PreviewItems& items,
                 unsigned flags, const QString& title)
{
    // Reading the chart's data first keeps every setting not assigned below.
    CDiagramData d;
    chart->GetData(&d);
    d.dwFlags = flags;
    d.flXmin = 0.0f;
    d.flXmax = 1.0f;
    d.flYmin = 0.0f;
    d.flYmax = 1.0f;
    d.nItems = items.Count();
    d.pnPoints = nullptr;
    // Empty vectors are handed over as null pointers, not as pointers to empty storage.
    d.pData = items.rects.empty() ? nullptr : items.rects.data();
    d.pColors = items.colors.empty() ? nullptr : items.colors.data();
    d.bFooter = 0;
    d.bTickLabels = 1;
    d.pszTitle = title;
    chart->SetData(&d, owner);
    chart->update();
}

void DrawPreview(CDgmCtrl* chart, const std::function<void()>& draw)
{
    try {
        draw();
    } catch (const std::bad_alloc&) {
        CDiagramData blank;
        chart->GetData(&blank);
        // Zero flags leave the chart with no valid data, so it draws nothing.
        blank.dwFlags = 0;
        chart->SetData(&blank);
        chart->update();
        model::ShowError(kOutOfMemory);
    }
}

void KeepSquareCells(CDgmCtrl* chart)
{
    chart->SetPlotAspect(1.0);
}

void FillResolutionList(QComboBox* list)
{
    list->clear();
    // Nine entries: index 0 stands for 8 cells a side and index 8 for 2048, that is 2^(k+3).
    for (const char* text : {"8 x 8", "16 x 16", "32 x 32", "64 x 64", "128 x 128", "256 x 256",
                             "512 x 512", "1024x1024", "2048x2048"})
        list->addItem(QString::fromLatin1(text));
}

double PreviewNumber(const QString& text)
{
    double v = 0.0;
    // A text that does not parse reads as 0, so a half-typed number still draws.
    return platform::ScanDouble(text, &v) ? v : 0.0;
}

platform::FieldTable<CLayerData> EllipseRowFields()
{
    return platform::MakeFieldTable(kEllipseRows);
}

std::array<geometry::SuperEllipse, 2> TypedEllipses(const QWidget& page)
{
    std::array<geometry::SuperEllipse, 2> ellipses;
    for (size_t k = 0; k < 2; ++k) {
        // Zero-initialised, so a missing edit or an unreadable text gives 0 in that slot.
        double v[6] = {};
        for (size_t i = 0; i < 6; ++i) {
            if (const QLineEdit* e = Edit(page, kEllipseEdits[k][i]))
                v[i] = PreviewNumber(e->text());
        }
        // The brace order dx, dy, sx, sy, angle, power follows the columns of kEllipseEdits.
        ellipses[k] = {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    return ellipses;
}

void RedrawOnEllipseEdits(QWidget& page, const std::function<void()>& redraw)
{
    for (const auto& row : kEllipseEdits) {
        for (const char* name : row) {
            // textChanged also fires on setText from code, so values the page shows redraw as well
            // as typed ones.
            if (QLineEdit* e = Edit(page, name))
                QObject::connect(e, &QLineEdit::textChanged, &page, redraw);
        }
    }
}

void SetEllipseTips(QWidget& page, const QString& first, const QString& second)
{
    // Same column order as kEllipseEdits; %1 becomes first for the top row and second for the
    // bottom one.
    const char* const tips[6] = {
        "Relative Diameter of the %1 ellipse in x", "Relative Diameter of the %1 ellipse in y",
        "Relative Shift of the %1 ellipse in x",    "Relative Shift of the %1 ellipse in y",
        "Rotation Angle of the %1 ellipse",         "Power of the %1 ellipse"};
    for (size_t k = 0; k < 2; ++k) {
        for (size_t i = 0; i < 6; ++i) {
            if (QLineEdit* e = Edit(page, kEllipseEdits[k][i]))
                e->setToolTip(QString::fromLatin1(tips[i]).arg(k == 0 ? first : second));
        }
    }
}

QString Description(const CRefractionData& medium)
{
    QString text;
    // GetDescription fills the string passed in.
    medium.GetDescription(text);
    return text;
}

}  // namespace stack
