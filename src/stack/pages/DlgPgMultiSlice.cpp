/*
 * Edits the two file names of a slicing layer and drives the profile slicer. OnSetActive copies
 * both names from the layer into m_values and, when a multilayer file is named, loads it and draws
 * its profiles; OnKillActive stores the fields but writes only the names back. Changing the
 * criterion or NMax reloads the profiles and enables Run. OnRunSlicing writes the sequence file
 * and enables Show, and OnShowSlicing draws the rectangles read back from that file. The chart
 * keeps pointers into m_curves and m_slices, which is why those are members.
 */
#include "stack/pages/DlgPgMultiSlice.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "board/files/ActiveFile.h"
#include "board/settings/BoardParams.h"
#include "board/settings/PickerFolders.h"
#include "board/window/BoardContext.h"
#include "model/ColorLookup.h"
#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "platform/FieldExchange.h"
#include "platform/Programs.h"
#include "stack/files/MultilayerFile.h"
#include "geometry/ProfileSlicer.h"
#include "stack/pages/PageFiles.h"
#include "ui_DlgPgMultiSlice.h"
#include "views/DgmCtrl.h"

namespace stack {

namespace {

using V = CDlgPgMultiSlice::Values;
// Binds each edit to a member of Values. The constructor ties this table to m_values;
// ShowDeclaredFields and StoreDeclaredFields then move values between the edits and m_values.
const platform::Field<V> kFields[] = {
    platform::TextField("multilayerFileProfilesEdit", &V::multilayerFile).ShowOnly(),
    platform::TextField("sequenceFileSlicesEdit", &V::sequenceFile).ShowOnly(),
    platform::NumberField("slicingCriterionEdit", &V::criterion),
    platform::IntField("nMaxEdit", &V::nMax),
};

// Two names of one file (the second may not exist yet).
bool SameFile(const QString& a, const QString& b)
{
    // Empty names never match, so an unset sequence file is never taken for the multilayer file.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so canonical names are compared
    // only when both exist; otherwise the absolute paths are compared, which lets a sequence file
    // that is not yet created still be checked.
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Opens the file in the text editor and waits for it; false when there is no such file.
bool EditExisting(const QString& path)
{
    // A missing file is reported and false is returned, so the caller skips reloading.
    if (!QFileInfo(path).isFile()) {
        model::ShowError(QStringLiteral("The file does not exist:\n"), path);
        return false;
    }
    if (!platform::OpenInTextEditor(path, true))
        model::ShowError(QStringLiteral("The text editor could not be started: ") +
                         platform::TextEditorProgram() +
                         QStringLiteral("\nSet TALVEN_EDITOR to the editor to use."));
    // True even when the editor could not be started, because the file exists; OnNotepadMultilayer
    // then reloads it all the same.
    return true;
}

}  // namespace

CDlgPgMultiSlice::CDlgPgMultiSlice(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::DlgPgMultiSlice>())
{
    m_ui->setupUi(this);
    DeclareFields(kFields, m_values);
}

CDlgPgMultiSlice::~CDlgPgMultiSlice() = default;

void CDlgPgMultiSlice::OnInitPage()
{
    // Captured once, at init; it sets the chart's x range and is passed to the slicer and to the
    // slice reader.
    m_flPeriod = Context().periodX;
    m_ui->slicingCriterionEdit->setToolTip(QStringLiteral("Slicing Criterion"));
    connect(m_ui->chooseMultilayerFileButton, &QPushButton::clicked, this, &CDlgPgMultiSlice::OnBrowseMultilayerFile);
    connect(m_ui->editMultilayerFileButton, &QPushButton::clicked, this, &CDlgPgMultiSlice::OnNotepadMultilayer);
    connect(m_ui->chooseSequenceFileSlicesButton, &QPushButton::clicked, this, &CDlgPgMultiSlice::OnBrowseSequenceFile);
    connect(m_ui->editSequenceFileSlicesButton, &QPushButton::clicked, this, &CDlgPgMultiSlice::OnNotepadSequence);
    connect(m_ui->runSlicingButton, &QPushButton::clicked, this, &CDlgPgMultiSlice::OnRunSlicing);
    connect(m_ui->showSlicingButton, &QPushButton::clicked, this, &CDlgPgMultiSlice::OnShowSlicing);
    connect(m_ui->slicingCriterionEdit, &QLineEdit::editingFinished, this, &CDlgPgMultiSlice::OnCriterionKillFocus);
    connect(m_ui->nMaxEdit, &QLineEdit::editingFinished, this, &CDlgPgMultiSlice::OnCriterionKillFocus);
    ShowDeclaredFields();
}

void CDlgPgMultiSlice::OnSetActive()
{
    m_values.sequenceFile = Layer().m_pathSequenceFile;
    m_values.multilayerFile = Layer().m_pathMultiSliceFile;
    ShowDeclaredFields();
    // With no multilayer file named, nothing is loaded and the chart and buttons are left as they
    // are.
    if (!m_values.multilayerFile.isEmpty())
        LoadMultilayerFile();
}

void CDlgPgMultiSlice::OnKillActive()
{
    // The criterion and NMax are the page's own; only the file names go into the layer.
    StoreDeclaredFields();
    Layer().m_pathSequenceFile = m_values.sequenceFile;
    Layer().m_pathMultiSliceFile = m_values.multilayerFile;
}

QString CDlgPgMultiSlice::StackFolder() const
{
    // The board's stack folder when a board is attached, otherwise the context's own stack folder.
    return Context().board ? Context().board->folders.stack : Context().stackFolder;
}

// Both pickers start in the folder last used for stacks (else StackFolder()) and do not
// remember theirs; a chosen name must fit the layer block's line.
board::FilePick CDlgPgMultiSlice::Pick(const QString& caption, const QString& filter,
                                       const QString& current)
{
    return board::FilePick(this, caption, filter, current, QStringLiteral("Stack"), StackFolder())
        .Accept(board::AcceptControlFilePath);
}

void CDlgPgMultiSlice::OnBrowseMultilayerFile()
{
    const QString path = board::PickFile(Pick(QStringLiteral("Multi Layer File Selection"),
                                              QStringLiteral("MultiLayer Files (*.tmf)"),
                                              m_values.multilayerFile));
    if (!path.isEmpty()) {
        m_values.multilayerFile = path;
        ShowDeclaredFields();
    }
    // Reached also when the pick was cancelled, so the current multilayer file is reread and its
    // profiles redrawn.
    LoadMultilayerFile();
}

void CDlgPgMultiSlice::OnBrowseSequenceFile()
{
    // The file need not exist.
    const QString path = board::PickFile(Pick(QStringLiteral("Slicing-File Selection"),
                                              QStringLiteral("Slicing files (*.seq)"),
                                              m_values.sequenceFile)
                                             .MayBeNew(QStringLiteral("seq")));
    if (path.isEmpty())
        return;
    // Refused before the name is taken, so m_values keeps the previous sequence file.
    if (SameFile(path, m_values.multilayerFile)) {
        // The slicer would overwrite the profiles it reads.
        model::ShowError(QStringLiteral("The sequence file cannot be the multilayer file:\n"), path);
        return;
    }
    m_values.sequenceFile = path;
    ShowDeclaredFields();
}

void CDlgPgMultiSlice::OnNotepadMultilayer()
{
    if (EditExisting(m_values.multilayerFile))
        LoadMultilayerFile();
}

void CDlgPgMultiSlice::OnNotepadSequence()
{
    EditExisting(m_values.sequenceFile);
}

void CDlgPgMultiSlice::OnCriterionKillFocus()
{
    // A value that does not convert was refused as the field was left and keeps the old one.
    StoreDeclaredFields();
    // Reloading redraws the profiles over any slicing on the chart, so Show is disabled until
    // slicing is run again with the new criterion or NMax.
    LoadMultilayerFile();
    m_ui->showSlicingButton->setEnabled(false);
    m_ui->runSlicingButton->setEnabled(true);
}

void CDlgPgMultiSlice::LoadMultilayerFile()
{
    MultilayerData data;
    // A file that fails to read leaves the chart and the buttons unchanged.
    if (!CMultilayerFile::Read(m_values.multilayerFile, data))
        return;
    // The chart receives only pointers into m_curves, so the curves must stay in the member for as
    // long as they are drawn.
    m_curves = MakeProfileCurves(data);
    CDgmCtrl* chart = m_ui->profilesSlicesChart;
    CDiagramData d;
    chart->GetData(&d);
    d.dwFlags = DGF_VALID | DGF_XY_PAIRS | DGF_Y_FROM_DATA | DGF_X_GRID | DGF_Y_GRID | DGF_ALL_X;
    d.flXmin = 0.0f;
    d.flXmax = m_flPeriod;
    d.bFooter = 0;
    d.nItems = unsigned(m_curves.counts.size());
    d.pnPoints = m_curves.counts.data();
    d.pData = m_curves.xy.data();
    d.pColors = m_curves.colors.data();
    d.pszTitle = QStringLiteral("Layer (z versus x)");
    chart->SetData(&d, this);
    chart->update();

    m_ui->showSlicingButton->setEnabled(false);
    m_ui->slicingCriterionEdit->setEnabled(true);
    m_ui->nMaxEdit->setEnabled(true);
    m_ui->editMultilayerFileButton->setEnabled(true);
    // Run stays disabled while the multilayer file's n&k data is missing.
    m_ui->runSlicingButton->setEnabled(!data.nkMissing);
}

bool CDlgPgMultiSlice::OnRunSlicing()
{
    // Checked first so nothing is stored when a field's text does not convert.
    if (!CheckDeclaredFields())
        return false;
    StoreDeclaredFields();
    if (m_values.sequenceFile.isEmpty()) {
        model::ShowError(QStringLiteral("Please choose the sequence file that receives the slices."));
        return false;
    }
    if (SameFile(m_values.sequenceFile, m_values.multilayerFile)) {
        model::ShowError(QStringLiteral("The sequence file cannot be the multilayer file:\n"),
                         m_values.sequenceFile);
        return false;
    }
    // The missing n&k file was told when the profiles were loaded.
    MultilayerData data;
    // The file is read again rather than reusing the loaded profiles, so the slicer gets the file
    // as it stands on disk.
    if (!CMultilayerFile::Read(m_values.multilayerFile, data, false))
        return false;
    // A non-negative index names a profile whose value at the pitch differs from its value at
    // zero; the slicer is not run then.
    if (CMultilayerFile::FirstOpenProfile(data) >= 0) {
        platform::ShowPlatformMessageBox(this, QStringLiteral("y(pitch) has to be equal to y(0)"),
                                         QStringLiteral("Profile Error"),
                                         platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    ProfileSet profiles;
    std::vector<CRefractionData> media;
    // A failed conversion returns false here without a message of its own.
    if (!CMultilayerFile::SlicerInput(data, m_flPeriod, profiles, media))
        return false;
    const SlicingResult result =
        SliceProfiles(int(data.profiles.size()), profiles.counts, profiles.x, profiles.z,
                      m_values.nMax, m_values.criterion, m_values.sequenceFile, media);
    // Only slices that were written can be shown.
    m_ui->editSequenceFileSlicesButton->setEnabled(result.ok || QFileInfo(m_values.sequenceFile).isFile());
    // Show is enabled only after a successful run; a failed run disables it.
    m_ui->showSlicingButton->setEnabled(result.ok);
    return result.ok;
}

void CDlgPgMultiSlice::OnShowSlicing()
{
    // Without a readable colour table nothing changes, including m_bShown.
    if (!ColorTableReadable(PageColorTable(Context())))
        return;
    // The button alternates. The first press draws the slices. The second press only clears the
    // flag, keeps Show enabled and disables Run; it does not redraw the chart.
    if (!m_bShown) {
        m_bShown = true;
        ShowSlicing();
        return;
    }
    m_bShown = false;
    m_ui->showSlicingButton->setEnabled(true);
    m_ui->runSlicingButton->setEnabled(false);
}

void CDlgPgMultiSlice::ShowSlicing()
{
    // What reads is drawn, also when a later line fails (that has been reported).
    ReadSliceRectangles(m_values.sequenceFile, m_flPeriod, PageColorTable(Context()), m_slices);
    CDgmCtrl* chart = m_ui->profilesSlicesChart;
    CDiagramData d;
    chart->GetData(&d);
    d.dwFlags = DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES;
    d.flXmin = 0.0f;
    d.flXmax = m_flPeriod;
    d.flYmin = 0.0f;
    // The y range runs from zero up to the top of the sliced stack as read from the file.
    d.flYmax = m_slices.top;
    d.bFooter = 0;
    d.bTickLabels = 1;
    d.nItems = unsigned(m_slices.colors.size());
    // No point counts are passed in rectangle mode; the item count comes from the colours.
    d.pnPoints = nullptr;
    d.pData = m_slices.rects.data();
    d.pColors = m_slices.colors.data();
    d.pszTitle = QStringLiteral("Slicing (z versus x)");
    chart->SetData(&d, this);
    chart->update();
}

}  // namespace stack
