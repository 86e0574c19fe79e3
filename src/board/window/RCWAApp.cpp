#include "board/window/RCWAApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "model/MessageBox.h"
#include "board/files/ActiveFile.h"
#include "board/window/RCWADlg.h"
#include "platform/FolderLock.h"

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

bool NativeNameIsText(const QByteArray& native)
{
    return QFile::encodeName(QFile::decodeName(native)) == native;
}

bool CheckInstallDirName()
{
    // The folder's own bytes: a name that is no text in the system's encoding would come back
    // as another name, and the program would make and fill a new folder beside the real one.
    QByteArray native(PATH_MAX + 1, '\0');
    if (!::getcwd(native.data(), size_t(native.size())))
        return true;  // no name to judge; the folders' own checks follow
    native.truncate(qsizetype(std::strlen(native.constData())));
    if (NativeNameIsText(native))
        return true;
    model::ShowError(QStringLiteral("The name of the installation folder is not valid UTF-8: ") +
                     QFile::decodeName(native) +
                     QStringLiteral(", Choose another installation folder"));
    return false;
}

QString InstallLockFile(const QString& installDir)
{
    const QString base = installDir.endsWith(QLatin1Char('/')) ? installDir.chopped(1) : installDir;
    return base + QStringLiteral("/.talven-board.lock");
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

namespace {

// A start-up that cannot go on says why on the terminal it was started from and in a box, and
// the program ends before it writes anything.
int RefuseStart(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    model::ShowError(text);
    return 1;
}

}  // namespace

int CRCWAApp::InitInstance()
{
    if (!board::CheckInstallDirName())
        return 1;
    InitFolders();
    // Every control file names its files below the installation folder in single quotes: a
    // folder whose path breaks that line syntax gives the solvers nothing they can read.
    if (!board::NameableInControlFile(m_pathInstallDir))
        return RefuseStart(
            QStringLiteral("The path of the installation folder holds a quote or a line break, "
                           "which a control file cannot name:\n") +
            m_pathInstallDir + QStringLiteral("\nChoose another installation folder."));
    // One board per installation folder: two would rewrite each other's control files and
    // interleave their results, so a second one ends before it writes anything. The lock goes
    // with the process, also when the first board was killed. A board that cannot take the
    // lock at all could not tell a second board from none: it does not start either.
    const platform::FolderLock lock(board::InstallLockFile(m_pathInstallDir));
    if (lock.state() == platform::FolderLock::State::HeldElsewhere)
        return RefuseStart(
            QStringLiteral("A Talven board already works in this installation folder:\n") +
            m_pathInstallDir +
            QStringLiteral("\nUse that board, or choose another installation folder."));
    if (lock.state() != platform::FolderLock::State::Held)
        return RefuseStart(
            QStringLiteral("Talven cannot lock its installation folder with the file:\n") +
            board::InstallLockFile(m_pathInstallDir) + QLatin1Char('\n') + lock.problem() +
            QStringLiteral(".\nRemove that file, or choose another installation folder."));
    CRCWADlg board;
    if (board.StartupFailed())
        return 1;
    m_pMainWnd = &board;
    board.exec();
    m_pMainWnd = nullptr;
    return 0;
}
