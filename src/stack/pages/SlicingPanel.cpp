/*
 * Tracks whether the page's slicing file matches the page through one flag, m_bShown, and the
 * enabled state of "Show Sliced Profile" and "Calculate Slicing". ClearShown marks the slicing as
 * needed again; SlicingCurrent marks it as done. The page supplies three hooks: takeValues checks
 * its fields, input builds what the program is given, and regenerate redraws the profile.
 * RunSlicing takes the values, returns at once while the sliced view is shown, makes sure a name
 * exists and is accepted, then runs the program. The show box toggles between the view read from
 * the file and the regenerated profile.
 */
#include "stack/pages/SlicingPanel.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "board/files/ActiveFile.h"
#include "board/settings/BoardParams.h"
#include "board/window/BoardContext.h"
#include "model/ColorLookup.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "platform/MessageBox.h"
#include "platform/Programs.h"
#include "stack/layer/StackedDialog.h"
#include "stack/pages/PageFiles.h"
#include "stack/pages/PageSupport.h"
#include "stack/slicing/SlicedView.h"
#include "views/DgmCtrl.h"

namespace stack {

CSlicingPanel::CSlicingPanel(TStackedPage* page, const SlicingControls& controls,
                             slicing::SlicingPage kind, Hooks hooks)
    : QObject(page), m_pPage(page), m_c(controls), m_kind(kind), m_hooks(std::move(hooks))
{
    // The show box must be checkable for toggled and setChecked to have any effect.
    m_c.show->setCheckable(true);
    connect(m_c.browse, &QPushButton::clicked, this, [this] { OnBrowseSlicingFile(); });
    connect(m_c.check, &QPushButton::clicked, this, [this] { OnCheckSequenceFile(); });
    connect(m_c.calculate, &QPushButton::clicked, this, [this] { OnCalculateSlicing(); });
    // Acts on every change of the box's state; the panel's own setting of it (to what it
    // shows already) runs nothing.
    connect(m_c.show, &QAbstractButton::toggled, this, [this](bool checked) {
        // OnShowSlicing and ClearShown set m_bShown before calling setChecked, so the toggled
        // signal they cause matches m_bShown and is ignored; only a user's click differs from it.
        if (checked != m_bShown)
            OnShowSlicing();
    });
    // A new name needs a new slicing.
    connect(m_c.file, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only for typing, not for setText, so a name set by the browse handler
        // is not cleared twice here.
        ClearShown();
        m_hooks.regenerate();
    });
    // Starts in the cleared state: show disabled and unticked, calculate enabled.
    ClearShown();
}

slicing::SlicingInput PageSlicingInput(float step1, float step2, const CLayerData& layer,
                                       geometry::Profile points)
{
    slicing::SlicingInput input;
    input.step1 = step1;
    input.step2 = step2;
    input.medium1 = layer.m_medium1;
    input.medium2 = layer.m_medium2;
    input.points = std::move(points);
    return input;
}

void CSlicingPanel::ClearShown()
{
    m_bShown = false;
    m_c.show->setChecked(false);
    m_c.show->setEnabled(false);
    m_c.calculate->setEnabled(true);
}

void CSlicingPanel::SlicingCurrent()
{
    m_c.show->setEnabled(true);
    m_c.calculate->setEnabled(false);
}

void CSlicingPanel::OnBrowseSlicingFile()
{
    // The layer block holds the name in quotes: a name that would break its line is refused.
    const QString chosen = board::PickFile(
        StackFilePick(m_pPage, m_pPage->Context(), QStringLiteral("Slicing-File Selection"),
                      QStringLiteral("Slicing files (*.seq)"), m_c.file->text()));
    // The shown state is cleared and the profile redrawn even when the picker returns nothing and
    // the old name stays.
    if (!chosen.isEmpty())
        m_c.file->setText(chosen);
    ClearShown();
    m_hooks.regenerate();
}

void CSlicingPanel::OnCheckSequenceFile()
{
    const QString path = m_c.file->text();
    if (!QFileInfo(path).isFile()) {
        platform::ShowPlatformMessageBox(m_pPage, QStringLiteral("Sequence File does not exist"),
                                         QStringLiteral("Warning"),
                                         platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // An editor that cannot start is reported by the opener itself.
    platform::OpenInTextEditor(path, true);
}

void CSlicingPanel::OnCalculateSlicing()
{
    // The page's RunSlicing returns 0 on success; any other result puts the buttons back into the
    // cleared state.
    if (m_pPage->RunSlicing() == 0) {
        SlicingCurrent();
    } else {
        ClearShown();
    }
}

void CSlicingPanel::OnShowSlicing()
{
    // First click shows the file's view; the second redraws the profile but keeps the slicing
    // current, so calculate stays disabled.
    if (!m_bShown) {
        m_bShown = true;
        m_c.show->setChecked(true);
        ShowSlicing();
    } else {
        m_hooks.regenerate();
        m_bShown = false;
        m_c.show->setChecked(false);
        SlicingCurrent();
    }
}

bool CSlicingPanel::ShowSlicing()
{
    const CLayerData& layer = m_pPage->Layer();
    const QString table = PageColorTable(m_pPage->Context());
    // Start colours handed to the lookup by pointer, for the case that the table names no colour
    // for the material.
    platform::COLORREF colour1 = 0x0000FF;
    platform::COLORREF colour2 = 0xFF0000;
    LookupMaterialColor(table, layer.m_medium1.m_strMaterialID, &colour1);
    LookupMaterialColor(table, layer.m_medium2.m_strMaterialID, &colour2);
    const slicing::SlicedView view = slicing::ReadSlicedView(
        m_c.file->text(), layer.m_medium1, layer.m_medium2, colour1, colour2);
    // Only a drawable view replaces the chart's data; the view's messages are shown either way.
    if (view.drawable) {
        CDiagramData d;
        m_c.chart->GetData(&d);
        // The chart is drawn as rectangles in unit coordinates, x and y each from 0 to 1.
        d.dwFlags = DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES;
        d.flXmin = 0.0f;
        d.flXmax = 1.0f;
        d.flYmin = 0.0f;
        d.flYmax = 1.0f;
        d.bFooter = 0;
        d.bTickLabels = 1;
        d.nItems = view.Items();
        d.pnPoints = nullptr;
        d.pData = view.rects.data();
        d.pColors = view.colours.data();
        d.pszTitle = QStringLiteral("Slicing (z versus x)");
        m_c.chart->SetData(&d, m_pPage);
        m_c.chart->update();
    }
    for (const QString& message : view.messages)
        model::ShowError(message);
    return view.drawable;
}

int CSlicingPanel::RunSlicing()
{
    if (!m_hooks.takeValues())
        return -1;
    // While the sliced view is shown the file is current, so nothing runs and the result counts as
    // success.
    if (m_bShown)
        return 0;
    // An empty name opens the picker once; a name still empty after it is refused with a message
    // worded for the page kind.
    if (m_c.file->text().isEmpty())
        OnBrowseSlicingFile();
    if (m_c.file->text().isEmpty()) {
        model::ShowError(
            m_kind == slicing::SlicingPage::Fourier
                ? QStringLiteral("Slicing may not performed. \nFilename is missing")
                : QStringLiteral("Slicing can not be performed.\nFilename is missing!"));
        return -1;
    }
    if (!board::AcceptControlFilePath(m_c.file->text()))
        return -1;
    const board::BoardContext* board = m_pPage->Context().board;
    // With no board in the context the program is given an empty install folder.
    const QString install = board ? board->folders.install : QString();
    // The program slices what the page shows now. Its fields stay reachable past the wait (an
    // assistive tool edits them), and OK stores what they show afterwards: they show again
    // what was sliced.
    const QList<QLineEdit*> fields = m_pPage->findChildren<QLineEdit*>();
    QStringList sliced;
    for (const QLineEdit* field : fields)
        sliced << field->text();
    const int result = slicing::RunSlicingProgram(m_pPage, install, m_c.file->text(), m_kind,
                                                  m_hooks.input());
    // Any field whose text changed during the run gets back what it showed when the run started,
    // which is what was sliced.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i]->text() != sliced[i])
            fields[i]->setText(sliced[i]);
    return result;
}

}  // namespace stack
