#include "stack/refrindex/RefrIndexEditor.h"

#include <QDir>

#include "board/window/BoardContext.h"
#include "model/RefractionData.h"
#include "stack/refrindex/DlgRefrIndex.h"
#include "stack/refrindex/RefrIndexValues.h"

namespace stack {

bool RunRefrIndexEditor(QWidget* owner, const RefrIndexSetup& setup, CRefractionData& medium,
                        const QString& caption)
{
    CDlgRefrIndex dialog(&medium, owner, caption, setup);
    return dialog.exec() == QDialog::Accepted;
}

bool EditRefractiveIndex(QWidget* owner, const board::BoardContext& context,
                         CRefractionData& medium, const QString& caption)
{
    // A context without a board (a dialog opened on its own) falls back to the board's
    // defaults: the colour table by its bare name, the folders below the current folder,
    // which is the installation folder of a started program.
    RefrIndexSetup setup;
    setup.colorTable = context.params ? context.params->m_pathColorTab
                                      : CBoardParams().m_pathColorTab;
    setup.installDir =
        context.folders.install.isEmpty() ? QDir::currentPath() : context.folders.install;
    setup.nkDataDir = context.folders.nkData.isEmpty()
                          ? QDir(setup.installDir).filePath(QStringLiteral("NKData"))
                          : context.folders.nkData;
    return RunRefrIndexEditor(owner, setup, medium, caption);
}

}  // namespace stack
