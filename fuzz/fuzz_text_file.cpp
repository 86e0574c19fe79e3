// Arbitrary bytes as a control text file: open it and read every line as every value type.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "model/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The scratch path is computed once per process and each input overwrites the same file.
    static const QString path = fuzz::ScratchPath(".txt");
    if (!fuzz::WriteScratch(path, data, size))
        return 0;
    CTextFile file(path, CTextFile::modeRead);
    int type = 0;
    file.GetWildcardLine(&type);
    QString text;
    // The loop runs from -1 to the line count inclusive, so every reader also gets one index
    // before the first line and one past the last.
    for (int line = -1; line <= file.GetLineCount(); ++line) {
        file.GetLine(line, text);
        file.GetLineComment(line, text);
        file.GetValueType(line, &type);
        // Every line is read as each value type from valInt through valIntPair; the switch points
        // value at storage shaped for that type, and any other type falls back to the six-float
        // array.
        for (int t = valInt; t <= valIntPair; ++t) {
            int i[2];
            float f[6];
            double d;
            QString s;
            ORDERANGLEStag oa;
            ORDERPAIRANGLEStag opa;
            void* value = f;
            switch (t) {
            case valInt:
            case valLogical:
            case valIntPair: value = i; break;
            case valString:
            case valRawLine: value = &s; break;
            case valOrderAngles: value = &oa; break;
            case valOrderPairAngles: value = &opa; break;
            case valDouble: value = &d; break;
            default: break;
            }
            file.ReadValue(line, t, value);
        }
    }
    return 0;
}
