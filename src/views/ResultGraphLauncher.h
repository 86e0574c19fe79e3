#pragma once
// The result graph opened from the control board's "Diagram" button. The board cannot reach
// this layer itself: the program installs OpenResultGraph as the board's way to open it.

#include "views/ResultCurves.h"

class CRCWADlg;

// The board's result list (list 1056) as the result graph reads it: a file dropped while
// reading leaves the list, lowers m_nResultFiles and updates the count text 1050.
class CBoardResultList : public CResultFileList {
public:
    explicit CBoardResultList(CRCWADlg& board) : m_board(board) {}
    int GetResultFileCount() const override;
    QString GetResultFile(int index) const override;
    void RemoveResultFile(int index) override;

private:
    CRCWADlg& m_board;
};

// Shows the result graph modally over the board; returns the dialog's result.
int OpenResultGraph(CRCWADlg& board);
