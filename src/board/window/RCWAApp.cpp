#include "board/window/RCWAApp.h"

#include <QDir>
#include <QFileInfo>

#include "board/window/RCWADlg.h"

CRCWAApp theApp;

namespace board {

QString FixInstallDir(const QString& path, const std::function<bool(const QString&)>& exists)
{
    if (exists(path))
        return path;
    QString fixed = path;
    if (fixed.contains(QLatin1String("Programme")))
        fixed.replace(QLatin1String("Programme"), QLatin1String("Program Files"));
    else if (fixed.contains(QLatin1String("Program Files")))
        fixed.replace(QLatin1String("Program Files"), QLatin1String("Programme"));
    return fixed;
}

}  // namespace board

void CRCWAApp::InitFolders()
{
    m_pathInstallDir = board::FixInstallDir(QDir::currentPath(), [](const QString& p) {
        return QFileInfo::exists(p);
    });
    // The root folder already ends in a separator.
    const QString base = m_pathInstallDir.endsWith(QLatin1Char('/'))
                             ? m_pathInstallDir.left(m_pathInstallDir.size() - 1)
                             : m_pathInstallDir;
    m_pathInputDir = base + QStringLiteral("/Input");
    m_pathOutputDir = base + QStringLiteral("/Output");
    m_pathStackDir = base + QStringLiteral("/Stack");
    m_pathResultsDir = base + QStringLiteral("/Results");
    m_pathNKDataDir = base + QStringLiteral("/NKData");
    m_strFileVersion = QStringLiteral(TALVEN_VERSION);
}

int CRCWAApp::InitInstance()
{
    InitFolders();
    CRCWADlg board;
    if (board.StartupFailed())
        return 1;
    m_pMainWnd = &board;
    board.exec();
    m_pMainWnd = nullptr;
    return 0;
}
