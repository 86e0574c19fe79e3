#pragma once
// How the refractive index of one medium is given: a direct complex index, an n&k file, or
// one of eight dispersion formulas with their coefficients. The record writes and reads its
// own block of lines (the index block) inside stack, sequence, clipboard and other control
// files; the solvers evaluate it, this program only stores and passes it on.

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <memory>

#include "platform/WinTypes.h"

class CTextFile;

class CRefractionData {
public:
    enum Type {
        riDirect = 0,
        riFile = 1,
        riBuchdahl = 2,
        riCauchy = 3,
        riDrude = 4,
        riLorenz = 5,
        riQuad = 6,
        riSellmeier = 7,
        riSchott = 8,
        riSellmeierSchott = 9,
    };

    int m_iType = riDirect;
    int m_iReserved = 0;         // handed to the index editor; no file holds it
    float m_flN = 1.0f;          // direct input: real part
    float m_flK = 0.0f;          // direct input: imaginary part
    QString m_pathIndexFile;     // n&k file of a file input
    QString m_strDataSet;        // dispersion data set the coefficients came from
    QString m_strMaterialID;     // key of the material colour table
    float m_flCoef[6] = {0, 0, 0, 0, 0, 0};
    // The coefficients' digits as the block read gave them, kept only where the six decimals
    // of a float would lose some: while a coefficient still reads as its digits, the summary
    // shows them and the block writes them. Most media keep none and cost one pointer, so a
    // stack of many layers is not held twice over.
    class CoefficientDigits {
    public:
        CoefficientDigits() = default;
        CoefficientDigits(const CoefficientDigits& other) { *this = other; }
        CoefficientDigits& operator=(const CoefficientDigits& other);
        CoefficientDigits(CoefficientDigits&&) noexcept = default;
        CoefficientDigits& operator=(CoefficientDigits&&) noexcept = default;
        // The digits kept for coefficient i (0 to 5), or an empty text.
        const QString& operator[](int i) const;
        void Set(int i, const QString& digits);
        void clear() { m_texts.reset(); }

    private:
        std::unique_ptr<QString[]> m_texts;  // six texts, or none
    };
    CoefficientDigits m_coefDigits;
    float m_flXPos = 0.0f;       // area of an RCWA discrete layer: x position, relative
    float m_flX1 = 0.25f;        // patch rectangle, relative: left x
    float m_flY1 = 0.75f;        // upper y
    float m_flX2 = 0.75f;        // right x
    float m_flY2 = 0.25f;        // lower y

    // Appends the index block. FALSE when a line cannot be appended or the type is unknown
    // (then only the type line, marked "Forbidden Index-ID", is written).
    BOOL WriteBlock(CTextFile* file) const;

    // Reads the index block starting at *line and leaves *line behind the last line read.
    // FALSE on the first line that does not read; an unknown type is also reported.
    BOOL ReadBlock(CTextFile* file, int* line);

    // One line of text describing the index, for lists and labels.
    void GetDescription(QString& text) const;
    // The same line made from the values alone (a coefficient with the six decimals of its
    // float, whatever digits its file gave): two media that read the same describe the same.
    void GetValueDescription(QString& text) const;

    // Number of coefficients of a dispersion formula (0 for direct and file inputs, -1 for
    // an unknown type) and the name written into the block comment.
    static int CoefficientCount(int type);
    static QString BlockName(int type);

private:
    // The digits of coefficient i the block keeps, or an empty text: the file's digits while
    // the coefficient still reads as them.
    QString KeptDigits(int i) const;
    void Describe(QString& text, bool fileDigits) const;
    // The bytes of every field the index block is written from: equal keys, equal blocks.
    // Made for every medium written, so it goes into room on the stack.
    using BlockKeyBytes = QVarLengthArray<char, 256>;
    void PutBlockKey(BlockKeyBytes& key) const;
    BOOL FormatBlock(CTextFile* file) const;
};
