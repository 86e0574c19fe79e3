#pragma once
// What the solver programs are given and give back: the program of each method, the
// argument text of each loop mode, and the names of the parts a parallel run leaves.

#include <QString>

#include "model/Method.h"

namespace board {

// The exit code with which a solver reports success; every other code is an error.
constexpr int kSolverSuccess = 1;

// Loop codes on the solver's command line (0 to 4 are the numbers of the board's loop modes).
enum LoopCode {
    kLoopWavelength = 0,
    kLoopTruncation = 1,
    kLoopAngle = 2,
    kLoopWildcard = 3,
    kLoopAzimuth = 4,
    kLoopTruncationX = 5,  // 2D truncation loop over the x orders only
    kLoopTruncationY = 6,  // 2D truncation loop over the y orders only
};

// Who starts a solver: the board and a batch name the same programs differently.
enum class SolverStarter { Board, Batch };

// The solver program of a method (sym: the symmetric 2D solver), as its starter names it:
// the board "TALVEN_1D.exe", "TALVEN_1C.exe", "TALVEN_1DC.exe", "TALVEN_2D.exe" and
// "TALVEN_2DSX.exe", a batch "TALVEN_1d.exe", "TALVEN_1c.exe", "TALVEN_co.exe",
// "TALVEN_2d.exe" and "TALVEN_2ds.exe". Programs are found under these names ignoring case,
// without or with ".exe".
QString SolverProgram(model::Method method, bool sym,
                      SolverStarter starter = SolverStarter::Board);

// The method as its radio on the board names it ("1D Classic", "1D C-Method", "1D Conical",
// "2D").
QString MethodName(model::Method method);

// Whether the method's solver reads a stack file of this kind (its first line): "1D_Stack"
// for "1D Classic" and "1D Conical", "1C_Stack" for "1D C-Method", "2D_Stack_n" and the older
// "2D_Stack" for "2D". Sequence and clipboard files, and a 2D stack left in its Lalanne form,
// fit no method.
bool StackKindFitsMethod(const QString& kind, model::Method method);

// The refusal of a stack file whose kind does not fit the method: the file, its kind, the
// method and the kinds the method runs.
QString StackKindMismatchText(const QString& stackFile, const QString& kind,
                              model::Method method);

// "%f %d %d": a floating loop value, the loop code, the step index.
QString FloatArguments(double value, int code, int index);
// "%d %d %d": an integer loop value (truncation, integer wildcard), the code, the index.
QString IntArguments(int value, int code, int index);
// "%f %d %d %d %d" of a wavelength loop with "dyn": value, 0, index, truncation, 1.
QString DynArguments(double value, int index, int truncation);

// The code of a truncation loop: 5 for x orders only, 6 for y orders only (2D), else 1.
int TruncationCode(model::Method method, bool orderX, bool orderY);

// Parts of a parallel run: the result file's full path followed by the step number and
// ".txt"; "energy_error" + number + ".txt" in the installation folder.
QString ResultPartName(const QString& resultFile, int step);
QString EnergyErrorPartName(const QString& installDir, int step);

}  // namespace board
