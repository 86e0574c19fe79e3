/*
 * Fills the About box's form with the application's version string and, given a parent, the
 * parent's window icon at 32 by 32.
 */
#include "board/window/AboutDlg.h"

#include "board/window/RCWAApp.h"
#include "ui_AboutDlg.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::AboutDlg>())
{
    ui->setupUi(this);
    ui->versionLabel->setText(QStringLiteral("Version ") + theApp.m_strFileVersion);
    if (parent)
        ui->lblIcon->setPixmap(parent->windowIcon().pixmap(32, 32));
}

CAboutDlg::~CAboutDlg() = default;
