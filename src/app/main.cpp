#include <QApplication>

#include "board/window/BoardViewHooks.h"
#include "board/window/RCWAApp.h"
#include "platform/ModalGuard.h"
#include "stack/editor/DlgGitterParam.h"
#include "views/DiffractionOverlay.h"
#include "views/DlgShowFeld.h"
#include "views/ResultGraphLauncher.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVEN"));
    QApplication::setOrganizationName(QStringLiteral("TALVEN"));
    // Nothing beneath a modal box or dialog answers a button pressed past modality.
    platform::InstallModalGuard();
    // The board cannot reach the views it opens; the program hands it the way there.
    board::SetResultGraphHook([](const board::BoardContext& c) { OpenResultGraph(c); });
    // Charts of items draw the diffraction-angle arrows while the board asks for them.
    // The board exists only while the program runs: the overlay asks for it at every paint.
    InstallDiffractionOverlay(BoardOverlaySource([]() -> std::optional<board::BoardContext> {
        if (!theApp.m_pMainWnd)
            return std::nullopt;
        return board::MakeBoardContext(*theApp.m_pMainWnd);
    }));
    board::SetNearFieldHook([](const board::BoardContext& c) { OpenNearField(c); });
    board::SetStackEditorHook(&stack::RunStackEditor);
    // The board is the whole program: it runs as a modal dialog and the program ends with it.
    return theApp.InitInstance();
}
