#pragma once
// What a calculation run touches on the control board, so the run logic can be driven
// without a window. The board implements it; tests use a recorder.

#include "board/runs/SolverLaunch.h"

namespace board {

class RunUi : public SolverUi {
public:
    // Before the first step: progress bar at 0 and shown, progress text shown, "Start"
    // hidden, "Cancel" enabled, and every other control disabled until the run ends.
    virtual void RunStarting() = 0;
    // End of a run: progress text hidden, "Cancel" enabled only while a batch runs, "Start"
    // shown, the other controls live again.
    virtual void RunEnded(bool batchRunning) = 0;
    // A run given up before its first step: "Start" shown, progress text and bar hidden.
    virtual void RunAborted() = 0;
    virtual void HideProgressBar() = 0;
    // "Cancel" live or not while the run goes on (off for a run it cannot stop).
    virtual void EnableCancel(bool) {}
    // "Delete" and "Notepad" of the result file follow whether it can be read.
    virtual void SetResultFileButtons(bool resultFileReadable) = 0;
    // "Show" of the energy-error file.
    virtual void EnableEnergyErrorShow() = 0;
    // The board's "Cancel" request (m_bStopLoop), read between steps.
    virtual bool StopRequested() = 0;
    virtual void ClearStopRequest() = 0;
};

// A run without a window to show it (benchmarks, fuzzing): every call is ignored and the run
// is never cancelled.
class QuietRunUi : public RunUi {
public:
    void ShowProgress(int) override {}
    void SolverFailed() override {}
    void RunStarting() override {}
    void RunEnded(bool) override {}
    void RunAborted() override {}
    void HideProgressBar() override {}
    void SetResultFileButtons(bool) override {}
    void EnableEnergyErrorShow() override {}
    bool StopRequested() override { return false; }
    void ClearStopRequest() override {}
};

}  // namespace board
