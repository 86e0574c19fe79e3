#include "model/NkFile.h"

#include "model/FileText.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"

namespace {

constexpr int kCountLine = 1;
constexpr int kFirstRow = 2;

// "Error in Line" with the line counted from 1, as the stack readers say it.
QString LineError(const QString& path, int line, const QString& what)
{
    return path + QStringLiteral("\n\nError in Line %1:\n").arg(line + 1) + what;
}

// The rows of the table, or the text that says why they cannot be read.
bool ReadRows(const CTextFile& file, std::vector<NkRow>& rows, QString& error)
{
    const QString& path = file.GetFilePath();
    int count = 0;
    if (!file.ReadValue(kCountLine, valInt, &count)) {
        error = LineError(path, kCountLine,
                          QStringLiteral("The number of rows is missing or not a whole number."));
        return false;
    }
    // Both sides stay far from the int limit: the line count is bounded by the reader.
    const int present = file.GetLineCount() - kFirstRow;
    if (count < 1) {
        error = LineError(path, kCountLine,
                          QStringLiteral("The number of rows must be 1 or more, not %1.").arg(count));
        return false;
    }
    if (count > present) {
        error = LineError(path, kCountLine,
                          QStringLiteral("The number of rows is %1, but the file holds only %2 "
                                         "more lines.")
                              .arg(count)
                              .arg(present));
        return false;
    }
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float v[3];
        if (!file.ReadValue(kFirstRow + i, valFloat3, v)) {
            error = LineError(path, kFirstRow + i,
                              QStringLiteral("Row %1 does not hold wavelength, n and k.").arg(i + 1));
            rows.clear();
            return false;
        }
        rows.push_back({v[0], v[1], v[2]});
    }
    return true;
}

}  // namespace

QString NkMaterialId(const QString& header)
{
    static const QString kColor = QStringLiteral("color:");
    return header.startsWith(kColor) ? model::FileTextPiece(header, kColor.size()) : QString();
}

bool ReadNkFile(const QString& path, NkRead what, NkTable* table, QString* error)
{
    *table = NkTable();
    if (error)
        error->clear();
    const CTextFile file(path, CTextFile::modeRead);
    if (!file.IsOpen())
        return false;   // the text file has said why
    file.GetLine(0, table->header);
    if (what == NkRead::Header)
        return true;
    QString text;
    if (ReadRows(file, table->rows, text))
        return true;
    if (error)
        *error = text;
    else
        model::ShowError(text);
    return false;
}
