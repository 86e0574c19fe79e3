#pragma once
// Stack, sequence and clipboard files: whole files read and written for the stack editor.
// A stack file holds the periods, the superstrate and substrate media and the layers; a
// sequence file holds layers with relative geometry and thicknesses that add up to 1; the
// clipboard file carries cut or copied layers to a later paste. Layers are always handed over
// in the editor's list order: the first element is the top layer (files hold them lowest
// first). Every failure is reported to the user here, naming the file and the line.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/LayerData.h"
#include "model/Method.h"
#include "model/RefractionData.h"

class CTextFile;

// Layers in list order ([0] the top layer) as pointers to records held elsewhere: a file is
// written from them where they stand, without copying them.
using LayerRefs = std::vector<const CLayerData*>;

struct StackData {
    float periodX = 0.5f;   // µm
    float periodY = -1.0f;  // µm; -1 in 1D
    float zeta = 0.0f;      // non-orthogonality angle, degrees (2D only)
    CRefractionData superstrate;
    float superstrateThickness = 0.0f;
    CRefractionData substrate;
    float substrateThickness = 0.0f;
    std::vector<CLayerData> layers;  // list order: [0] is the top layer
    QString comment;                 // free comment, lines separated by "\r\n"
};

class CStackFile {
public:
    // In sequence mode the stack file is a sequence file (no periods, no media).
    CStackFile(model::Method method, bool sequenceMode);

    // A file name whose last four characters, in lower case, are ".seq".
    static bool IsSequenceName(const QString& path);

    QString WrittenHeader() const;   // first line of a stack or sequence file written now
    QString ExpectedHeader() const;  // what reading expects (stacks: its first 8 characters)
    QString SequenceHeader() const;  // first line of every sequence file written now
    QString ClipboardHeader() const;

    // Reads a stack or sequence file whose header stands at firstLine. FALSE after a message;
    // the layers read before a failure stay in stack.layers. With a comment limit, reading
    // the comment stops once it holds more characters than that. With a sink, every layer
    // goes there as it is read (the lowest first) instead of into stack.layers.
    using LayerSink = std::function<void(CLayerData&&)>;
    bool Read(const QString& path, StackData& stack, int firstLine = 0,
              qsizetype commentLimit = -1, const LayerSink& take = {});
    // Whether the last Read met the old 2D layout ("2D_Stack" without zeta).
    bool ReadOldLayout() const { return m_bOldLayout; }

    // Writes a whole stack file (or, in sequence mode, the sequence being edited, with its
    // thicknesses scaled to add up to 1). The file is replaced only when every line could be
    // written; otherwise it stays as it was and the failure is reported.
    bool Write(const QString& path, const StackData& stack) const;
    // The same with the layers held elsewhere (the stack editor's list); stack.layers is not
    // looked at.
    bool Write(const QString& path, const StackData& stack, const LayerRefs& layers) const;

    // "Seq. Save": the given layers (list order) as a sequence file, without comment.
    bool WriteSequence(const QString& path, const std::vector<CLayerData>& layers) const;

    // The clipboard file with the given layers (list order), geometry relative.
    bool WriteClipboard(const QString& path, const std::vector<CLayerData>& layers) const;
    // Reads the clipboard's layers in list order. FALSE after a message.
    bool ReadClipboard(const QString& path, std::vector<CLayerData>& layers) const;
    // Whether Paste is offered: the file exists, its header fits and it holds a layer. Silent.
    bool ClipboardOffersPaste(const QString& path) const;

    // The free comment's first line that ends in "$" (counted from 1), 0 when none. No such
    // line can be written: it would be read as the stack's wildcard line.
    static int WildcardCommentLine(const QString& comment);
    // What the refusal of such a line says.
    static QString WildcardCommentText(int line);

private:
    bool TwoD() const { return m_method == model::Method::TwoD; }
    bool CMethod() const { return m_method == model::Method::CMethod1D; }
    int Digit() const { return TwoD() ? 2 : 1; }
    bool WriteLayerFile(const QString& path, const QString& countComment,
                        const LayerRefs& layers, float thicknessFactor,
                        const QString* comment) const;
    bool WriteBlocks(CTextFile& file, const LayerRefs& layers, float periodX, float periodY,
                     float thicknessFactor) const;
    static QStringList CommentLines(const QString& comment);
    // True, after the message, when the comment holds a line ending in "$".
    static bool RefuseWildcardComment(const QString& path, const QString& comment);
    static bool WriteComment(CTextFile& file, const QString& comment);

    model::Method m_method;
    bool m_bSequenceMode;
    bool m_bOldLayout = false;
};
