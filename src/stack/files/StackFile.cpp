#include "stack/files/StackFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <new>

#include "model/BoardHooks.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "model/WholeFile.h"
#include "platform/FileHold.h"
#include "platform/MessageBox.h"

namespace {

constexpr unsigned kOutOfMemory = 61447;
constexpr int kMinLinesPerLayer = 3;  // identifier, one value, thickness

void Error(const QString& text)
{
    model::ShowError(text);
}

// "Error in Line" for the line that failed (0-based index), with its text.
void LineError(CTextFile& file, const QString& path, int failedLine)
{
    QString text;
    file.GetLine(failedLine, text);
    Error(path + QStringLiteral("\n\nError in Line %1:\n").arg(failedLine + 1) + text);
}

void HeaderError(CTextFile& file, const QString& path, int line, const QString& expected)
{
    QString read;
    if (!file.ReadValue(line, valString, &read))
        file.GetLine(line, read);
    Error(path + QStringLiteral("\nLine 1:\n'") + read + QStringLiteral("'\nexpected:\n'") +
          expected + QLatin1Char('\''));
}

QString LalanneFormText(const QString& path)
{
    const QString form = path + QStringLiteral(
        "\nThis stack is in the form a calculation with Lalanne factorisation gives it while it "
        "runs\n('2D_Stack_l' and a \"Lalanne Factor\" line).\n");
    if (platform::HeldElsewhere(path))
        return form + QStringLiteral("A calculation of another board uses it now: open it again "
                                     "when that calculation has ended.");
    return form + QStringLiteral(
        "A run was cut short before it could give the stack back.\nTo give it back as it was, "
        "start the board again, or make it the active stack and press Start.");
}

// A sequence holds its thicknesses as fractions of their sum: the factor that scales them,
// or the error message (and false) when the sum is no usable divisor.
bool SequenceFactor(const QString& path, const LayerRefs& layers, float* factor)
{
    float sum = 0.0f;
    for (const CLayerData* layer : layers)
        sum += layer->m_flThickness;
    *factor = 1.0f / sum;
    if (!(sum > 0.0f) || !std::isfinite(*factor)) {
        Error(path + QStringLiteral("\nThe layer thicknesses of a sequence must add up to "
                                    "more than 0."));
        return false;
    }
    return true;
}

LayerRefs Refs(const std::vector<CLayerData>& layers)
{
    LayerRefs refs;
    refs.reserve(layers.size());
    for (const CLayerData& layer : layers)
        refs.push_back(&layer);
    return refs;
}

// Reads a count of layers and checks it against the lines that remain.
bool ReadLayerCount(CTextFile& file, int* line, int& count)
{
    const bool ok = file.ReadValue(*line, valInt, &count);
    ++*line;
    return ok && count >= 0 &&
           static_cast<long long>(count) * kMinLinesPerLayer <= file.GetLineCount() - *line;
}

}  // namespace

CStackFile::CStackFile(model::Method method, bool sequenceMode)
    : m_method(method), m_bSequenceMode(sequenceMode)
{
}

bool CStackFile::IsSequenceName(const QString& path)
{
    return path.right(4).toLower() == QLatin1String(".seq");
}

QString CStackFile::WrittenHeader() const
{
    if (m_bSequenceMode)
        return SequenceHeader();
    if (CMethod())
        return QStringLiteral("1C_Stack");
    return QStringLiteral("%1D_Stack").arg(Digit()) + (TwoD() ? QStringLiteral("_n") : QString());
}

QString CStackFile::SequenceHeader() const
{
    // A C-method sequence file carries the header its reader expects.
    return QStringLiteral("%1%2_Stack_Sequence").arg(Digit()).arg(CMethod() ? 'C' : 'D');
}

QString CStackFile::ExpectedHeader() const
{
    return QStringLiteral("%1%2_Stack").arg(Digit()).arg(CMethod() ? 'C' : 'D') +
           (m_bSequenceMode ? QStringLiteral("_Sequence") : QString());
}

QString CStackFile::ClipboardHeader() const
{
    // C-method blocks differ from 1D ones (no second medium, a distance line, identifier 4 a
    // parallel interface), so their clipboard must not paste into a 1D stack.
    return QStringLiteral("%1%2_ClipBoard").arg(Digit()).arg(CMethod() ? 'C' : 'D') +
           (m_bSequenceMode ? QStringLiteral("_Sequence") : QString());
}

bool CStackFile::Read(const QString& path, StackData& stack, int firstLine,
                      qsizetype commentLimit, const LayerSink& take)
{
    m_bOldLayout = false;
    CTextFile file(path, CTextFile::modeRead);
    // A file that is missing, no file, unreadable or only partly read: the text file has
    // said so, once, and a stack read from part of a file would lose the rest when saved.
    if (!file.IsOpen())
        return false;
    int line = firstLine;

    QString header;
    const QString expected = ExpectedHeader();
    const bool headerRead = file.ReadValue(line, valString, &header);
    const bool match = m_bSequenceMode ? header == expected : header.left(8) == expected;
    if (!headerRead || !match) {
        HeaderError(file, path, line, expected);
        return false;
    }
    // The form a Lalanne run gives a stack while it runs: its factor line would be read as
    // period x and every value after it one line off.
    if (firstLine == 0 && !m_bSequenceMode && header == QLatin1String("2D_Stack_l")) {
        Error(LalanneFormText(path));
        return false;
    }
    ++line;

    auto readFloat = [&](float& v) {
        const bool ok = file.ReadValue(line, valFloat, &v);
        ++line;
        if (!ok)
            LineError(file, path, line - 1);
        return ok;
    };

    bool newFormat = true;
    if (m_bSequenceMode) {
        stack.periodX = 1.0f;
        stack.periodY = TwoD() ? 1.0f : -1.0f;
        stack.zeta = 0.0f;
    } else {
        if (!readFloat(stack.periodX))
            return false;
        if (TwoD()) {
            if (!readFloat(stack.periodY))
                return false;
            if (header.size() < 9) {
                stack.zeta = 0.0f;
                newFormat = false;
                m_bOldLayout = true;
                model::ShowWarning(
                    QStringLiteral("Talven has identified an old 2d_Stack format. The file cannot "
                                   "be read into an older Talven version after saving !"));
            } else if (!readFloat(stack.zeta)) {
                return false;
            }
        } else {
            stack.periodY = -1.0f;
            stack.zeta = 0.0f;
        }
    }

    int count = 0;
    if (!ReadLayerCount(file, &line, count)) {
        LineError(file, path, line - 1);
        return false;
    }

    if (!m_bSequenceMode) {
        if (!stack.superstrate.ReadBlock(&file, &line)) {
            LineError(file, path, line - 1);
            return false;
        }
        if (!readFloat(stack.superstrateThickness))
            return false;
        if (!stack.substrate.ReadBlock(&file, &line)) {
            LineError(file, path, line - 1);
            return false;
        }
        if (!readFloat(stack.substrateThickness))
            return false;
    }

    // Files hold the lowest layer first; the list shows the top layer first. Each layer goes
    // where it is kept as soon as it is read, and its lines are let go at once: a large stack
    // is held neither as text and records together nor twice as records. The count has been
    // checked against the lines that remain, so it may size the list.
    stack.layers.clear();
    bool ok = true;
    const CLayerData::FileDimension dimension = TwoD() ? CLayerData::dim2D : CLayerData::dim1D;
    for (int i = 0; i < count; ++i) {
        try {
            if (!take && i == 0)
                stack.layers.reserve(size_t(count));
            CLayerData layer;
            if (!layer.ReadBlock(&file, &line, newFormat ? TRUE : FALSE, stack.periodX,
                                 TwoD() ? stack.periodY : -1.0f, CMethod() ? 1 : 0,
                                 dimension)) {
                LineError(file, path, line - 1);
                ok = false;
                break;
            }
            file.ForgetLinesBefore(line);
            if (take)
                take(std::move(layer));
            else
                stack.layers.push_back(std::move(layer));
        } catch (const std::bad_alloc&) {
            model::ShowError(kOutOfMemory);
            ok = false;
            break;
        }
    }
    std::reverse(stack.layers.begin(), stack.layers.end());
    if (!ok)
        return false;

    stack.comment.clear();
    QString text;
    // One line more than the limit holds is read, so that the reader can tell a comment cut
    // short (over the limit once its last line end is left out) from a whole one.
    for (; line < file.GetLineCount() &&
           (commentLimit < 0 || stack.comment.size() <= commentLimit + 2);
         ++line) {
        file.GetLine(line, text);
        // The text file takes a trailing "$" for the wildcard mark; in the comment it is the
        // user's, shown so that it is not lost unseen (saving then asks for it to go).
        if (file.EndedInWildcardMark(line))
            text += QLatin1Char('$');
        stack.comment += text + QStringLiteral("\r\n");
    }
    return true;
}

bool CStackFile::Write(const QString& path, const StackData& stack) const
{
    return Write(path, stack, Refs(stack.layers));
}

bool CStackFile::Write(const QString& path, const StackData& stack, const LayerRefs& layers) const
{
    // A calculation of another board holds the file while it changes it in place: a save
    // now would be undone by its end, or would hand its solver a stack it did not start with.
    if (platform::HeldElsewhere(path)) {
        Error(platform::HeldElsewhereText(path));
        return false;
    }
    if (m_bSequenceMode) {
        float factor = 0.0f;
        if (!SequenceFactor(path, layers, &factor))
            return false;
        return WriteLayerFile(path, QStringLiteral("Number of layers"), layers, factor,
                              &stack.comment);
    }

    // The periods divide on reading and scale every length: refuse what cannot be a period.
    if (!(stack.periodX > 0.0f) || (TwoD() && !(stack.periodY > 0.0f))) {
        Error(path + QStringLiteral("\nThe grating periods must be greater than 0."));
        return false;
    }
    if (RefuseWildcardComment(path, stack.comment))
        return false;

    const bool twoD = TwoD();
    return model::WriteWholeFile(path, [&](CTextFile& file) {
        const QString header = WrittenHeader();
        bool ok = file.AppendValue(valString, &header);
        float v = stack.periodX;
        ok = ok && file.AppendValue(valFloat, &v, QStringLiteral("Grating Periode x in um"));
        if (twoD) {
            v = stack.periodY;
            ok = ok && file.AppendValue(valFloat, &v, QStringLiteral("Grating Periode y in um"));
            v = stack.zeta;
            ok = ok && file.AppendValue(valFloat, &v, QStringLiteral("Zeta in degrees"));
        }
        int count = int(layers.size());
        ok = ok && file.AppendValue(valInt, &count, QStringLiteral("Number of layers"));
        ok = ok && stack.superstrate.WriteBlock(&file);
        v = stack.superstrateThickness;
        ok = ok && file.AppendValue(valFloat, &v, QStringLiteral("Thickness Superstrat#####"));
        ok = ok && stack.substrate.WriteBlock(&file);
        v = stack.substrateThickness;
        ok = ok && file.AppendValue(valFloat, &v, QStringLiteral("Thickness Substrat#####"));
        ok = ok && WriteBlocks(file, layers, stack.periodX, twoD ? stack.periodY : -1.0f, 1.0f);
        return ok && WriteComment(file, stack.comment);
    });
}

bool CStackFile::WriteSequence(const QString& path, const std::vector<CLayerData>& layers) const
{
    const LayerRefs refs = Refs(layers);
    float factor = 0.0f;
    if (!SequenceFactor(path, refs, &factor))
        return false;
    return WriteLayerFile(path, QStringLiteral("Number of Layers"), refs, factor, nullptr);
}

bool CStackFile::WriteClipboard(const QString& path, const std::vector<CLayerData>& layers) const
{
    const QString header = ClipboardHeader();
    const float periodY = TwoD() ? 1.0f : -1.0f;
    return model::WriteWholeFile(path, [&](CTextFile& file) {
        int count = int(layers.size());
        return file.AppendValue(valString, &header) &&
               file.AppendValue(valInt, &count, QStringLiteral("Number of Layers")) &&
               WriteBlocks(file, Refs(layers), 1.0f, periodY, 1.0f);
    });
}

bool CStackFile::WriteLayerFile(const QString& path, const QString& countComment,
                                const LayerRefs& layers, float thicknessFactor,
                                const QString* comment) const
{
    if (comment && RefuseWildcardComment(path, *comment))
        return false;
    const QString header = SequenceHeader();
    const float periodY = TwoD() ? 1.0f : -1.0f;
    return model::WriteWholeFile(path, [&](CTextFile& file) {
        int count = int(layers.size());
        return file.AppendValue(valString, &header) &&
               file.AppendValue(valInt, &count, countComment) &&
               WriteBlocks(file, layers, 1.0f, periodY, thicknessFactor) &&
               (!comment || WriteComment(file, *comment));
    });
}

bool CStackFile::WriteBlocks(CTextFile& file, const LayerRefs& layers, float periodX,
                             float periodY, float thicknessFactor) const
{
    // Files hold the lowest layer first. Every file that is read back gets the X0 shift of
    // RF sine layers, because the reader always undoes it.
    //
    // A layer record is over a kilobyte, and its name and its media's texts lie elsewhere
    // again: a large stack's records are far apart in memory, and a layer is formatted in
    // about the time its fields take to come from there. So while layer k is written, the
    // record of the layer written two after it is fetched, and the texts of the next one
    // (whose record is there by then), instead of every field being waited for as it is
    // written. (Here in the loop: a function of its own that only fetches would be taken for
    // one that does nothing, and left out.)
    constexpr size_t kCacheLine = 64;
    for (size_t k = layers.size(); k-- > 0;) {
        if (k >= 2) {
            const char* record = reinterpret_cast<const char*>(layers[k - 2]);
            for (size_t at = 0; at < sizeof(CLayerData); at += kCacheLine)
                __builtin_prefetch(record + at);
        }
        if (k >= 1) {
            const CLayerData* next = layers[k - 1];
            __builtin_prefetch(next->m_strName.constData());
            __builtin_prefetch(next->m_medium1.m_strMaterialID.constData());
            __builtin_prefetch(next->m_medium2.m_strMaterialID.constData());
            __builtin_prefetch(next->m_arrAreas.data());
        }
        if (!layers[k]->WriteBlock(&file, periodX, periodY, thicknessFactor, CMethod() ? 1 : 0, TRUE))
            return false;
    }
    return true;
}

QStringList CStackFile::CommentLines(const QString& comment)
{
    // A bare LF or CR also ends a line: no line of the file may hold one.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    return comment.split(lineEnd);
}

int CStackFile::WildcardCommentLine(const QString& comment)
{
    const QStringList lines = CommentLines(comment);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].endsWith(QLatin1Char('$')))
            return i + 1;
    return 0;
}

QString CStackFile::WildcardCommentText(int line)
{
    return QStringLiteral("Line %1 of the comment ends in \"$\".\n"
                          "In a stack file a line ending in \"$\" marks the value that a\n"
                          "wildcard loop varies: the loop and the solvers would take this\n"
                          "comment line for it. Remove the \"$\" or write something after it.")
        .arg(line);
}

bool CStackFile::RefuseWildcardComment(const QString& path, const QString& comment)
{
    const int line = WildcardCommentLine(comment);
    if (line > 0)
        Error(path + QLatin1Char('\n') + WildcardCommentText(line));
    return line > 0;
}

bool CStackFile::WriteComment(CTextFile& file, const QString& comment)
{
    // One line per line of the comment; an empty piece gives an empty line, which a later
    // read drops.
    const QStringList pieces = CommentLines(comment);
    for (int i = 0; i < pieces.size(); ++i) {
        if (i + 1 == pieces.size() && pieces[i].isEmpty())
            break;
        if (!file.AppendLine(pieces[i]))
            return false;
    }
    return true;
}

bool CStackFile::ReadClipboard(const QString& path, std::vector<CLayerData>& layers) const
{
    layers.clear();
    CTextFile file(path, CTextFile::modeRead);
    if (!file.IsOpen())
        return false;  // the text file has said so
    int line = 0;
    QString header;
    const QString expected = ClipboardHeader();
    if (!file.ReadValue(line, valString, &header) || header != expected) {
        HeaderError(file, path, line, expected);
        return false;
    }
    ++line;
    int count = 0;
    if (!ReadLayerCount(file, &line, count)) {
        LineError(file, path, line - 1);
        return false;
    }
    const float periodY = TwoD() ? 1.0f : -1.0f;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        try {
            CLayerData layer;
            if (!layer.ReadBlock(&file, &line, TRUE, 1.0f, periodY, CMethod() ? 1 : 0,
                                 TwoD() ? CLayerData::dim2D : CLayerData::dim1D)) {
                LineError(file, path, line - 1);
                ok = false;
                break;
            }
            layers.push_back(layer);
        } catch (const std::bad_alloc&) {
            model::ShowError(kOutOfMemory);
            ok = false;
            break;
        }
    }
    std::reverse(layers.begin(), layers.end());
    return ok;
}

bool CStackFile::ClipboardOffersPaste(const QString& path) const
{
    if (!QFileInfo(path).isFile())
        return false;
    CTextFile file(path, CTextFile::modeRead);
    QString header;
    int count = 0;
    return file.ReadValue(0, valString, &header) && header == ClipboardHeader() &&
           file.ReadValue(1, valInt, &count) && count >= 1;
}
