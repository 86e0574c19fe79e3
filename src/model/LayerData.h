#pragma once
// One layer of a stack: its type, name, thickness and whatever geometry and media its type
// needs. One record type serves all layer types; each uses the fields it needs and leaves the
// others at their defaults. The record writes and reads its own block of a stack, sequence or
// clipboard file (LayerBlock.cpp).

#include <QString>
#include <vector>

#include "model/RefractionData.h"
#include "model/TextFile.h"
#include "platform/WinTypes.h"

class CLayerData {
public:
    enum Type {
        ltThinFilm = 0,
        ltRFPolygon = 1,
        ltRFSinus = 2,
        ltRCWADiscrete = 3,
        ltRCWAGradient = 4,
        ltSlicingPolygon = 5,
        ltSlicingFourier = 6,
        ltSequence = 7,
        ltEllipse = 8,
        ltPatch = 9,
        ltFill2D = 10,
        ltCone3D = 11,
        ltTwoEllipses = 12,  // only while a block with identifier 10 is read
        ltMultiSlice = 13,
        ltCParallel = 14,
    };

    // Defaults; the ellipse defaults depend on whether the board's method is "2D" now.
    CLayerData();
    // Copies take every field but the background rectangles, a working list of the writer.
    CLayerData(const CLayerData& other);
    CLayerData& operator=(const CLayerData& other);
    // A move takes every field, the background rectangles with the patches they belong to.
    CLayerData(CLayerData&& other) noexcept = default;
    CLayerData& operator=(CLayerData&& other) noexcept = default;

    int m_iType = ltThinFilm;
    QString m_strName = QStringLiteral("no name");
    QString m_pathGradientFile;
    QString m_pathMultiSliceFile;
    QString m_pathSequenceFile = QStringLiteral("sequence.seq");
    QString m_pathFill2DFile;
    float m_flThickness = 1.0f;
    float m_flSkewAngle = 0.0f;
    float m_flX0 = 0.0f;
    float m_flCDy1 = 0.5f;
    float m_flSy1 = 0.0f;
    float m_flCDx1 = 0.0f;
    float m_flSx1 = 0.0f;
    float m_flPower1 = 0.0f;
    float m_flCDy2 = 0.0f;
    float m_flSy2 = 0.0f;
    float m_flCDx2 = 0.0f;
    float m_flSx2 = 0.0f;
    float m_flPower2 = 0.0f;
    float m_flPowerVertical = 1.0f;
    float m_flSliceStep1 = 0.02f;
    float m_flSliceStep2 = 0.02f;
    int m_iInterfacePoints = 30;
    CRefractionData m_medium1;
    CRefractionData m_medium2;
    CRefractionData m_medium3;
    std::vector<float> m_arrPoints;              // polygon points as x, z pairs
    std::vector<CRefractionData> m_arrAreas;     // RCWA areas or patches
    // y1, x1, y2, x2 of the background rectangles: a working list that writing a patch block
    // fills, so that a record is written as it stands (const) and not copied first.
    mutable std::vector<FLOAT4tag> m_arrBackground;
    std::vector<FLOAT4tag> m_arrCoefficients;    // XA, XP, ZA, ZP rows
    BOOL m_bOrthogonal = TRUE;
    BOOL m_bSecondEllipse = FALSE;
    BOOL m_bSameIndex2 = FALSE;
    float m_flAngle1 = 0.0f;
    float m_flAngle2 = 0.0f;
    int m_iResolution = 5;
    int m_iSlices = 5;
    float m_flDistance = 0.0f;
    int m_iListIndex = -1;  // row in the stack editor's list (0 = top); -1 until it is set

    // The identifier a block of this record starts with, in a 2D or a 1D file.
    int LayerIdentifier(bool twoD) const;
    // The type an identifier's magnitude stands for; -1 for none. In 2D files 10 gives
    // ltTwoEllipses, which the reader turns into an ellipse with a second ellipse.
    static int TypeFromIdentifier(int magnitude, bool twoD, bool cMethod);

    // Appends the layer block. periodY < 0 marks a 1D file; cMethod 1 a C-method file;
    // shiftX0 shifts the X0 of RF sine layers as stack files hold it (the reader always
    // undoes that shift, so every file that is read back must be written with it). The
    // record itself is not changed, but for the background rectangles, which are recomputed.
    BOOL WriteBlock(CTextFile* file, float periodX, float periodY, float thicknessFactor,
                    int cMethod, BOOL shiftX0 = TRUE) const;

    // Which identifier table a block is read with: the file's header decides where the caller
    // knows it; otherwise a period y above 0 means a 2D file.
    enum FileDimension { dimByPeriodY, dim1D, dim2D };

    // Reads the block at *line and leaves *line behind the last line read (on failure behind
    // the line that failed). cMethod 1 marks a C-method file; newFormat FALSE reads ellipse
    // blocks in the old layout. Lengths are divided by the periods (a period of 0 gives 0:
    // the writer had nothing else to write).
    BOOL ReadBlock(CTextFile* file, int* line, BOOL newFormat, float periodX, float periodY,
                   int cMethod, FileDimension dimension = dimByPeriodY);

    // Background rectangles of the current patches, appended to m_arrBackground.
    // FALSE after the out-of-memory message.
    BOOL DecomposePatches() const;
};
