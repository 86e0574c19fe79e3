#include "stack/refrindex/RefrIndexEditor.h"

#include <QDir>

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

bool EditRefractiveIndex(QWidget* owner, const board::BoardContext&, CRefractionData& medium,
                         const QString& caption)
{
    // Until the board's context carries them: the installation folder is the current folder
    // of the program, the colour table its default there.
    RefrIndexSetup setup;
    setup.installDir = QDir::currentPath();
    setup.nkDataDir = setup.installDir + QStringLiteral("/NKData");
    setup.colorTable = QStringLiteral("ColorTab.txt");
    return RunRefrIndexEditor(owner, setup, medium, caption);
}

}  // namespace stack
