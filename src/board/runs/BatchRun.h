#pragma once
// Batch runs: a batch file lists jobs, one a line; each job file names its own input, stack
// and output-control files, and the line gives the job's loop. The runner prepares the
// board's members for each job, writes the batch's "talven.ctr" and hands the job to the
// loop runner through a host (the board, or a test without a window).

#include <QString>
#include <QStringList>
#include <optional>

#include "board/settings/BoardParams.h"
#include "platform/FileHold.h"

namespace platform {
enum class FileKind;
}
struct OutCtrForRun;

namespace board {

// One line of a batch file: job file, mode, loop mode, start, end, step.
struct BatchLine {
    QString jobFile;  // as written, relative to the installation folder
    int mode = 0;     // 0 serial, 1 parallel loop
    int loopMode = 0; // negative: the loop of its absolute value, 2D with the symmetric solver
    double start = 0.0;
    double end = 0.0;
    double step = 0.0;
};

// Parses the six blank-separated fields; false when a field is missing or not a number.
bool ParseBatchLine(const QString& line, BatchLine* job);

// The lines of a batch file that hold a job (blank lines are skipped). False when the file
// cannot be read; then kind says whether it was missing or no regular file.
bool ReadBatchFile(const QString& path, QStringList* lines,
                   platform::FileKind* kind = nullptr);

// A file named by a job: the path itself when it can be read, else the same name (after its
// last "/" or "\") in the given folder of the installation ("Input", "Stacks", "Output").
QString FindJobFile(const QString& path, const QString& installDir, const QString& folder);

// What a job file gives: the three paths (empty when the line is missing) and the optional
// value of its fourth line.
struct JobFile {
    QString input;
    QString stack;
    QString outCtr;
    std::optional<float> extra;
};
JobFile ReadJobFile(const QString& path);

// The batch's "talven.ctr": the three paths unquoted, then the extra value when there is
// one; "\r\n" between lines and none after the last. False when it could not be written.
// Each path is written as the bytes of the file the board opens by it, so that the solver
// opens the file the board found and checked, however the job file spelled the name.
bool WriteBatchCtr(const QString& ctrPath, const QString& input, const QString& stack,
                   const QString& outCtr, std::optional<float> extra);

// The three lines of the output header of job number k (from 1).
QString OutputHeader(int k, const BatchLine& job, const QString& stackPath);
// Appends the header to the job's result file, named by the bytes line 3 of the job's
// output-control file holds now, which the solver takes as they stand: header and rows share
// one file also where the name was written in a Windows code page, or rewritten in UTF-8 (by
// the output editor's OK) since this run read it. A file that names no result file (its
// reading has said so) gets no header. False when the header could not be written.
bool AppendOutputHeader(int k, const BatchLine& job, const QString& stackPath,
                        const QString& outCtrFile);

// The solver a job runs, by the kind of its stack file.
struct BatchSolver {
    bool valid = false;        // a stack kind the chosen method runs
    bool namesMethod = false;  // the kind's first two characters choose a method ("1D", "1C", "2D")
    QString program;  // "TALVEN_1d.exe" and its kin
    model::Method method = model::Method::Classic1D;
    bool sym = false; // the symmetric 2D solver: azimuth 90
};
// stackKind: line 0 of the stack file; azimuth: line 3 of the input file; loopMode as written
// in the batch line.
BatchSolver ChooseBatchSolver(const QString& stackKind, double azimuth, int loopMode);

// What the runner needs of the board.
class BatchHost {
public:
    virtual ~BatchHost() = default;
    // Progress bar at 0 and shown, its text shown, "Start" hidden, the file name enabled.
    virtual void BatchStarting() = 0;
    // Job k of n begins: "Sym" disabled and hidden, the "Batch" caption "k of n".
    virtual void JobStarting(int k, int n) = 0;
    // "Sym" shown for a 2D job, enabled for the symmetric solver.
    virtual void ShowSym(bool enable) = 0;
    // The controls show the members; the file name shows the job's stack file.
    virtual void ShowJob(const QString& stackPath) = 0;
    // The handler of the loop-mode radio of the job's loop.
    virtual void SelectLoopMode(LoopMode mode) = 0;
    // One calculation through the loop runner, iout being line 1 of the output-control file.
    virtual void RunLoop(int iout) = 0;
    // The batch is over: progress bar hidden, the board as before the batch.
    virtual void BatchEnded() = 0;
};

class BatchRunner {
public:
    // installDir: where job files are found and the solvers lie; ctrPath: the batch's
    // "talven.ctr" (in the folder in which the solvers run).
    BatchRunner(CBoardParams& params, BatchHost& host, const QString& installDir,
                const QString& ctrPath);

    // Runs the jobs of the batch file one after the other, until the end of the file, a
    // stop request or an error that ends the batch; the host is always told the end.
    void Run(const QString& batchFile, bool outputHeader);

private:
    // Files, members and controls of job k; false when an error ends the batch. The files
    // are closed again before the job runs.
    bool PrepareJob(int k, const BatchLine& job, bool outputHeader, int* iout);
    // The job file read and the three files it names found; false after the one message.
    bool TakeJobFiles(const QString& jobPath, JobFile* files);
    // The solver, method and "Sym" of the job (the symmetric solver's azimuth written into the
    // input file).
    void TakeJobSolver(const BatchSolver& solver);
    // The job's result file, single values, loop range and parallel switch.
    void TakeJobValues(const BatchLine& job, const OutCtrForRun& out);
    void SetLoopRange(const BatchLine& job, LoopMode loopMode);

    CBoardParams& m_p;
    BatchHost& m_host;
    QString m_installDir;
    QString m_ctrPath;
    // The job's stack file while a wildcard job runs: its loop writes the values into it.
    platform::FileHold m_stackHold;
};

}  // namespace board
