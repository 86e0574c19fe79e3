#include "stack/refrindex/RefrIndexEditor.h"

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
    RefrIndexSetup setup;
    setup.colorTable = context.Params().m_pathColorTab;
    setup.nkDataDir = context.folders.nkData;
    setup.installDir = context.folders.install;
    return RunRefrIndexEditor(owner, setup, medium, caption);
}

}  // namespace stack
