// Reading and writing the output-control file, whole or one line at a time.
#include <QFileInfo>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "board/output/OutputControl.h"
#include "model/FileText.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/SafeFile.h"

namespace {

const char* const kComments[ocLineCount] = {
    "lfout: file output",
    "iout:  0=r&t (one file), 1=r,2=t,3=r&t,4=r(one file),5=t(one file), >0 -> append, <0 -> new",
    "l_info: t(f)=additional information is (not) shown",
    "name of the result file",
    ("i_eff:  0=efficiency, 1=eff & phase, 2=amp & phase, 3=phase, 4=joint eff(coni), 5=elli, "
     "6=cmplx, 7=angles"),
    "lpercent: t(f)=output in percent (related to unity)",
    "nop_min x: minimum order to output",
    "nop_max x: maximum order to output",
    "nop_min y: minimum order to output",
    "nop_max y: maximum order to output",
    "fname_rte: r-matrix te",
    "fname_rtm: r-matrix tm",
    "fname_tte: t-matrix te",
    "fname_ttm: t-matrix tm",
    "Output Format",
    "project file: t=output, f = no output",
    "talven project file name",
};

// Whether the file holds a Ctrl-Z, which a Windows editor may add after the last line. A
// file that cannot be read holds none.
bool EndsInCtrlZ(const QString& path)
{
    QByteArray bytes;
    if (!platform::ReadRegularFile(path, &bytes))
        return false;
    return model::CutToFileText(bytes, true);
}

// A file that is only read: opened only when it exists, so that a missing file gives no
// message from here (the callers decide), and never written back.
bool Exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

}  // namespace

void COutputControl::Read(const QString& path, const OutputBoardValues& board)
{
    *this = COutputControl();
    m_strResultFile = board.resultFile;

    BOOL fileOutput = TRUE;
    int iout = -1;
    int formatCode = 0;
    QString matrix[4];
    {
        // Opened for reading only: the editor rewrites the file only through its OK.
        CTextFile file(path, CTextFile::modeRead);
        file.ReadValue(ocFileOutput, valLogical, &fileOutput);
        file.ReadValue(ocIOut, valInt, &iout);
        file.ReadValue(ocShowInfo, valLogical, &m_bShowInfo);
        file.ReadValue(ocResultFile, valString, &m_strResultFile);
        file.ReadValue(ocEff, valInt, &m_iEff);
        file.ReadValue(ocPercent, valLogical, &m_bPercent);
        for (int i = 0; i < 4; ++i)
            file.ReadValue(ocMinX + i, valInt, &m_nOrder[i]);
        for (int i = 0; i < 4; ++i)
            file.ReadValue(ocMatrixRTE + i, valString, &matrix[i]);
        file.ReadValue(ocFormat, valInt, &formatCode);
        file.ReadValue(ocProject, valLogical, &m_bProjectFile);
        file.ReadValue(ocProjectName, valString, &m_strProjectFile);
    }

    if (!board.projectMode && m_iEff == effAngles)
        m_iEff = effEfficiency;
    // A value the radio group cannot show would leave no radio set.
    if (m_iEff < effEfficiency || m_iEff > effAngles)
        m_iEff = effEfficiency;
    if (iout == 0)
        iout = 6;
    const int a = std::abs(iout);
    if (fileOutput) {
        m_iAppend = iout > 0 ? 1 : 0;
        m_iSplit = a < 4 ? splitSingle : splitAllInOne;
    } else {
        m_iSplit = splitNone;
    }
    m_bReflection = (a == 1 || a == 3 || a == 4 || a == 6);
    m_bTransmission = (a == 2 || a == 3 || a == 5 || a == 6);
    for (int i = 0; i < 4; ++i) {
        const bool named = !matrix[i].isEmpty() && matrix[i] != QLatin1String("0");
        m_bMatrix[i] = named;
        m_strMatrix[i] = named ? matrix[i] : QString();
    }
    // "0" stands for no project file; the editor shows it as an empty name, so that a
    // ticked box is never taken to mean a project file named "0".
    if (m_strProjectFile == QLatin1String("0"))
        m_strProjectFile.clear();
    m_iStyle = styleFloat;
    m_iDigits = digits4;
    if (formatCode >= 1 && formatCode <= 6) {
        m_iStyle = (formatCode - 1) / 2;
        m_iDigits = (formatCode % 2 == 1) ? digits8 : digits4;
    }
}

bool COutputControl::Write(const QString& path) const
{
    // A file a Windows editor saved keeps its Ctrl-Z with whatever followed it, as every
    // control file rewritten in place does: its lines are replaced in the file as read. Its
    // byte-order mark goes: the solvers read this file as it stands and would take the mark
    // for part of its first line, so OK is the way to a file Start takes. Any other file is
    // written anew.
    std::optional<CTextFile> asRead;
    if (EndsInCtrlZ(path)) {
        asRead.emplace(path, CTextFile::modeReadWrite);
        asRead->WriteWithoutByteOrderMark();
        // A line read with a wildcard mark would hand it on to the new line of its number.
        if (asRead->IsOpen() && asRead->GetWildcardLine() < 0) {
            while (asRead->GetLineCount() > 0)
                asRead->DeleteLine(asRead->GetLineCount() - 1);
        } else {
            asRead.reset();
        }
    }
    std::optional<CTextFile> anew;
    if (!asRead)
        anew.emplace(path, CTextFile::modeCreate | CTextFile::modeWrite);
    CTextFile& file = asRead ? *asRead : *anew;
    // The names are written as the board opens the files, so that the solver writes the
    // result the board shows, also where the file came from Windows in its code page.
    file.WriteTextsAsFileNames();
    auto comment = [](int line) { return QString::fromUtf8(kComments[line]); };
    BOOL fileOutput = m_iSplit != splitNone;
    int iout = ComposeIOut();
    int format = ComposeFormatCode();
    BOOL project = m_bProjectFile;
    QString matrix[4];
    for (int i = 0; i < 4; ++i)
        matrix[i] = MatrixLine(i);
    QString projectName = ProjectLine();
    QString resultName = m_strResultFile;
    BOOL showInfo = m_bShowInfo;
    BOOL percent = m_bPercent;
    int eff = m_iEff;
    int orders[4] = {m_nOrder[0], m_nOrder[1], m_nOrder[2], m_nOrder[3]};

    bool ok = file.AppendValue(valLogical, &fileOutput, comment(ocFileOutput)) &&
              file.AppendValue(valInt, &iout, comment(ocIOut)) &&
              file.AppendValue(valLogical, &showInfo, comment(ocShowInfo)) &&
              file.AppendValue(valString, &resultName, comment(ocResultFile)) &&
              file.AppendValue(valInt, &eff, comment(ocEff)) &&
              file.AppendValue(valLogical, &percent, comment(ocPercent));
    for (int i = 0; ok && i < 4; ++i)
        ok = file.AppendValue(valInt, &orders[i], comment(ocMinX + i));
    for (int i = 0; ok && i < 4; ++i)
        ok = file.AppendValue(valString, &matrix[i], comment(ocMatrixRTE + i));
    ok = ok && file.AppendValue(valInt, &format, comment(ocFormat)) &&
         file.AppendValue(valLogical, &project, comment(ocProject)) &&
         file.AppendValue(valString, &projectName, comment(ocProjectName));
    // Whatever was appended is written, as the file has always been.
    const bool saved = file.Save();
    return ok && saved;
}

std::optional<bool> ReadOutCtrLogical(const QString& path, int line)
{
    if (!Exists(path))
        return std::nullopt;
    CTextFile file(path, CTextFile::modeRead);
    BOOL v = FALSE;
    if (!file.ReadValue(line, valLogical, &v))
        return std::nullopt;
    return v != 0;
}

std::optional<int> ReadOutCtrInt(const QString& path, int line)
{
    if (!Exists(path))
        return std::nullopt;
    CTextFile file(path, CTextFile::modeRead);
    int v = 0;
    if (!file.ReadValue(line, valInt, &v))
        return std::nullopt;
    return v;
}

std::optional<QString> ReadOutCtrString(const QString& path, int line)
{
    if (!Exists(path))
        return std::nullopt;
    CTextFile file(path, CTextFile::modeRead);
    QString v;
    if (!file.ReadValue(line, valString, &v))
        return std::nullopt;
    return v;
}

std::optional<QByteArray> ReadOutCtrNameBytes(const QString& path, int line)
{
    if (!Exists(path))
        return std::nullopt;
    CTextFile file(path, CTextFile::modeRead);
    QByteArray v;
    if (!file.ReadStringBytes(line, &v))
        return std::nullopt;
    return v;
}

QString OutCtrRefusal(const QString& path, OutCtrUse use, OutCtrForRun* values, bool* said)
{
    *said = false;
    // A file that is missing or no file is reported as every reader of a control file does.
    const platform::FileKind kind = platform::KindOfFile(path);
    if (kind != platform::FileKind::Regular || !platform::IsReadableFile(path))
        return (kind == platform::FileKind::Missing ? QStringLiteral("File not found: ")
                                                    : QStringLiteral("Read Error ")) +
               path;
    CTextFile file(path, CTextFile::modeRead);
    if (!file.IsOpen()) {
        *said = true;  // the text file has said why
        return QStringLiteral("-");
    }

    const auto refusal = [&path](const QString& why) {
        return QStringLiteral("Read Error\n") + path + QLatin1Char('\n') + why +
               QStringLiteral("\n\nNothing was started. The output editor (\"Edit\") writes the "
                              "file anew with OK.");
    };
    OutCtrForRun read;
    const bool run = use == OutCtrUse::SolverRun;
    const int count = file.GetLineCount();
    // Counted from 0: the project flag (line 15) may be missing and then reads as false; the
    // project name (line 16) is read only when the flag is true.
    if (run && count > ocProject)
        file.ReadValue(ocProject, valLogical, &read.project);
    if (run && count > ocFileOutput)
        file.ReadValue(ocFileOutput, valLogical, &read.fileOutput);
    struct Taken {
        int line;
        int type;
        void* value;
        const char* what;
    };
    int eff = 0, percent = 0, orders[4] = {};
    QList<Taken> taken;
    if (run) {
        taken = {{ocFileOutput, valLogical, &read.fileOutput, ".t. or .f."},
                 {ocIOut, valInt, &read.iout, "a whole number"},
                 {ocShowInfo, valLogical, &read.info, ".t. or .f."}};
        if (read.fileOutput == TRUE)
            taken.push_back({ocResultFile, valString, &read.resultFile, "a name in single quotes"});
        taken.push_back({ocProject, valLogical, &read.project, ".t. or .f."});
        if (read.project == TRUE)
            taken.push_back({ocProjectName, valString, &read.projectFile, "a name in single quotes"});
    } else {
        taken = {{ocIOut, valInt, &read.iout, "a whole number"},
                 {ocResultFile, valString, &read.resultFile, "a name in single quotes"},
                 {ocEff, valInt, &eff, "a whole number"},
                 {ocPercent, valLogical, &percent, ".t. or .f."}};
        for (int i = 0; i < 4; ++i)
            taken.push_back({ocMinX + i, valInt, &orders[i], "a whole number"});
    }
    // A run without result files still carries the name (a batch job takes it as its result
    // file).
    if (run && read.fileOutput != TRUE)
        file.ReadValue(ocResultFile, valString, &read.resultFile);
    for (const Taken& t : taken) {
        if (t.line >= count)
            break;  // the file's end is said below
        if (file.ReadValue(t.line, t.type, t.value))
            continue;
        QString text;
        file.GetLine(t.line, text);
        if (text.size() > 60)
            text = text.left(60) + QStringLiteral("...");
        return refusal(QStringLiteral("Line %1 (%2) does not hold %3: %4")
                           .arg(t.line + 1)
                           .arg(QString::fromUtf8(kComments[t.line]).section(QLatin1Char(':'), 0, 0))
                           .arg(QLatin1String(t.what), text));
    }
    const int needed = read.project == TRUE ? ocLineCount : ocProject;
    const QString lines = QStringLiteral("an output-control file has %1 lines, and %2 when it asks "
                                         "for a project file.")
                              .arg(int(ocProject))
                              .arg(int(ocLineCount));
    if (count == 0)
        return refusal(QStringLiteral("The file is empty; ") + lines);
    if (count < needed)
        return refusal(QStringLiteral("The file ends after line %1; ").arg(count) + lines);
    *values = read;
    return {};
}

bool ReplaceOutCtrResultLine(const QString& path, const QString& name)
{
    CTextFile file(path, CTextFile::modeReadWrite);
    file.WriteTextsAsFileNames();
    if (!file.ReplaceLine(ocResultFile, ResultFileLine(name)))
        return false;
    return file.Save();
}

bool ReplaceOutCtrIOut(const QString& path, int iout)
{
    CTextFile file(path, CTextFile::modeReadWrite);
    if (!file.ReplaceValue(ocIOut, valInt, &iout))
        return false;
    return file.Save();
}

QStringList ReadOutCtrMatrixFiles(const QString& path)
{
    QStringList names;
    if (!Exists(path))
        return {"0", "0", "0", "0"};
    CTextFile file(path, CTextFile::modeRead);
    for (int i = 0; i < 4; ++i) {
        QString v;
        names << (file.ReadValue(ocMatrixRTE + i, valString, &v) ? v : QStringLiteral("0"));
    }
    return names;
}

bool OutCtrNamesMatrixFile(const QString& path)
{
    for (const QString& n : ReadOutCtrMatrixFiles(path))
        if (n != QLatin1String("0"))
            return true;
    return false;
}

std::optional<float> ReadStackPeriod(const QString& stackPath)
{
    if (!Exists(stackPath))
        return std::nullopt;
    CTextFile file(stackPath, CTextFile::modeRead);
    float period = 0.0f;
    if (!file.ReadValue(1, valFloat, &period))
        return std::nullopt;
    if (!std::isfinite(period) || period <= 0.0f)
        return std::nullopt;
    return period;
}
