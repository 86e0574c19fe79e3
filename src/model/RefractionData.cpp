#include "model/RefractionData.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "model/FileText.h"
#include "model/MessageBox.h"
#include "model/TextFile.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"

namespace {

struct TypeInfo {
    const char* blockName;
    int coefficients;
};

const TypeInfo kTypes[] = {
    {"Direct Input", 0}, {"File Location", 0}, {"Buchdahl", 4},  {"Cauchy", 3},
    {"Drude", 3},        {"Lorenz", 4},        {"Quad", 5},      {"Sellmeier", 5},
    {"Schott", 6},       {"Sellmeier_Schott", 6},
};

bool KnownType(int type)
{
    return type >= CRefractionData::riDirect && type <= CRefractionData::riSellmeierSchott;
}

// The value of a line when it is a plain decimal ("-1234.567891", the form the block's floats
// take), else an empty text.
QString PlainDecimal(const CTextFile& file, int line)
{
    QString text;
    if (!file.GetLine(line, text))
        return {};
    const int comment = text.indexOf(QLatin1String("//"));
    if (comment >= 0)
        text.truncate(comment);
    text = text.trimmed();
    int digits = 0, points = 0;
    for (int k = 0; k < text.size(); ++k) {
        const QChar ch = text[k];
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            ++digits;
        else if (ch == QLatin1Char('.'))
            ++points;
        else if (!(k == 0 && ch == QLatin1Char('-')))
            return {};
    }
    return digits > 0 && points <= 1 ? text : QString();
}

constexpr int kMaxCoefficients = 6;

// Whether a plain decimal text gives the value with digits that the six decimals of its float
// lose ("-1234.567891", a float's "-1234.567871"); not "1.5", which the float's "1.500000"
// names as well, nor a text the value no longer reads as.
bool FloatLosesDigits(const QString& text, float value)
{
    double read = 0.0;
    if (text.isEmpty() || !platform::ParseWholeDouble(text, &read) ||
        static_cast<float>(read) != value)
        return false;
    double written = 0.0;
    return !(platform::ParseWholeDouble(platform::FormatFixed(double(value), 6), &written) &&
             written == read);
}

}  // namespace

int CRefractionData::CoefficientCount(int type)
{
    return KnownType(type) ? kTypes[type].coefficients : -1;
}

QString CRefractionData::BlockName(int type)
{
    return KnownType(type) ? QString::fromLatin1(kTypes[type].blockName)
                           : QStringLiteral("Forbidden Index-ID");
}

CRefractionData::CoefficientDigits&
CRefractionData::CoefficientDigits::operator=(const CoefficientDigits& other)
{
    if (this == &other)
        return *this;
    if (!other.m_texts) {
        m_texts.reset();
        return *this;
    }
    if (!m_texts)
        m_texts = std::make_unique<QString[]>(kMaxCoefficients);
    std::copy(other.m_texts.get(), other.m_texts.get() + kMaxCoefficients, m_texts.get());
    return *this;
}

const QString& CRefractionData::CoefficientDigits::operator[](int i) const
{
    static const QString kNone;
    return m_texts ? m_texts[size_t(i)] : kNone;
}

void CRefractionData::CoefficientDigits::Set(int i, const QString& digits)
{
    if (!m_texts)
        m_texts = std::make_unique<QString[]>(kMaxCoefficients);
    m_texts[size_t(i)] = digits;
}

QString CRefractionData::KeptDigits(int i) const
{
    // Where the float's six decimals name the same value, the line keeps the form every
    // other float line has; only digits a float would lose are kept as the file gave them.
    const QString& text = m_coefDigits[i];
    return FloatLosesDigits(text, m_flCoef[i]) ? text : QString();
}

void CRefractionData::PutBlockKey(BlockKeyBytes& key) const
{
    // The fields of the record's type and nothing else, each text with its length before it.
    // A coefficient goes in with the digits read for it: the digits written are made from
    // these two alone, and only when the block is formatted.
    const int count = CoefficientCount(m_iType);  // -1 for a type no block is kept of
    const auto textBytes = [](const QString& text) {
        return qsizetype(sizeof(qsizetype)) + text.size() * qsizetype(sizeof(QChar));
    };
    qsizetype size = qsizetype(sizeof m_iType) + textBytes(m_strMaterialID);
    if (m_iType == riDirect) {
        size += qsizetype(sizeof m_flN + sizeof m_flK);
    } else if (m_iType == riFile) {
        size += textBytes(m_pathIndexFile);
    } else {
        for (int i = 0; i < count; ++i)
            size += qsizetype(sizeof m_flCoef[i]) + textBytes(m_coefDigits[i]);
    }
    key.resize(size);
    char* p = key.data();
    const auto put = [&p](const void* bytes, size_t n) {
        std::memcpy(p, bytes, n);
        p += n;
    };
    const auto putText = [&put](const QString& text) {
        const qsizetype n = text.size();
        put(&n, sizeof n);
        put(text.constData(), size_t(n) * sizeof(QChar));
    };
    put(&m_iType, sizeof m_iType);
    putText(m_strMaterialID);
    if (m_iType == riDirect) {
        put(&m_flN, sizeof m_flN);
        put(&m_flK, sizeof m_flK);
    } else if (m_iType == riFile) {
        putText(m_pathIndexFile);
    } else {
        for (int i = 0; i < count; ++i) {
            put(&m_flCoef[i], sizeof m_flCoef[i]);
            putText(m_coefDigits[i]);
        }
    }
}

BOOL CRefractionData::WriteBlock(CTextFile* file) const
{
    // A stack writes the same few media many times over (the substrate's medium as the
    // background of many layers, one material in many films): a block this file holds
    // already is copied.
    BlockKeyBytes bytes;
    PutBlockKey(bytes);
    const QByteArrayView key(bytes.constData(), bytes.size());
    if (file->AppendRemembered(key))
        return TRUE;
    const CTextFile::EndMark end = file->End();
    if (!FormatBlock(file))
        return FALSE;
    file->Remember(key, end);
    return TRUE;
}

BOOL CRefractionData::FormatBlock(CTextFile* file) const
{
    // The type line's comment "'<material>'   *<formula>*" goes into the file in its pieces.
    static const char* const kCoefficientComments[] = {"n1", "n2", "n3", "n4", "n5", "n6"};
    const char* const name = KnownType(m_iType) ? kTypes[m_iType].blockName : "Forbidden Index-ID";
    int type = m_iType;
    if (!file->AppendValue(valInt, &type, {"'", m_strMaterialID, "'   *", name, "*"}))
        return FALSE;
    if (!KnownType(m_iType))
        return FALSE;

    if (m_iType == riDirect) {
        float nk[2] = {m_flN, m_flK};
        return file->AppendValue(valComplex, nk, "Refraction Index");
    }
    if (m_iType == riFile)
        return file->AppendValue(valString, &m_pathIndexFile, "Refraction Index File");
    const int count = CoefficientCount(m_iType);
    for (int i = 0; i < count; ++i) {
        // The digits the file gave stay in it; the float would round them to its own.
        const QString digits = KeptDigits(i);
        float coef = m_flCoef[i];
        if (!(digits.isEmpty() ? file->AppendValue(valFloat, &coef, kCoefficientComments[i])
                               : file->AppendValue(valRawLine, &digits, kCoefficientComments[i])))
            return FALSE;
    }
    return TRUE;
}

BOOL CRefractionData::ReadBlock(CTextFile* file, int* line)
{
    const int typeLine = *line;

    // The material ID stands between the first and the last quote of the type line.
    QString text;
    file->GetLine(typeLine, text);
    const int first = text.indexOf(QLatin1Char('\''));
    if (first >= 0) {
        const int last = text.lastIndexOf(QLatin1Char('\''));
        m_strMaterialID =
            last > first ? model::FileTextPiece(text, first + 1, last - first - 1) : QString();
    }

    int type = 0;
    const BOOL typeRead = file->ReadValue(typeLine, valInt, &type);
    ++*line;
    if (!typeRead)
        return FALSE;
    m_iType = type;
    if (!KnownType(type)) {
        model::ShowError(QFileInfo(file->GetFilePath()).fileName() + QStringLiteral("\nZeile ") +
                         QString::number(typeLine) + QStringLiteral(" - index-ID not allowed"));
        return FALSE;
    }

    if (type == riDirect) {
        float nk[2];
        if (!file->ReadValue((*line)++, valComplex, nk))
            return FALSE;
        m_flN = nk[0];
        m_flK = nk[1];
        return TRUE;
    }
    if (type == riFile)
        return file->ReadValue((*line)++, valString, &m_pathIndexFile);

    // A record read from a file carries its formula's name (between the stars) as data set.
    QString comment;
    file->GetLineComment(typeLine, comment);
    const int star = comment.indexOf(QLatin1Char('*'));
    m_strDataSet.clear();
    if (star >= 0)
        m_strDataSet = model::FileTextPiece(comment, star + 1,
                                            std::max<qsizetype>(comment.size() - star - 2, 0));
    const int count = CoefficientCount(type);
    m_coefDigits.clear();
    QByteArray written;  // the six decimals a coefficient is written with
    for (int i = 0; i < count; ++i) {
        const int at = (*line)++;
        if (!file->ReadValue(at, valFloat, &m_flCoef[i]))
            return FALSE;
        // Most files hold what this program wrote: the coefficient in the form its float is
        // written in, which loses nothing. Only another text is looked at digit by digit.
        written.resize(0);
        platform::AppendFixed(written, double(m_flCoef[i]), 6);
        if (file->ValueTextIs(at, written))
            continue;
        const QString digits = PlainDecimal(*file, at);
        if (FloatLosesDigits(digits, m_flCoef[i]))
            m_coefDigits.Set(i, digits);
    }
    return TRUE;
}

void CRefractionData::GetDescription(QString& text) const
{
    Describe(text, true);
}

void CRefractionData::GetValueDescription(QString& text) const
{
    Describe(text, false);
}

void CRefractionData::Describe(QString& text, bool fileDigits) const
{
    auto f = [](float v) { return platform::FormatFixed(double(v), 3); };
    switch (m_iType) {
    case riDirect:
        text = QStringLiteral("Direct Input, Real Part: ") + f(m_flN) +
               QStringLiteral("   Imaginary Part: ") + f(m_flK);
        return;
    case riFile:
        text = QStringLiteral("File Location: ") + m_pathIndexFile;
        return;
    default:
        break;
    }
    if (!KnownType(m_iType))
        return;
    text = m_strDataSet + QStringLiteral(", ") + BlockName(m_iType);
    const int count = CoefficientCount(m_iType);
    // A coefficient shows the digits the file keeps of it, less the zeros after the third
    // decimal: 0.00354 stays 0.00354, not 0.004. Read from a file, those are the file's own
    // digits (-1234.567891, which a float would show as -1234.567871); otherwise the six
    // decimals its float is written with, so that a value typed with more digits than the
    // file keeps shows what the solver will read.
    auto coefficient = [this, fileDigits](int i) {
        QString text = fileDigits ? KeptDigits(i) : QString();
        if (text.isEmpty())
            text = platform::FormatFixed(double(m_flCoef[i]), 6);
        const int point = text.indexOf(QLatin1Char('.'));
        if (point < 0)
            return text;
        int end = text.size();
        while (end > point + 4 && text[end - 1] == QLatin1Char('0'))
            --end;
        text.truncate(end);
        return text;
    };
    for (int i = 0; i < count; ++i)
        text += (i == 5 ? QStringLiteral(" n") : QStringLiteral("  n")) + QString::number(i + 1) +
                QLatin1Char(':') + coefficient(i);
}
