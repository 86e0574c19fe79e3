#pragma once
// The result graph opened from the control board's "Diagram" button. The board cannot reach
// this layer itself: the program installs OpenResultGraph as the board's way to open it.

#include <QStringList>

#include "board/window/BoardContext.h"
#include "views/ResultCurves.h"

// The board's result list (resultFilesDiagramList) as the result graph reads it, through the
// board's context: a file dropped while reading leaves the board's list, and its count and
// count text follow.
class CBoardResultList : public CResultFileList {
public:
    explicit CBoardResultList(const board::BoardContext& context);
    int GetResultFileCount() const override;
    QString GetResultFile(int index) const override;
    void RemoveResultFile(int index) override;

private:
    const board::BoardContext& m_context;
    QStringList m_files;   // the board's list as it stands
};

// Shows the result graph modally over the board's window; returns the dialog's result.
int OpenResultGraph(const board::BoardContext& context);
