/*
 * Rewrites one quoted line of the main control file, checks that a path can be written into a
 * control file, and recognises project files by their ending.
 */
#include "board/files/ActiveFile.h"

#include <QFileInfo>

#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"

namespace board {

bool ReplaceMainControlLine(const QString& ctrPath, int line, const QString& path)
{
    CTextFile file(ctrPath, CTextFile::modeReadWrite);
    file.WriteTextsAsFileNames();
    QString value = path;
    if (!file.ReplaceValue(line, valString, &value))
        return false;
    // The file is saved only when the replace succeeds; a failed replace returns false before
    // anything is written.
    return file.Save();
}

bool NameableInControlFile(const QString& path)
{
    return !path.contains(QLatin1Char('\'')) && !path.contains(QLatin1Char('\n')) &&
           !path.contains(QLatin1Char('\r'));
}

QString ControlFilePathRefusal(const QString& path)
{
    return QStringLiteral("This path cannot be named in a control file (it holds a quote or a "
                          "line break):\n") +
           path;
}

bool AcceptControlFilePath(const QString& path)
{
    if (NameableInControlFile(path))
        return true;
    // The refusal names the path, so the user sees which choice was rejected.
    model::ShowError(ControlFilePathRefusal(path));
    return false;
}

bool IsProjectFileName(const QString& path)
{
    // No dot is required, so any name ending in these three letters matches, while "a.TPR" does
    // not.
    return path.endsWith(QLatin1String("tpr"), Qt::CaseSensitive);
}

}  // namespace board
