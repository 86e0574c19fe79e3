#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog board;
    board.setWindowTitle(QStringLiteral("TALVEN Central Control Board"));
    board.exec();
    return 0;
}
