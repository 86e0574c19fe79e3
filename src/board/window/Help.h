#pragma once
// The user guide (docs/guide.html) opened in the desktop browser at the section that belongs
// to a window.

#include <QString>
#include <QUrl>
#include <functional>

namespace board {

// Help contexts of the windows that offer help.
constexpr unsigned kHelpBoard = 0x20066;
constexpr unsigned kHelpOutputControl = 0x2008E;
constexpr unsigned kHelpResultGraph = 0x200A6;
constexpr unsigned kHelpRefrIndex = 0x20091;
// The stack editor in 1D, C-method and 2D stacks, and the layer dialog likewise.
constexpr unsigned kHelpStackEditor1D = 0x2008F;
constexpr unsigned kHelpStackEditorCMethod = 0x200B4;
constexpr unsigned kHelpStackEditor2D = 0x200A2;
constexpr unsigned kHelpLayer1D = 0x20093;
constexpr unsigned kHelpLayerCMethod = 0x200C0;
constexpr unsigned kHelpLayer2D = 0x200A0;

// The guide's address for a context: the guide of the installation folder when there is
// one, else the guide shipped with the sources; the section as the fragment.
QUrl HelpUrl(unsigned context, const QString& installDir);

// Opens the guide (through the installed opener; tests replace it).
void OpenHelp(unsigned context);
// The same for a window that is given the installation folder.
void OpenHelp(unsigned context, const QString& installDir);
void SetHelpOpener(std::function<void(const QUrl&)> opener);

}  // namespace board
