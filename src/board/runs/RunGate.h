#pragma once
// The checks every run passes before anything of it is written: Start, each job of a batch
// and "Extract Results" call the same gate, so that no path hands a solver (or the
// extraction) a file another path refuses. The gate first refuses a stack another board's
// calculation holds and gives back what a killed run left in the run's files, then reads each
// file once: the stack (its kind against the method, its
// byte-order mark, the names it holds in a code page, the files it names), the output-control
// file (its mark, the lines the run takes, the result and project names), the input file
// (its mark) and, for a flexi loop, the loop file's rows. A refusal is one message that names
// the file, the line and what to do; nothing has been written when it is shown.

#include <QString>

#include "board/output/OutputControl.h"
#include "board/runs/BatchRun.h"
#include "board/settings/BoardParams.h"

namespace platform {
class FileHold;
}

namespace board {

// What is wrong with a path given as a result file: the solver puts its extensions behind it,
// so it must name a file in a folder that exists. A relative path counts from base (the
// program's current folder when empty).
enum class ResultPathFault { None, NoName, Folder, MissingFolder };
ResultPathFault FaultOfResultPath(const QString& path, const QString& base = QString());
// "It names no file.", "It is a folder, not a file.", "Its folder does not exist."
QString ResultPathFaultText(ResultPathFault fault);

class RunGate {
public:
    // Start with the board's values: a stack run, or "Extract Results" in project mode.
    // holdForRun: the run changes the stack in place and holds it from here on.
    static RunGate ForStart(const CBoardParams& p, platform::FileHold* holdForRun = nullptr);
    // A batch job: the board's values as the job has set its three files. loopMode as the
    // job's line writes it; stackAsNamed the stack's name as the job file gives it; job the
    // line that ends each message ("Job 2: /inst/job2.txt").
    static RunGate ForBatchJob(const CBoardParams& p, int loopMode, const QString& stackAsNamed,
                               const QString& job, platform::FileHold* holdForRun = nullptr);

    // Gives back leftovers of a killed run and checks; false after the one message.
    bool Pass();

    // What the run goes on with, once it passed.
    const OutCtrForRun& OutCtr() const { return m_out; }
    // A batch job's solver, chosen by the stack's kind and the input file's azimuth.
    const BatchSolver& Solver() const { return m_solver; }

private:
    enum class Path { Start, BatchJob, Extraction };
    RunGate(const CBoardParams& p, Path path, platform::FileHold* hold)
        : m_p(p), m_path(path), m_hold(hold)
    {
    }

    bool GiveBackLeftovers();
    QString Refusal();
    QString StackRefusal();
    QString StackKindRefusal(const QString& kind);
    QString OutCtrLinesRefusal();
    QString ResultLineRefusal() const;
    QString ProjectNameRefusal();
    QString InputRefusal();
    QString LoopFileRefusal();

    const CBoardParams& m_p;
    Path m_path;
    platform::FileHold* m_hold;
    int m_batchLoopMode = 0;
    QString m_stackAsNamed;
    QString m_job;
    QByteArray m_stackText;  // the stack as read, mark and Ctrl-Z cut
    bool m_stackMark = false;
    bool m_said = false;     // a reader has shown the refusal itself
    bool m_warning = false;  // a loop-file row: shown as the loop file's other warnings
    OutCtrForRun m_out;
    BatchSolver m_solver;
};

}  // namespace board
