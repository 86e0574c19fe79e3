#pragma once
// A layer page driven offscreen inside the real layer dialog: a board context whose
// installation and Stack folders are a folder of the test (the stand-in slicing program's,
// say), the dialog opened on a layer of the page's type, and the page it shows.

#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>

#include "board/settings/BoardParams.h"
#include "board/window/BoardContext.h"
#include "model/LayerData.h"
#include "stack/layer/DlgLayer.h"
#include "support/Controls.h"
#include "support/MethodScope.h"

namespace support {

class LayerPageBoard {
public:
    explicit LayerPageBoard(const QString& folder, const QString& colourTable = QString())
    {
        m_params.m_pathColorTab = colourTable.isEmpty() ? folder + QStringLiteral("/none.txt")
                                                        : colourTable;
        m_board.params = &m_params;
        m_board.folders.install = folder;
        m_board.folders.stack = folder;
    }
    LayerPageBoard(const LayerPageBoard&) = delete;
    LayerPageBoard& operator=(const LayerPageBoard&) = delete;

    // method: "1D Classic" or "1D C-Method"; period x in µm.
    stack::LayerPageContext Context(model::Method method, float periodX) const
    {
        stack::LayerPageContext c;
        c.method = method;
        c.periodX = periodX;
        c.stackFolder = m_board.folders.stack;
        c.board = &m_board;
        return c;
    }

private:
    CBoardParams m_params;
    board::BoardContext m_board;
};

// The layer dialog opened on a record; page() is the page it shows, as Page.
template <class Page>
class OpenLayerPage {
public:
    OpenLayerPage(CLayerData& layer, const stack::LayerPageContext& context)
        : m_method(context.method), m_dialog(nullptr, &layer, context)
    {
        m_page = dynamic_cast<Page*>(m_dialog.GetActivePage());
        EXPECT_NE(m_page, nullptr) << "the dialog shows another page";
    }
    stack::CDlgLayer& dialog() { return m_dialog; }
    Page& page() { return *m_page; }
    template <class W = QWidget>
    W* control(const char* name) const
    {
        return Control<W>(*m_page, QString::fromLatin1(name));
    }
    // Types into an edit as the user does (the text-edited handlers run).
    void type(const char* name, const QString& text) const
    {
        auto* edit = control<QLineEdit>(name);
        edit->selectAll();
        edit->insert(text);
    }
    // The layer dialog's own thickness field.
    QLineEdit* thickness() { return Control<QLineEdit>(m_dialog, QStringLiteral("layerThicknessEdit")); }

private:
    MethodScope m_method;
    stack::CDlgLayer m_dialog;
    Page* m_page = nullptr;
};

}  // namespace support
