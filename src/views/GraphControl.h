#pragma once
// The outside graph control that the result graph hosts, reached only through the numbered
// calls the dialog makes of it. Each method is one call; its number is in the comment. The
// program's own adapter draws with QCustomPlot; tests put a recorder in its place.

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/WinColor.h"

class QWidget;

class CDGrcntl {
public:
    virtual ~CDGrcntl() = default;

    // The window to place in the dialog (may be null for a control without one).
    virtual QWidget* Widget() = 0;

    virtual void Initialize(std::int16_t value) = 0;                                   // 50
    virtual std::int16_t CreateCurve() = 0;                                            // 33
    virtual std::int16_t AddPoint(std::int16_t curve, double x, double y) = 0;         // 32
    // Call 32 for each of the count points in order, given as x and y alternating (as the
    // result files are read). A control that can take the points at once overrides this: one
    // by one, a curve whose x values do not ascend costs the square of its length.
    virtual void AddPoints(std::int16_t curve, const float* xy, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            AddPoint(curve, xy[2 * i], xy[2 * i + 1]);
    }
    virtual std::int16_t ClearCurve(std::int16_t curve) = 0;                           // 35
    virtual void DeleteCurve(std::int16_t curve) = 0;                                  // 62
    virtual void SetCurveColor(std::int16_t curve, platform::COLORREF color) = 0;     // 36
    virtual void SetCurveMarker(std::int16_t curve, std::int16_t marker) = 0;          // 43
    virtual void SetCurveConnect(std::int16_t curve, std::int16_t connect) = 0;        // 45
    virtual std::int16_t SetCurvePenSize(std::int16_t curve, std::int16_t size) = 0;   // 39
    virtual void SetCurveMarkerSize(std::int16_t curve, std::int16_t w, std::int16_t h) = 0;  // 44
    virtual std::int16_t SetCurveName(std::int16_t curve, const QString& name) = 0;    // 57
    virtual std::int8_t SetCurveLabel(std::int16_t curve, const QString& label) = 0;   // 63
    virtual void SetXTitle(const QString& title) = 0;                                  // 47
    virtual void SetYTitle(const QString& title) = 0;                                  // 46
    // Code 16: font size; code 46: copy the graph to the clipboard.
    virtual std::int16_t SetProperty(std::int32_t code, std::int16_t value) = 0;       // 54
    // Code 17: font name.
    virtual std::int32_t SetTextProperty(std::int32_t code, const QString& text) = 0;  // 69
    virtual std::int32_t ShowLegend(std::int32_t flag) = 0;                            // 55
    virtual std::int32_t GetRanges(double* xmin, double* xmax, double* ymin, double* ymax,
                                   std::int32_t reserved) = 0;                         // 83
    virtual std::int32_t SetRanges(double xmin, double xmax, double ymin, double ymax,
                                   std::int32_t reserved) = 0;                         // 84
    virtual std::int16_t Redraw(std::int32_t reserved) = 0;                            // 41
    virtual std::int32_t SetLabelStyle(std::int32_t a, std::int32_t b, const QString& text) = 0;  // 73
    virtual void SetFrameStyle(std::int16_t style) = 0;                                // 68
};

constexpr std::int32_t GRAPH_PROP_FONTSIZE = 16;
constexpr std::int32_t GRAPH_PROP_COPY = 46;
constexpr std::int32_t GRAPH_TEXT_FONTNAME = 17;
