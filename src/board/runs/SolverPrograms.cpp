/*
 * Maps a method to its solver program and to the stack kinds it accepts, and builds the
 * command-line texts and part-file names that runs use. SolverRow picks a row of kSolverNames for
 * SolverProgram. KindsOfMethod backs both StackKindFitsMethod and the refusal text, so any kind
 * one of them accepts is the kind the other lists.
 */
#include "board/runs/SolverPrograms.h"

#include <QStringList>

#include "platform/NumberText.h"

namespace board {

namespace {

// Each row names one solver twice: once as the board starts it and once as a batch starts it.
struct SolverNames {
    const char* board;
    const char* batch;
};

// By method, then the symmetric 2D solver.
constexpr SolverNames kSolverNames[] = {
    {"TALVEN_1D.exe", "TALVEN_1d.exe"},
    {"TALVEN_1C.exe", "TALVEN_1c.exe"},
    {"TALVEN_1DC.exe", "TALVEN_co.exe"},
    {"TALVEN_2D.exe", "TALVEN_2d.exe"},
    {"TALVEN_2DSX.exe", "TALVEN_2ds.exe"},
};

// The row of a method's solver: every method past the 1D ones is 2D.
int SolverRow(model::Method method, bool sym)
{
    switch (method) {
    case model::Method::Classic1D:
        return 0;
    case model::Method::CMethod1D:
        return 1;
    case model::Method::Conical1D:
        return 2;
    default:
        // Every method outside the three 1D ones takes a 2D row, and sym matters only there: TwoD
        // with sym gives row 4, "TALVEN_2DSX.exe" for the board and "TALVEN_2ds.exe" for a batch.
        return sym ? 4 : 3;
    }
}

}  // namespace

QString SolverProgram(model::Method method, bool sym, SolverStarter starter)
{
    const SolverNames& names = kSolverNames[SolverRow(method, sym)];
    return QString::fromLatin1(starter == SolverStarter::Batch ? names.batch : names.board);
}

QString MethodName(model::Method method)
{
    switch (method) {
    case model::Method::Classic1D:
        return QStringLiteral("1D Classic");
    case model::Method::CMethod1D:
        return QStringLiteral("1D C-Method");
    case model::Method::Conical1D:
        return QStringLiteral("1D Conical");
    case model::Method::TwoD:
        return QStringLiteral("2D");
    default:
        // A method without a radio is named "method " followed by its number.
        return QStringLiteral("method %1").arg(model::MethodNumber(method));
    }
}

namespace {

QStringList KindsOfMethod(model::Method method)
{
    switch (method) {
    case model::Method::Classic1D:
    case model::Method::Conical1D:
        return {QStringLiteral("1D_Stack")};
    case model::Method::CMethod1D:
        return {QStringLiteral("1C_Stack")};
    case model::Method::TwoD:
        return {QStringLiteral("2D_Stack_n"), QStringLiteral("2D_Stack")};
    default:
        // Any other method gets no kinds, so StackKindFitsMethod is false for every kind.
        return {};
    }
}

}  // namespace

bool StackKindFitsMethod(const QString& kind, model::Method method)
{
    // The whole first-line text must match exactly, case included.
    return KindsOfMethod(method).contains(kind);
}

QString StackKindMismatchText(const QString& stackFile, const QString& kind,
                              model::Method method)
{
    QStringList kinds = KindsOfMethod(method);
    for (QString& k : kinds)
        k = QLatin1Char('"') + k + QLatin1Char('"');
    const QString what = kind.isEmpty()
                             ? QStringLiteral("names no stack kind in its first line")
                             : QStringLiteral("is a \"") + kind + QStringLiteral("\" file");
    QString text = QStringLiteral("The stack file\n") + stackFile + QStringLiteral("\n") + what +
                   QStringLiteral(", which the method \"") + MethodName(method) +
                   QStringLiteral("\" cannot run");
    // Kind "1C_Stack" with 1D Classic, for example, ends "... the method "1D Classic" cannot run
    // (it runs "1D_Stack" files)."; a method with no kinds drops the parenthesis.
    if (!kinds.isEmpty())
        text += QStringLiteral(" (it runs ") + kinds.join(QStringLiteral(" or ")) +
                QStringLiteral(" files)");
    return text + QLatin1Char('.');
}

QString FloatArguments(double value, int code, int index)
{
    return platform::FormatFixed(value) + QString::asprintf(" %d %d", code, index);
}

QString IntArguments(int value, int code, int index)
{
    return QString::asprintf("%d %d %d", value, code, index);
}

QString DynArguments(double value, int index, int truncation)
{
    // The wavelength code 0 is fixed here, and a constant 1 follows the truncation.
    return platform::FormatFixed(value) +
           QString::asprintf(" %d %d %d %d", int(kLoopWavelength), index, truncation, 1);
}

int TruncationCode(model::Method method, bool orderX, bool orderY)
{
    // Only 2D with exactly one of the two order checks gets 5 or 6. Both checked, neither checked,
    // or any 1D method gives 1.
    if (method == model::Method::TwoD && orderX && !orderY)
        return kLoopTruncationX;
    if (method == model::Method::TwoD && orderY && !orderX)
        return kLoopTruncationY;
    return kLoopTruncation;
}

QString ResultPartName(const QString& resultFile, int step)
{
    // The step number is appended with no separator, so "/w/res" with step 3 gives "/w/res3.txt".
    return resultFile + QString::number(step) + QStringLiteral(".txt");
}

QString EnergyErrorPartName(const QString& installDir, int step)
{
    return installDir + QStringLiteral("/energy_error") + QString::number(step) +
           QStringLiteral(".txt");
}

}  // namespace board
