#pragma once
// A stack of the usual layer kinds for the benchmarks that save and open stacks: thin films,
// polygon and sine profiles, discrete RCWA layers and sequences, media given directly and by
// a formula.

#include <QString>
#include <algorithm>

#include "stack/files/StackFile.h"

namespace bench {

// So many layers, named "layer <n>" and, with a name length, a note of that many characters
// after it; commentLines lines of 1000 characters of comment.
inline StackData MakeStack(int layers, int nameLength = 0, int commentLines = 0)
{
    StackData stack;
    stack.periodX = 0.6f;
    stack.superstrate.m_strMaterialID = QStringLiteral("Air");
    stack.substrate.m_iType = CRefractionData::riSellmeier;
    stack.substrate.m_strMaterialID = QStringLiteral("BK7");
    const float sellmeier[5] = {1.03961f, 0.231792f, 1.01047f, 0.00600070f, 0.0200179f};
    std::copy(sellmeier, sellmeier + 5, stack.substrate.m_flCoef);
    const QString note = nameLength > 0 ? QLatin1Char(' ') + QString(nameLength, QLatin1Char('n'))
                                        : QString();
    for (int i = 0; i < layers; ++i) {
        CLayerData l;
        l.m_strName = QStringLiteral("layer %1").arg(i) + note;
        const int kinds[] = {CLayerData::ltThinFilm, CLayerData::ltRFPolygon, CLayerData::ltRFSinus,
                             CLayerData::ltRCWADiscrete, CLayerData::ltSequence};
        l.m_iType = kinds[i % 5];
        l.m_flThickness = 0.1f + 0.001f * float(i % 97);
        l.m_medium1.m_strMaterialID = QStringLiteral("SiO2");
        l.m_medium1.m_flN = 1.45f + 0.0001f * float(i % 13);
        l.m_medium2 = stack.substrate;
        if (l.m_iType == CLayerData::ltRCWADiscrete) {
            l.m_arrAreas.resize(3);
            for (size_t a = 0; a < 3; ++a) {
                l.m_arrAreas[a].m_flN = 1.5f + 0.5f * float(a);
                l.m_arrAreas[a].m_flXPos = 0.25f * float(a + 1);
            }
        }
        stack.layers.push_back(l);
    }
    const QString line = QString(1000, QLatin1Char('c')) + QStringLiteral("\r\n");
    for (int i = 0; i < commentLines; ++i)
        stack.comment += line;
    return stack;
}

}  // namespace bench
