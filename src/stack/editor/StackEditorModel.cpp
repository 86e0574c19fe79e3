#include "stack/editor/StackEditorModel.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "board/files/ActiveFile.h"
#include "board/settings/PickerFolders.h"
#include "board/window/Help.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"

namespace stack {

namespace {

constexpr float kMaxPeriod = 1000000.0f;
constexpr int kProjectHeadLines = 16;
const QString kFolderKey = QStringLiteral("Stack");

void Error(const QString& text, const QString& append = QString())
{
    model::ShowError(text, append);
}

// A save picker for stack or sequence files; the chosen folder is remembered. Empty when the
// user cancelled or chose a path no control file can name.
QString PickSaveName(QWidget* owner, const QString& caption, const QString& filter,
                     const QString& suffix, const QString& proposed, const QString& defaultFolder)
{
    return board::PickFile(board::FilePick(owner, caption, filter, proposed, kFolderKey,
                                           defaultFolder)
                               .SaveAs(suffix)
                               .Remember()
                               .Accept(board::AcceptControlFilePath));
}

QString SamePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

const QString kChangedOnDisk = QStringLiteral(
    "\nThis file has been changed on disk since the stack editor read it (by another program "
    "or board). Writing now replaces that change.");

}  // namespace

CStackEditorModel::CStackEditorModel(model::Method method, const QString& fileName)
    : m_method(method), m_bSequenceMode(CStackFile::IsSequenceName(fileName)),
      m_bProjectFile(board::IsProjectFileName(fileName)), m_strFileName(fileName),
      m_list(method)
{
    if (m_bSequenceMode) {
        // A sequence holds relative geometry: its layers see periods of 1.
        m_flPeriodX = 1.0f;
        m_flPeriodY = 1.0f;
    }
    if (!TwoD())
        m_flPeriodY = -1.0f;
}

int CStackEditorModel::StackStartLine() const
{
    if (!m_bProjectFile)
        return 0;
    // A project file holds its method, input and loop lines before the stack's header.
    CTextFile file(m_strFileName, CTextFile::modeRead);
    const QString kind = Files().ExpectedHeader();
    QString text;
    for (int line = 0; line < std::min(file.GetLineCount(), kProjectHeadLines); ++line)
        if (file.ReadValue(line, valString, &text) && text.startsWith(kind))
            return line;
    return 0;
}

bool CStackEditorModel::Open()
{
    m_bLoadFailed = false;
    if (m_strFileName.isEmpty())
        return true;
    // Noted before the file is read: a change made while it is read counts as one made after.
    NoteDiskState(m_strFileName);
    StackData data;
    data.periodX = m_flPeriodX;
    data.periodY = m_flPeriodY;
    // The layers go to the heap records of the list's rows as they are read, and the editor
    // keeps no more of the comment than its box holds.
    std::vector<std::unique_ptr<CLayerData>> layers;
    const bool ok = Files().Read(m_strFileName, data, StackStartLine(), kMaxComment,
                                 [&layers](CLayerData&& layer) {
                                     layers.push_back(std::make_unique<CLayerData>(std::move(layer)));
                                 });
    // A file that is not there yet (a sequence layer's new name) has nothing to lose: it was
    // reported and starts empty, and OK writes it under its name.
    m_bLoadFailed = !ok && QFileInfo::exists(m_strFileName);
    std::reverse(layers.begin(), layers.end());
    m_list.Load(std::move(layers));
    if (!m_bSequenceMode) {
        m_flPeriodX = data.periodX;
        m_flPeriodY = TwoD() ? data.periodY : -1.0f;
        m_flZeta = TwoD() ? data.zeta : 0.0f;
        m_superstrate = data.superstrate;
        m_substrate = data.substrate;
        m_flSuperstrateThickness = data.superstrateThickness;
        m_flSubstrateThickness = data.substrateThickness;
    }
    // The box holds no more of the comment than its limit. A longer one (a file written by
    // hand) would be cut when the stack is saved: such a file counts as read in part, so OK
    // never writes over it.
    QString whole = data.comment;
    if (whole.endsWith(QLatin1String("\r\n")))
        whole.chop(2);
    if (ok && whole.size() > kMaxComment) {
        model::ShowError(QStringLiteral("The comment of this file is longer than %1 characters; "
                                        "only its first %1 are shown, and OK asks for a new "
                                        "file name:\n")
                             .arg(kMaxComment),
                         m_strFileName);
        m_bLoadFailed = true;
    }
    m_strComment = data.comment.left(kMaxComment);
    return ok && !m_bLoadFailed;
}

StackData CStackEditorModel::Head() const
{
    StackData data;
    data.periodX = m_flPeriodX;
    data.periodY = TwoD() ? m_flPeriodY : -1.0f;
    data.zeta = TwoD() ? m_flZeta : 0.0f;
    data.superstrate = m_superstrate;
    data.superstrateThickness = m_flSuperstrateThickness;
    data.substrate = m_substrate;
    data.substrateThickness = m_flSubstrateThickness;
    data.comment = m_strComment;
    return data;
}

bool CStackEditorModel::Save(const QString& path) const
{
    // The layers are written from the list as they stand, not copied out of it first.
    return Files().Write(path, Head(), m_list.LayerPointers());
}

float CStackEditorModel::ShownPeriod(float period) const
{
    return m_bGratingConstant ? 1000.0f / period : period;
}

bool CStackEditorModel::SetShownPeriod(float shown, float& period) const
{
    const float value = m_bGratingConstant ? 1000.0f / shown : shown;
    if (!ValidPeriod(value))
        return false;
    period = value;
    return true;
}

bool CStackEditorModel::ValidPeriod(float period)
{
    // A period of 0 is an infinite grating constant and divides every relative length.
    return std::isfinite(period) && period > 0.0f && period <= kMaxPeriod;
}

bool CStackEditorModel::Copy(const QString& clipboardPath)
{
    if (m_list.SelectedRows().empty()) {
        Error(QStringLiteral("No Layer selected\n"));
        return false;
    }
    if (!Files().WriteClipboard(clipboardPath, m_list.SelectedLayers()))
        return false;  // the writer has said so
    m_list.ClearSelection();
    return true;
}

bool CStackEditorModel::Cut(const QString& clipboardPath)
{
    const std::vector<int> rows = m_list.SelectedRows();
    if (rows.empty()) {
        Error(QStringLiteral("No Layer selected\n"));
        return false;
    }
    if (!Files().WriteClipboard(clipboardPath, m_list.SelectedLayers()))
        return false;  // nothing is lost: the rows stay where they were
    m_list.DeleteSelected();
    return true;
}

bool CStackEditorModel::Paste(const QString& clipboardPath)
{
    std::vector<CLayerData> layers;
    const bool ok = Files().ReadClipboard(clipboardPath, layers);
    if (!layers.empty())
        m_list.Paste(layers);
    else
        m_list.ClearSelection();
    return ok;
}

bool CStackEditorModel::ClipboardOffersPaste(const QString& clipboardPath) const
{
    return Files().ClipboardOffersPaste(clipboardPath);
}

int CStackEditorModel::PrepareEdit()
{
    const int row = m_list.PrepareEdit();
    if (row < 0)
        Error(QStringLiteral("No Layer selected\n"));
    return row;
}

bool CStackEditorModel::PrepareSequenceSave()
{
    if (!m_list.SequenceSelection().empty())
        return true;
    Error(QStringLiteral("No Layer selected\n"));
    return false;
}

bool CStackEditorModel::SequenceSave(const QString& path)
{
    if (!Files().WriteSequence(path, m_list.SelectedLayers()))
        return false;
    m_list.ClearSelection();
    return true;
}

void CStackEditorModel::NoteDiskState(const QString& path)
{
    m_strDiskPath = SamePath(path);
    m_diskState = platform::FileSnapshot::Take(path);
}

bool CStackEditorModel::ChangedOnDisk(const QString& path) const
{
    return !path.isEmpty() && !m_strDiskPath.isEmpty() && SamePath(path) == m_strDiskPath &&
           !m_diskState.SameAt(path);
}

bool CStackEditorModel::ConfirmAndSave(QWidget* owner, QString& fileName,
                                       const QString& defaultFolder)
{
    // A project keeps its stack to itself, and a file read only in part would lose what was
    // not read: neither is the default target, the user names the file to write.
    QString path = m_bProjectFile || m_bLoadFailed ? QString() : fileName;
    const bool changed = ChangedOnDisk(path);
    // Another board or an editor beside this one saved the file after it was read: the
    // question says so, and No (the default then) asks for another name.
    const auto overwrite = [&](const QString& caption) {
        if (!changed)
            return platform::QuestionBox(owner, path + QStringLiteral("\noverwrite?"), caption) ==
                   platform::IDYES;
        return platform::WarningBox(owner, path + kChangedOnDisk + QStringLiteral("\noverwrite?"),
                                    caption, platform::MB_YESNO | platform::MB_DEFBUTTON2) ==
               platform::IDYES;
    };
    if (!m_bSequenceMode) {
        if (path.isEmpty() || !overwrite(QStringLiteral("Stack file")))
            path = PickSaveName(owner, QStringLiteral("Stack File save as"),
                                QStringLiteral("Talven Stack Files (*.tst);;Text Files (*.txt)"),
                                QStringLiteral("tst"), path, defaultFolder);
    } else if (path.isEmpty() || (changed && !overwrite(QStringLiteral("Sequence file")))) {
        path = PickSaveName(owner, QStringLiteral("Sequence File save as"),
                            QStringLiteral("Sequence Files (*.seq)"), QStringLiteral("seq"), path,
                            defaultFolder);
    }
    if (path.isEmpty() || !Save(path))
        return false;
    NoteDiskState(path);
    fileName = path;
    return true;
}

unsigned StackEditorHelpContext(model::Method method)
{
    if (method == model::Method::TwoD)
        return board::kHelpStackEditor2D;
    if (method == model::Method::CMethod1D)
        return board::kHelpStackEditorCMethod;
    return board::kHelpStackEditor1D;
}

StackCommand StackEditorCommand(int key, Qt::KeyboardModifiers modifiers, bool cMethod)
{
    if (key == Qt::Key_Plus && modifiers.testFlag(Qt::KeypadModifier))
        return StackCommand::AddLayer;
    // Keys of the numeric keypad count as the same keys elsewhere.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Delete: return StackCommand::DeleteLayers;
        case Qt::Key_Insert: return StackCommand::Paste;
        case Qt::Key_Return:
        case Qt::Key_Enter: return StackCommand::Ok;
        default: break;
        }
    }
    if (mods != Qt::ControlModifier)
        return StackCommand::None;
    switch (key) {
    case Qt::Key_A: return StackCommand::AddLayer;
    case Qt::Key_E: return StackCommand::EditLayer;
    case Qt::Key_D: return StackCommand::DeleteLayers;
    case Qt::Key_Up: return StackCommand::MoveUp;
    case Qt::Key_Down: return StackCommand::MoveDown;
    case Qt::Key_C: return StackCommand::Copy;
    case Qt::Key_X: return StackCommand::Cut;
    case Qt::Key_V: return StackCommand::Paste;
    case Qt::Key_S: return cMethod ? StackCommand::None : StackCommand::SaveSequence;
    case Qt::Key_Pause:
    case Qt::Key_Cancel: return StackCommand::Help;
    default: return StackCommand::None;
    }
}

}  // namespace stack
