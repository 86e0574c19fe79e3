#include "stack/pages/PagePreview.h"

#include <QComboBox>

#include "board/window/BoardContext.h"
#include "model/ColorLookup.h"
#include "model/RefractionData.h"
#include "platform/NumberText.h"
#include "stack/layer/StackedDialog.h"
#include "stack/refrindex/RefrIndexEditor.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

QString ColorTable(const LayerPageContext& context)
{
    return context.board ? context.board->Params().m_pathColorTab : QString();
}

}  // namespace

platform::COLORREF MaterialColor(const LayerPageContext& context, const QString& id,
                                 platform::COLORREF fallback)
{
    platform::COLORREF color = fallback;
    if (!id.isEmpty() && LookupMaterialColor(ColorTable(context), id, &color))
        return color;
    return fallback;
}

geometry::ColorLookup MaterialLookup(const LayerPageContext& context)
{
    const QString table = ColorTable(context);
    return [table](const QString& id, platform::COLORREF* color) {
        return LookupMaterialColor(table, id, color);
    };
}

void ShowPreview(CDgmCtrl* chart, QWidget* owner, const geometry::PreviewItems& items,
                 unsigned flags, const QString& title)
{
    CDiagramData d;
    chart->GetData(&d);
    d.dwFlags = flags;
    d.flXmin = 0.0f;
    d.flXmax = 1.0f;
    d.flYmin = 0.0f;
    d.flYmax = 1.0f;
    d.nItems = items.Count();
    d.pnPoints = nullptr;
    d.pData = items.rects.empty() ? nullptr : items.rects.data();
    d.pColors = items.colors.empty() ? nullptr : items.colors.data();
    d.bFooter = 0;
    d.bTickLabels = 1;
    d.pszTitle = title;
    chart->SetData(&d, owner);
    chart->update();
}

void FillResolutionList(QComboBox* list)
{
    list->clear();
    for (const char* text : {"8 x 8", "16 x 16", "32 x 32", "64 x 64", "128 x 128", "256 x 256",
                             "512 x 512", "1024x1024", "2048x2048"})
        list->addItem(QString::fromLatin1(text));
}

double PreviewNumber(const QString& text)
{
    double v = 0.0;
    return platform::ScanDouble(text, &v) ? v : 0.0;
}

void EditMedium(QWidget* owner, const LayerPageContext& context, CRefractionData& medium,
                const QString& caption)
{
    if (context.board)
        EditRefractiveIndex(owner, *context.board, medium, caption);
}

QString Description(const CRefractionData& medium)
{
    QString text;
    medium.GetDescription(text);
    return text;
}

}  // namespace stack
