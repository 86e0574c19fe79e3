#include <QApplication>

#include "board/RCWAApp.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVEN"));
    QApplication::setOrganizationName(QStringLiteral("TALVEN"));
    // The board is the whole program: it runs as a modal dialog and the program ends with it.
    return theApp.InitInstance();
}
