#include "board/runs/SolverPrograms.h"

#include "platform/NumberText.h"

namespace board {

QString SolverProgramName(int method, bool sym)
{
    switch (method) {
    case 1:
        return QStringLiteral("TALVEN_1C.exe");
    case 2:
        return QStringLiteral("TALVEN_1DC.exe");
    case 3:
        return sym ? QStringLiteral("TALVEN_2DSX.exe") : QStringLiteral("TALVEN_2D.exe");
    default:
        return QStringLiteral("TALVEN_1D.exe");
    }
}

QString SolverPath(const QString& installDir, int method, bool sym)
{
    return installDir + QLatin1Char('/') + SolverProgramName(method, sym);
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
    return platform::FormatFixed(value) +
           QString::asprintf(" %d %d %d %d", int(kLoopWavelength), index, truncation, 1);
}

int TruncationCode(int method, bool orderX, bool orderY)
{
    if (method == 3 && orderX && !orderY)
        return kLoopTruncationX;
    if (method == 3 && orderY && !orderX)
        return kLoopTruncationY;
    return kLoopTruncation;
}

QString ResultPartName(const QString& resultFile, int step)
{
    return resultFile + QString::number(step) + QStringLiteral(".txt");
}

QString EnergyErrorPartName(const QString& installDir, int step)
{
    return installDir + QStringLiteral("/energy_error") + QString::number(step) +
           QStringLiteral(".txt");
}

}  // namespace board
