#pragma once
// The output-control file ("output.ctr"): seventeen lines that tell a solver what to write
// after a computation. COutputControl holds the state of the output editor (one member per
// control or line), reads the whole file, applies the editor's rules and writes all lines
// anew. The free functions below read and rewrite single lines for the rest of the board.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "model/Method.h"
#include "platform/WinTypes.h"

// Line numbers of the output-control file.
enum OutCtrLine : int {
    ocFileOutput = 0,   // logical: results go to files
    ocIOut = 1,         // int: which results and how they are split; sign: append or new
    ocShowInfo = 2,     // logical
    ocResultFile = 3,   // string: the result file's name
    ocEff = 4,          // int 0..7: kind of output value
    ocPercent = 5,      // logical
    ocMinX = 6,
    ocMaxX = 7,
    ocMinY = 8,
    ocMaxY = 9,
    ocMatrixRTE = 10,   // strings, "0" = none
    ocMatrixRTM = 11,
    ocMatrixTTE = 12,
    ocMatrixTTM = 13,
    ocFormat = 14,      // int 1..6
    ocProject = 15,     // logical
    ocProjectName = 16, // string, "0" = none
    ocLineCount = 17,
};

// What the editor takes of the control board when it opens.
struct OutputBoardValues {
    model::Method method = model::Method::Classic1D;
    BOOL calcTE = TRUE;
    BOOL calcTM = TRUE;
    BOOL projectMode = FALSE;
    bool parallelLoop = false;
    QString stackFile;         // the active stack file
    double wavelength = 0.4;   // as the board shows it (nm while "nm" is ticked)
    double theta = 0.0;        // polar angle of incidence in degrees
    BOOL nm = FALSE;
    QString resultFile;        // the board's result file, used when the file names none
    QString resultsDir;        // where the matrix and project pickers start by default
};

// Which controls of the editor are enabled, and the captions that depend on the state.
struct OutputControlView {
    std::map<QString, bool> enabled;      // object name of the control -> enabled
    std::map<QString, QString> captions;  // object name of the control -> caption
};

class COutputControl {
public:
    enum Split { splitNone = 0, splitAllInOne = 1, splitSingle = 2 };
    enum Style { styleFloat = 0, styleFix = 1, styleSci = 2 };
    enum Digits { digits4 = 0, digits8 = 1 };
    enum Eff {
        effEfficiency = 0, effEffPhase = 1, effAmpPhase = 2, effPhase = 3, effTotal = 4,
        effElli = 5, effComplex = 6, effAngles = 7,
    };

    COutputControl();

    // Reads the file (defaults first; a missing or unparsable line leaves its member as it
    // is) and derives the radio and check states. Never writes the file.
    void Read(const QString& path, const OutputBoardValues& board);

    // The value rules that run before the controls are refreshed: values that the method,
    // the polarisations or the output split do not allow fall back to "Efficiency".
    void ApplyRules(const OutputBoardValues& board);

    // Enabled states and captions for the current state.
    OutputControlView View(const OutputBoardValues& board) const;

    int ComposeIOut() const;
    int ComposeFormatCode() const;
    // The matrix file name written into line 10 + i ("0" when none is wanted).
    QString MatrixLine(int i) const;
    QString ProjectLine() const;

    // Writes all seventeen lines anew. False (after the text file's message) on failure.
    bool Write(const QString& path) const;

    // Editor state.
    int m_iSplit = splitSingle;
    int m_iAppend = 0;             // 0 "New File", 1 "Append"
    BOOL m_bReflection = TRUE;
    BOOL m_bTransmission = FALSE;
    int m_iStyle = styleFloat;
    int m_iDigits = digits4;
    BOOL m_bPercent = TRUE;
    int m_iEff = effEfficiency;
    int m_nOrder[4] = {0, 0, 0, 0};   // min x, max x, min y, max y
    QString m_strMatrix[4];
    BOOL m_bMatrix[4] = {FALSE, FALSE, FALSE, FALSE};
    BOOL m_bProjectFile = FALSE;
    QString m_strProjectFile;
    BOOL m_bShowInfo = FALSE;
    QString m_strResultFile;       // carried through unchanged
};

// The extension a project name gets: ".tst" in project mode (the retrieved stack file),
// ".tpr" otherwise.
QString ForcedProjectExtension(bool projectMode);
// The name with its extension forced: the file name (never the folder) is cut before its
// first point, unless that point is the name's first character, and the extension appended.
QString ForceProjectExtension(const QString& name, bool projectMode);

// Propagating orders in reflection for a grating of period p (µm) at polar angle theta
// (degrees) and wavelength lambda (µm). False when the inputs give no finite order range.
bool PropagativeOrders(float period, double thetaDeg, double lambdaUm, int* minOrder,
                       int* maxOrder);

// --- Single lines, for the board ---------------------------------------------------------

// The raw line 3 that the board's result-file functions write.
QString ResultFileLine(const QString& name);

// Reads one line of the file as a logical, an integer or a quoted string. Empty when the
// file or the line is missing or does not hold that type. The file is never rewritten.
std::optional<bool> ReadOutCtrLogical(const QString& path, int line);
std::optional<int> ReadOutCtrInt(const QString& path, int line);
std::optional<QString> ReadOutCtrString(const QString& path, int line);
// A quoted name as the bytes the file holds now: the name of the file a solver opens by it.
std::optional<QByteArray> ReadOutCtrNameBytes(const QString& path, int line);

// What a run takes of the output-control file.
struct OutCtrForRun {
    BOOL fileOutput = TRUE;
    int iout = -1;
    BOOL info = FALSE;
    QString resultFile;   // line 3, read when the run writes a result file
    BOOL project = FALSE; // a missing line 15 reads as false
    QString projectFile;  // line 16, read only when line 15 is true
};
// Which lines a run takes: a solver run lines 0, 1, 2, 3 (when results go to files), 15 and 16
// (when 15 asks for a project file); the extraction from a project file lines 1 and 3 to 9.
enum class OutCtrUse { SolverRun, Extraction };
// Whether the file can go to a run as it reads: it holds the lines up to 14 (15 and 16 only
// when it asks for a project file) and each line taken holds its type. The refusal's text
// names the file, the line and how to mend it; empty when the file reads, and then values
// holds what was read. A file that is missing or no file gives "File not found: " + path or
// "Read Error " + path. *said is set when the text file has reported the failure itself.
QString OutCtrRefusal(const QString& path, OutCtrUse use, OutCtrForRun* values, bool* said);

// Replaces line 3 by ResultFileLine(name). False when the file has no line 3.
bool ReplaceOutCtrResultLine(const QString& path, const QString& name);
// Replaces the value of line 1 (iout), keeping its comment. False when there is no line 1.
bool ReplaceOutCtrIOut(const QString& path, int iout);

// The four matrix file names of lines 10 to 13 as read (missing lines give "0").
QStringList ReadOutCtrMatrixFiles(const QString& path);
// True unless all four matrix names are "0" (the near-field view has something to read).
bool OutCtrNamesMatrixFile(const QString& path);

// The grating period of a stack file (its line 1, a float). Empty when the file is missing
// or the line does not hold a float; shows no message of its own.
std::optional<float> ReadStackPeriod(const QString& stackPath);
