#pragma once
// A board window on a temporary installation, with its messages recorded, and the few
// looks at its controls that the board tests share.

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

#include "support/TempInstall.h"
#include "board/window/RCWADlg.h"
#include "support/MessageRecorder.h"

namespace support {

class BoardWindowTest : public ::testing::Test {
protected:
    void TearDown() override { board.reset(); }

    // Opens the board on an installation with an input folder and an output-control file;
    // what the start-up said is forgotten.
    void OpenBoard(bool show = true)
    {
        QDir().mkpath(install.path(QStringLiteral("Input")));
        install.WriteOutputControl();
        board = std::make_unique<CRCWADlg>();
        if (show)
            board->show();
        recorder.clear();
    }

    // The board's controls by object name ("startButton").
    bool Visible(const char* name) { return board->Control(name)->isVisibleTo(board.get()); }
    bool Enabled(const char* name) { return board->Control(name)->isEnabled(); }
    QAbstractButton* Button(const char* name)
    {
        return qobject_cast<QAbstractButton*>(board->Control(name));
    }
    QLineEdit* Edit(const char* name) { return qobject_cast<QLineEdit*>(board->Control(name)); }
    void Click(const char* name) { Button(name)->click(); }
    // The caption of a group, label, text field or button.
    QString Text(const char* name)
    {
        QWidget* w = board->Control(name);
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return g->title();
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        return Button(name)->text();
    }

    TempInstall install;
    support::MessageRecorder recorder;
    std::unique_ptr<CRCWADlg> board;
};

}  // namespace support
