/*
 * RecordingRunUi counts and logs the run callbacks so that a test can check what the board did,
 * and it answers stop requests from its stop flag. RunFixture points CBoardParams at files in a
 * StandinInstall folder, sets wavelength loop ranges and silent mode, and writes the input,
 * output-control, stack and ctr files. After a test changes p, WriteCtr or WriteInput brings the
 * files back in line with the members. The files live in the install's temporary folder, so each
 * fixture has its own copies.
 */
#pragma once
// A prepared installation for calculation runs: the stand-in solver under every name, the
// input file, an output-control file, a stack file, "talven.ctr", and board parameters
// that point at them. The board's controls are replaced by a recorder.

#include <QDir>
#include <QTextStream>
#include <functional>

#include "support/StandinInstall.h"
#include "support/InstallFiles.h"
#include "board/settings/BoardParams.h"
#include "board/window/RunUi.h"

namespace support {

struct RecordingRunUi : board::RunUi {
    QList<int> progress;
    int failures = 0;
    int starting = 0;
    int ended = 0;
    int aborted = 0;
    int progressBarHidden = 0;
    int energyShow = 0;
    int resultButtons = -1;  // -1 untouched, 0 disabled, 1 enabled
    bool stop = false;
    std::function<void()> onProgress;  // runs at every progress change (during a step)

    // The percent is appended before onProgress runs, so the callback already sees it as the last
    // entry of progress.
    void ShowProgress(int percent) override
    {
        progress.append(percent);
        if (onProgress)
            onProgress();
    }
    void SolverFailed() override { ++failures; }
    void RunStarting() override { ++starting; }
    void RunEnded(bool) override { ++ended; }
    void RunAborted() override { ++aborted; }
    void HideProgressBar() override { ++progressBarHidden; }
    QList<bool> cancelEnabled;  // each change of "Cancel" during the run
    void EnableCancel(bool enable) override { cancelEnabled.append(enable); }
    void SetResultFileButtons(bool readable) override { resultButtons = readable ? 1 : 0; }
    void EnableEnergyErrorShow() override { ++energyShow; }
    // The stop flag stays set until the board calls ClearStopRequest, so every poll in between
    // sees the same request.
    bool StopRequested() override { return stop; }
    void ClearStopRequest() override { stop = false; }
};

// Seventeen lines; iout and the project name as given.
inline QByteArray OutCtrBytes(const QString& resultFile, int iout, const QString& project = {},
                              int ieff = 0, int minX = -1, int maxX = 1)
{
    // Each value is padded to 20 columns before its comment: for example, an iout of -4 becomes
    // "-4" followed by 18 spaces, then " // iout".
    QByteArray b;
    QTextStream s(&b);
    s << ".t.                  // lfout: file output\n";
    s << QString::number(iout).leftJustified(20) << " // iout\n";
    s << ".f.                  // l_info\n";
    s << "'" << resultFile << "'   \\* name of the result file *\\\n";
    s << QString::number(ieff).leftJustified(20) << " // i_eff\n";
    s << ".t.                  // lpercent\n";
    s << QString::number(minX).leftJustified(20) << " // nop_min x\n";
    s << QString::number(maxX).leftJustified(20) << " // nop_max x\n";
    s << "0                    // nop_min y\n";
    s << "0                    // nop_max y\n";
    s << "'0'                  // fname_rte\n'0'                  // fname_rtm\n";
    s << "'0'                  // fname_tte\n'0'                  // fname_ttm\n";
    s << "2                    // Output Format\n";
    // With no project, the flag is .f. and the name line is '0'; otherwise the flag is .t. and the
    // line holds the project name.
    s << (project.isEmpty() ? ".f." : ".t.") << "                  // project file\n";
    s << "'" << (project.isEmpty() ? QStringLiteral("0") : project) << "'\n";
    // QTextStream buffers its output, so without this flush b could come back short or empty.
    s.flush();
    return b;
}

// A stack of one layer, 0.25 thick, between a superstrate of index 1.0 and a substrate of 1.5,
// with a period of 0.5 µm, as its own labels read.
inline QByteArray Stack1DBytes()
{
    return "'1D_Stack'\n"
           "0.500000             // Grating Periode x in um\n"
           "1                    // Number of layers\n"
           "0\n"
           "(1.000000,0.000000)\n"
           "1.000000             // Thickness Superstrat#####\n"
           "0\n"
           "(1.500000,0.000000)\n"
           "1.000000             // Thickness Substrat#####\n"
           "0\n"
           "0.250000             // thickness$\n";
}

class RunFixture {
public:
    RunFixture()
    {
        const QString d = install.dir();
        p.m_pathWorkDir = d;
        p.m_pathCtrFile = d + "/talven.ctr";
        p.m_pathSolverExe = d + "/TALVEN_1D.exe";
        p.m_pathInputFile = d + "/Input/input.txt";
        p.m_pathGitterFile = d + "/Stack/grating.tst";
        p.m_pathOutCtrFile = d + "/Output/output.ctr";
        p.m_pathResultFile = d + "/Results/test";
        p.SetLoopMode(board::LoopMode::Wavelength);
        // These are comma expressions, so each line's assignments run in order as plain
        // statements.
        p.m_flWStart = 0.2, p.m_flWEnd = 0.4, p.m_flWStep = 0.02;
        p.m_iRoStart = 1, p.m_iRoEnd = 10, p.m_iRoStep = 1;
        p.m_flAStart = 0, p.m_flAEnd = 10, p.m_flAStep = 1;
        p.m_flAzStart = 0, p.m_flAzEnd = 10, p.m_flAzStep = 1;
        p.m_flGStart = 0, p.m_flGEnd = 1, p.m_flGStep = 0.1;
        p.m_flWavelength = 0.4;
        p.m_bSilent = true;
        // The ctr file is written last, from p, so it reflects every member value set above.
        WriteAll(p.m_pathInputFile, InputFileBytes());
        WriteAll(p.m_pathOutCtrFile, OutCtrBytes(p.m_pathResultFile, -4));
        WriteAll(p.m_pathGitterFile, Stack1DBytes());
        WriteCtr();
    }

    void WriteCtr()
    {
        WriteAll(p.m_pathCtrFile, CtrFileBytes(p));
    }

    // The input file from the members, as the board writes it (wavelengths in µm).
    bool WriteInput() const
    {
        const auto line = [](const QString& v, const char* c) {
            return v.leftJustified(20).toUtf8() + " // " + c + "\n";
        };
        QByteArray b;
        // With m_bDyn set, the minimum order is the negative of m_iRoPlus, so an m_iRoPlus of 5
        // gives -5; otherwise m_iRoMinus is written as stored.
        b += line(QString::number(p.m_bDyn ? -p.m_iRoPlus : p.m_iRoMinus), "iomin: minimum Rayleigh order");
        b += line(QString::number(p.m_iRoPlus), "iomax: maximum Rayleigh order");
        // %f writes six decimals, so a wavelength of 0.4 becomes "0.400000".
        b += line(QString::asprintf("%f", p.m_flTheta), "theta_i: incidence angle");
        b += line(QString::asprintf("%f", p.m_flPhi), "phi_i: azimuth angle");
        b += line(QString::asprintf("%f", p.m_flWavelength), "lambda: wavelength in vacuum");
        b += line(p.m_bCalcTE ? ".t." : ".f.", "pol_te: TE-calculation");
        b += line(p.m_bCalcTM ? ".t." : ".f.", "pol_tm: TM-calculation");
        b += line(QString::asprintf("%f", double(p.m_flSpeed2D)), "speed 2d");
        WriteAll(p.m_pathInputFile, b);
        return true;
    }

    // install is declared first, so it is built before the constructor body uses dir() and is
    // destroyed after p and ui.
    StandinInstall install;
    CBoardParams p;
    RecordingRunUi ui;
};

}  // namespace support
