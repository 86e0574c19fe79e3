#include <QApplication>
#include <csignal>

#include "board/window/BoardEnding.h"
#include "board/window/BoardViewHooks.h"
#include "board/window/RCWAApp.h"
#include "platform/ModalGuard.h"
#include "platform/Termination.h"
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
    // A logout, a service manager or Ctrl+C ends the board as closing it does, so no solver
    // or slicing program is left running and no input copy is left behind.
    platform::CatchTerminationSignals([](int) { board::EndBoardOnSignal(); });
    // The board is the whole program: it runs as a modal dialog and the program ends with it.
    const int status = theApp.InitInstance();
    // Ended by a signal, the program ends of it, so whoever sent it sees it obeyed.
    if (const int signal = platform::TerminationSignal()) {
        platform::ReleaseTerminationSignals();
        std::raise(signal);
    }
    return status;
}
