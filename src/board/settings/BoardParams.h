#pragma once
// The parameters of the next calculation and the general settings, as the control board
// holds them, and the table of the board's fields. CRCWADlg inherits these members, so every
// part of the program reads them by the same names; the plain struct lets the file writers
// and the mode logic be used and tested without a window. ParameterStore keeps them between
// runs.

#include <QString>

#include "board/settings/LoopMode.h"
#include "model/Method.h"
#include "platform/FieldExchange.h"
#include "platform/WinTypes.h"

struct CBoardParams {
    BOOL m_bStopLoop = FALSE;        // stop request for the serial loop
    BOOL m_bStopBatch = FALSE;       // stop request for a batch
    BOOL m_bParse2D = FALSE;         // the stack being parsed on selection is a 2D stack
    QString m_pathWorkDir;           // working folder of solver processes
    QString m_pathCtrFile;           // main control file "talven.ctr"
    QString m_pathSolverExe;         // solver program of the current method
    QString m_pathInputFile;         // input file
    QString m_pathGitterFile = QStringLiteral("not load");  // active stack or project file
    QString m_pathOutCtrFile;        // output-control file
    QString m_pathResultFile;        // result file named in the output-control file
    QString m_pathPython = QStringLiteral("call_talven.py");
    QString m_strEditor = QStringLiteral("SciTe");
    QString m_pathBatchFile;
    QString m_pathColorTab = QStringLiteral("ColorTab.txt");
    int m_nResultFiles = 0;
    int m_anCurvePoints[12] = {};
    float m_flHalfSpaceThickness = 0.0f;
    float m_flZeta = 0.0f;
    int m_iLoopMode = board::LoopModeNumber(board::LoopMode::None);  // see LoopMode()
    int m_iRoStep = 0;
    int m_iRoStart = 0;
    int m_iRoEnd = 0;
    int m_iRCWA_ProgNo = model::MethodNumber(model::Method::Classic1D);  // see Method()
    BOOL m_bCalcTE = TRUE;
    BOOL m_bCalcTM = TRUE;
    BOOL m_bLa = FALSE;
    BOOL m_bProjectMode = FALSE;
    BOOL m_bFlexiLoop = FALSE;
    BOOL m_bBatchRunning = FALSE;
    double m_flPhi = 0.0;
    int m_iRoMinus = -10;
    int m_iRoPlus = 10;
    double m_flWavelength = 0.55;
    double m_flTheta = 0.0;
    double m_flAEnd = 0.0;
    double m_flAStart = 0.0;
    double m_flAStep = 0.0;
    double m_flAzEnd = 0.0;
    double m_flAzStart = 0.0;
    double m_flAzStep = 0.0;
    double m_flWEnd = 0.0;
    double m_flWStart = 0.0;
    double m_flWStep = 0.0;
    BOOL m_bH_D = FALSE;             // scale the wildcard value before it is written
    BOOL m_bNm = FALSE;              // wavelengths shown and entered in nm
    BOOL m_bXY = FALSE;              // orders shown as X/Y ranges in 2D
    BOOL m_bOrderX = TRUE;
    BOOL m_bOrderY = TRUE;
    BOOL m_bDyn = FALSE;             // the order range follows the wavelength
    double m_flGStart = 0.0;
    double m_flGStep = 0.0;
    double m_flGEnd = 0.0;
    float m_flGpFix = 0.0f;          // wildcard value of a single run
    QString m_pathSaveResult;
    QString m_pathLoopFile;
    QString m_strStatus;
    int m_iStackWildcardType = -1;   // 0 integer, 2 float, -1 none
    int m_iStackWildcardLine = -1;
    float m_flLalanneFactor = 0.5f;
    float m_flSpeed2D = 0.0f;
    int m_nThreads = 1;
    bool m_bParallelLoop = false;
    bool m_bShowOrders = false;
    bool m_bSilent = false;
    bool m_bEnergyError = false;
    bool m_bUseNewFile = true;
    bool m_bParseWhenSelected = true;
    bool m_bNew2DFormat = false;
    bool m_bShowRecessedStack = false;
    float m_flSubstrateHeight = 0.1f;
    float m_flSuperstratHeight = 0.1f;
    BOOL m_bSym = FALSE;             // use the symmetric 2D solver
    int m_nDelayMs = 50;

    // The method and the loop quantity by name. The members keep the numbers that the radio
    // groups, the registry and project files hold.
    model::Method Method() const { return model::MethodFromNumber(m_iRCWA_ProgNo); }
    void SetMethod(model::Method method) { m_iRCWA_ProgNo = model::MethodNumber(method); }
    board::LoopMode LoopMode() const { return board::LoopModeFromNumber(m_iLoopMode); }
    void SetLoopMode(board::LoopMode mode) { m_iLoopMode = board::LoopModeNumber(mode); }
};

namespace board {

// The board's fields in the order in which they are taken: the check boxes, then the edits
// with their ranges (a row without range only has to parse).
platform::FieldTable<CBoardParams> BoardFields();

// The least and the most the board's field of the highest Rayleigh order takes. The orders a
// loop-file row gives, and the count of x orders with "X&Y", are held to the same range.
struct OrderRange {
    int least = 0;
    int most = 0;
};
OrderRange HighestOrderRange();

}  // namespace board
