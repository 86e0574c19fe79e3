#include "stack/slicing/SlicingProgram.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/ProgramRunner.h"
#include "platform/Programs.h"

namespace stack::slicing {

namespace {

struct CodeText {
    int code;
    const char* text;
};

// Codes 110 and 111 name the slicing parameter of line 1 and line 0 of the input file. The
// Fourier page writes "max. Delta X" on line 0, the polygon page "max. Delta Z", so the
// polygon page reads the two texts the other way round.
const CodeText kFourierTexts[] = {
    {100, "open error *.se$-File"},
    {110, "read error *.se$-File: delz"},
    {111, "read error *.se$-File: delx"},
    {112, "read error *.se$-File: refraction index"},
    {117, "read error *.se$-File: ng"},
    {118, "read error *.se$-File: xg,zg"},
    {120, "open error *.seq-File"},
    {121, "write error *.seq-File: id"},
    {122, "write error *.seq-File: nwechsel"},
    {123, "write error *.seq-File: refraction index"},
    {124, "write error *.seq-File: z-coordinate"},
    {125, "write error *.seq-File: thickness"},
    {130, "open error slice.dat File"},
    {131, "write error slice.dat File"},
    {140, "open error interface.dat File"},
    {141, "write error interface.dat File"},
    {150, "number of extreme values too large - correct interface shape"},
    {151, "exceeds max number of slices - increase delx"},
};

// While the program runs, the window takes no input but its Cancel (the "cancelButton" of
// every dialog), which stops the program; everything is live again however the wait ends.
class InputBlock {
public:
    explicit InputBlock(QWidget* owner)
    {
        QWidget* window = owner ? owner->window() : nullptr;
        QWidget* cancel =
            window ? window->findChild<QAbstractButton*>(QStringLiteral("cancelButton")) : nullptr;
        if (window)
            Disable(window, cancel);
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~InputBlock()
    {
        QApplication::restoreOverrideCursor();
        for (const QPointer<QWidget>& widget : m_disabled)
            if (widget)
                widget->setEnabled(true);
    }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    // Disables every part of the widget but the one that holds `keep`, whole parts at once.
    void Disable(QWidget* widget, QWidget* keep)
    {
        if (!keep || (widget != keep && !widget->isAncestorOf(keep))) {
            if (widget->isEnabled()) {
                widget->setEnabled(false);
                m_disabled.emplace_back(widget);
            }
            return;
        }
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != keep && !child->isWindow())
                Disable(child, keep);
        }
    }

    std::vector<QPointer<QWidget>> m_disabled;
};

QString Quoted(const QString& program)
{
    return QLatin1Char('"') + program + QLatin1Char('"');
}

}  // namespace

QString SlicingInputPath(const QString& slicingFile)
{
    if (!slicingFile.endsWith(QLatin1String(".seq"), Qt::CaseInsensitive))
        return QString();
    return slicingFile.left(slicingFile.size() - 4) + QStringLiteral(".se$");
}

bool WriteSlicingInput(const QString& path, SlicingPage page, const SlicingInput& input,
                       QString* error)
{
    const bool fourier = page == SlicingPage::Fourier;
    const char* comment0 = fourier ? "max. Delta X" : "max. Delta Z";
    const char* comment1 = fourier ? "max. Delta Z" : "max. Delta X";
    CTextFile file(path, CTextFile::modeCreate | CTextFile::typeText);
    float step1 = input.step1;
    float step2 = input.step2;
    int count = static_cast<int>(input.points.size());
    bool ok = file.AppendValue(valFloat, &step1, comment0) &&
              file.AppendValue(valFloat, &step2, comment1) && input.medium1.WriteBlock(&file) &&
              input.medium2.WriteBlock(&file) &&
              file.AppendValue(valInt, &count, "# of grating points");
    for (size_t i = 0; ok && i < input.points.size(); ++i) {
        float xz[2] = {static_cast<float>(input.points[i].x),
                       static_cast<float>(input.points[i].z)};
        ok = file.AppendValue(valFloat2, xz, "x,z");
    }
    if (!ok) {
        file.Discard();
        if (error)
            *error = QStringLiteral("Write Error\n") + path;
        return false;
    }
    if (!file.Save()) {
        if (error)
            error->clear();  // the text file has said why
        return false;
    }
    return true;
}

QString ExitCodeText(SlicingPage page, int code)
{
    if (page == SlicingPage::Polygon) {
        if (code == 150 || code == 151)
            return QString();
        if (code == 110 || code == 111)
            code = code == 110 ? 111 : 110;
    }
    for (const CodeText& entry : kFourierTexts) {
        if (entry.code == code)
            return QString::fromLatin1(entry.text);
    }
    return QString();
}

QString ExitCodeMessage(const QString& program, SlicingPage page, int code)
{
    return QStringLiteral("%1:\n\nProgrammabbruch Code %2 (%3 hex)\n%4")
        .arg(Quoted(program))
        .arg(code)
        .arg(QString::number(static_cast<unsigned>(code), 16).toUpper())
        .arg(ExitCodeText(page, code));
}

QString CheckSlicingOutput(const QString& slicingFile, const QDateTime& started)
{
    const QFileInfo info(slicingFile);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("The slicing program ended without writing the slicing file\n") +
               slicingFile;
    // File times may be coarser than the clock: a file written in the same second counts.
    if (info.lastModified().toSecsSinceEpoch() < started.toSecsSinceEpoch())
        return QStringLiteral("The slicing program did not write the slicing file anew\n") +
               slicingFile;
    QFile file(slicingFile);
    QByteArray first;
    if (file.open(QIODevice::ReadOnly))
        first = file.readLine(4096).trimmed();
    if (!first.startsWith("'1D_Stack_Sequence'"))
        return QStringLiteral("The slicing file does not hold a sequence of layers\n") +
               slicingFile + QStringLiteral("\nLine 1: '") + QString::fromUtf8(first) +
               QStringLiteral("'\nexpected: '1D_Stack_Sequence'");
    return QString();
}

int RunSlicingProgram(QWidget* owner, const QString& installFolder, const QString& slicingFile,
                      SlicingPage page, const SlicingInput& input)
{
    // The program runs in the installation folder: a bare name (one in the current folder)
    // reaches it as a full path.
    QString inputPath = SlicingInputPath(slicingFile);
    if (!inputPath.isEmpty())
        inputPath = QFileInfo(inputPath).absoluteFilePath();
    if (inputPath.isEmpty()) {
        model::ShowError(QStringLiteral("The slicing file must end in \".seq\":\n"), slicingFile);
        return -1;
    }
    InputBlock block(owner);
    QString error;
    if (!WriteSlicingInput(inputPath, page, input, &error)) {
        if (!error.isEmpty())
            model::ShowError(error);
        return -1;
    }
    const QString program = platform::ResolveProgram(installFolder, kSlicingProgram);
    platform::ProgramStart start;
    start.program = program;
    start.arguments = QStringList{inputPath};
    start.workingFolder = installFolder;
    const QDateTime started = QDateTime::currentDateTime();
    // Cancel reaches the program from elsewhere: the layer dialog's reject() override (and
    // the board's Exit) stops it through the registry of waited-for programs
    // (platform/ProgramRunner), then ends the dialog from a timer of the modal guard
    // (DoneWhenUncovered) once this wait has returned with the outcome Stopped.
    const platform::ProgramResult result = platform::RunProgramAndWait(start);
    if (result.outcome == platform::ProgramOutcome::FailedToStart) {
        model::ShowError(QStringLiteral("Cannot run: "), Quoted(program));
        return -1;
    }
    QFile::remove(inputPath);
    if (result.outcome == platform::ProgramOutcome::Stopped) {
        model::ShowError(
            QStringLiteral("%1:\n\nThe slicing program was stopped; no slicing was done")
                .arg(Quoted(program)));
        return -1;
    }
    if (result.outcome == platform::ProgramOutcome::KilledBySignal) {
        model::ShowError(QStringLiteral("%1:\n\nThe slicing program died of signal %2")
                             .arg(Quoted(program))
                             .arg(result.exitCode));
        return -1;
    }
    if (result.exitCode != 1) {
        model::ShowError(ExitCodeMessage(program, page, result.exitCode));
        return -1;
    }
    const QString problem = CheckSlicingOutput(slicingFile, started);
    if (!problem.isEmpty()) {
        model::ShowError(problem);
        return -1;
    }
    return 0;
}

}  // namespace stack::slicing
