#pragma once
// A sequence file as the pictures read it (a control text file): line 1 the entry count,
// then the entries, each starting with its layer identifier. An RCWA slice (4) gives its
// segments, each with the index block's type, the material identifier quoted in the type
// line's comment, the n&k file its value line names and the relative x of its right edge,
// then the height fraction; a thin film (1) gives its index block's type, identifier and
// height fraction. Reading stops at an entry of any other kind and at the first line that
// does not read.
// A 2D sequence file holds layer blocks instead, read into layer records.

#include <QString>
#include <vector>

#include "model/LayerData.h"

namespace geometry {

struct SequenceMaterial {
    int indexType = 0;  // of the index block; 1: an n&k file
    QString id;         // the text between the first pair of quotes of the type line's comment
    QString nkFile;     // index type 1: the file on the value line (quoted or not)
};

struct SequenceSegment {
    SequenceMaterial material;
    float right = 0.0f;  // relative x of the right edge
};

struct SequenceEntry {
    bool slice = true;  // an RCWA slice; otherwise a thin film
    std::vector<SequenceSegment> segments;  // slice
    SequenceMaterial film;                  // thin film
    float height = 0.0f;                    // fraction of the layer's thickness
};

struct SequenceContents {
    std::vector<SequenceEntry> entries;  // whole entries, the lowest first
    bool otherKind = false;  // reading stopped at an entry neither slice nor thin film
    bool whole = false;      // every entry the file counts was read
};

// Reads the file through the control text file (which reports a file it cannot open). A
// file that does not exist gives nothing, without a word.
SequenceContents ReadSequenceFile(const QString& path);

// A 2D sequence file: the header "2D_Stack_Sequence", the number of layers, then that many
// layer blocks whose thicknesses give each layer's share of the whole. Its lengths come in
// one of two kinds, which the writers tell apart: the stack editor ("Seq. Save") writes them
// relative to the period, with its block writer's comments; the cone's slicing writes µm of
// the stack's periods, its ellipses with comments of its own ("CDx,CDy,Sx,Sy Top") and its
// slices named "Slice #:   1", "Slice #:   2", ... The sequence editor keeps the numbers and
// names it reads and writes its own comments: a cone's file it saved again is told by the
// names of its slices.
enum class SequenceLengths {
    Relative,     // fractions of the period (also a file whose layers hold no lengths)
    Micrometres,  // µm of the stack's periods
    Unknown,      // neither writer's comments, or both writers' in one block, or both kinds
                  // in one file
};

struct SequenceLayers {
    std::vector<CLayerData> layers;  // the lowest first, lengths relative to the period
    bool whole = false;              // the header is right and every block read
    SequenceLengths lengths = SequenceLengths::Relative;
};

// Reads the blocks; lengths in µm are divided by the periods, as the stack's own blocks, so
// that every layer read holds relative lengths. A file whose kind cannot be told is read as
// relative and says so in lengths. A file that does not exist gives nothing, without a word;
// a block that does not read ends the reading.
SequenceLayers ReadSequenceLayers(const QString& path, float periodX, float periodY);

}  // namespace geometry
