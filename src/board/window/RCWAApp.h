#pragma once
// The application object: the installation folder (the current directory at start-up), the
// working folders below it, the program's version, and the control board as main window.

#include <QByteArray>
#include <QString>
#include <functional>

class CRCWADlg;

namespace board {

// The installation folder as a start-up finds it: a folder that does not exist gets
// "Programme" swapped for "Program Files" (or the other way round, only when the first
// does not occur), so a path copied between localised systems still works.
QString FixInstallDir(const QString& path, const std::function<bool(const QString&)>& exists);

// Whether a file name's bytes are text in the system's encoding (UTF-8), so that they come
// back unchanged from the name the program holds.
bool NativeNameIsText(const QByteArray& native);
// The current folder, which is the installation folder, must have such a name; false after a
// message when it has not (the program then ends before it writes anything).
bool CheckInstallDirName();

// The hidden file of an installation folder whose lock a running board holds.
QString InstallLockFile(const QString& installDir);

}  // namespace board

class CRCWAApp {
public:
    // Fixes the installation folder, derives the working folders and the version, builds
    // the control board and runs it; returns the program's exit status.
    int InitInstance();

    // The folder part of start-up alone (what the board's constructor relies on).
    void InitFolders();

    QString m_pathInstallDir;
    QString m_pathInputDir;
    QString m_pathOutputDir;
    QString m_pathStackDir;
    QString m_pathResultsDir;
    QString m_pathNKDataDir;
    QString m_strFileVersion;
    CRCWADlg* m_pMainWnd = nullptr;
};

extern CRCWAApp theApp;
