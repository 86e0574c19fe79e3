/*
 * Maps a help context to a section fragment of the HTML guide and opens it, through an opener that
 * can be installed or else the platform browser.
 */
#include "board/window/Help.h"

#include <QFileInfo>

#include "board/window/RCWAApp.h"
#include "platform/Programs.h"

namespace board {
namespace {

std::function<void(const QUrl&)>& Opener()
{
    static std::function<void(const QUrl&)> opener;
    return opener;
}

QString Section(unsigned context)
{
    // Unknown contexts, kHelpBoard among them, fall to the control-board section; the three stack
    // editor contexts share one section, as do the three layer contexts.
    switch (context) {
    case kHelpOutputControl: return QStringLiteral("output-control");
    case kHelpResultGraph: return QStringLiteral("result-graph");
    case kHelpRefrIndex: return QStringLiteral("index-editor");
    case kHelpStackEditor1D:
    case kHelpStackEditorCMethod:
    case kHelpStackEditor2D: return QStringLiteral("stack-editor");
    case kHelpLayer1D:
    case kHelpLayerCMethod:
    case kHelpLayer2D: return QStringLiteral("layer-dialog");
    default: return QStringLiteral("control-board");
    }
}

}  // namespace

QUrl HelpUrl(unsigned context, const QString& installDir)
{
    // The installation's guide is preferred; when that file is missing, the build-time docs folder
    // is used without checking that it exists.
    QString guide = installDir + QStringLiteral("/docs/guide.html");
    if (!QFileInfo::exists(guide))
        guide = QStringLiteral(TALVEN_DOCS_DIR "/guide.html");
    QUrl url = QUrl::fromLocalFile(guide);
    url.setFragment(Section(context));
    return url;
}

void OpenHelp(unsigned context)
{
    OpenHelp(context, theApp.m_pathInstallDir);
}

void OpenHelp(unsigned context, const QString& installDir)
{
    const QUrl url = HelpUrl(context, installDir);
    // An empty std::function means no opener has been installed, so the platform browser is used.
    if (Opener())
        Opener()(url);
    else
        platform::OpenInBrowser(url);
}

void SetHelpOpener(std::function<void(const QUrl&)> opener)
{
    Opener() = std::move(opener);
}

}  // namespace board
