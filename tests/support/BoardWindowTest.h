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

    bool Visible(int id) { return board->Control(id)->isVisibleTo(board.get()); }
    bool Enabled(int id) { return board->Control(id)->isEnabled(); }
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(board->Control(id)); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(board->Control(id)); }
    void Click(int id) { Button(id)->click(); }
    // The caption of a group, label, text field or button.
    QString Text(int id)
    {
        QWidget* w = board->Control(id);
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return g->title();
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        return Button(id)->text();
    }

    TempInstall install;
    support::MessageRecorder recorder;
    std::unique_ptr<CRCWADlg> board;
};

}  // namespace support
