#pragma once
// The 2D layer pages driven offscreen inside the layer dialog of a 2D stack, with a colour
// table of their own: open a dialog on a record, find the shown page and its controls, read
// what the preview handed to its chart, and save a picture of the dialog.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/settings/BoardParams.h"
#include "board/window/BoardContext.h"
#include "stack/layer/DlgLayer.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/Render.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"

namespace support {

// What a chart was handed last.
struct ChartShown {
    unsigned flags = 0;
    QString title;
    std::vector<float> rects;
    std::vector<platform::COLORREF> colors;

    // Area of the items of one colour, in cells of an n x n raster.
    double Cells(platform::COLORREF color, int n) const
    {
        double area = 0;
        for (size_t i = 0; i < colors.size(); ++i) {
            if (colors[i] == color)
                area += std::abs((rects[4 * i + 2] - rects[4 * i]) *
                                 (rects[4 * i + 1] - rects[4 * i + 3]));
        }
        return area * n * n;
    }
};

inline ChartShown ReadChart(const CDgmCtrl& chart)
{
    CDiagramData d;
    chart.GetData(&d);
    ChartShown shown;
    shown.flags = chart.Flags();
    shown.title = d.pszTitle;
    if (shown.flags != 0 && d.pData) {
        shown.rects.assign(d.pData, d.pData + 4 * size_t(d.nItems));
        if (d.pColors)
            shown.colors.assign(d.pColors, d.pColors + d.nItems);
    }
    return shown;
}

class Pages2DTest : public TempFileTest {
protected:
    // Materials of the colour table: "Si" dark blue, "Au" yellow, "Air" light grey.
    static constexpr platform::COLORREF kSi = 0x800000, kAu = 0x00FFFF, kAir = 0xC0C0C0;

    Pages2DTest() : TempFileTest("layer.txt")
    {
        write("Si 8388608\nAu 65535\nAir 12632256\n", "colors.txt");
        m_params.m_pathColorTab = path("colors.txt");
        m_params.SetMethod(model::Method::TwoD);
        m_board.params = &m_params;
        m_board.folders.stack = m_dir.path();
    }

    stack::LayerPageContext Context() const
    {
        stack::LayerPageContext c;
        c.method = model::Method::TwoD;
        c.periodX = 2.0f;
        c.periodY = 1.0f;
        c.stackFolder = m_dir.path();
        c.board = &m_board;
        return c;
    }

    std::unique_ptr<stack::CDlgLayer> Open(CLayerData& layer)
    {
        auto dlg = std::make_unique<stack::CDlgLayer>(nullptr, &layer, Context());
        dlg->resize(dlg->sizeHint().expandedTo(dlg->size()));
        return dlg;
    }

    template <class Page>
    static Page* ShownPage(stack::CDlgLayer& dlg)
    {
        auto* page = dynamic_cast<Page*>(dlg.GetActivePage());
        EXPECT_NE(page, nullptr);
        return page;
    }

    // Controls are found below root: a page's controls may share their names with the
    // dialog's own ("layerNameEdit", "layerThicknessEdit"), so tests look for them in the page.
    template <class W>
    static W* Find(const QWidget& root, const char* name)
    {
        W* w = root.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void Type(const QWidget& root, const char* edit, const char* text)
    {
        Find<QLineEdit>(root, edit)->setText(QString::fromLatin1(text));
    }
    static bool Shown(const QWidget& root, const char* name)
    {
        return Find<QWidget>(root, name)->isVisibleTo(root.window());
    }

    // The dialog shown, its layout settled, as a picture under build/screens.
    static void Save(QWidget& dlg, const char* name)
    {
        dlg.show();
        QCoreApplication::processEvents();
        dlg.resize(dlg.size().expandedTo(dlg.minimumSizeHint()));
        QCoreApplication::processEvents();
        SaveRender(dlg, QString::fromLatin1(name));
    }

    MethodScope m_method{model::Method::TwoD};
    MessageRecorder m_messages;
    CBoardParams m_params;
    board::BoardContext m_board;
};

}  // namespace support
