#pragma once
// A sequence file as the pictures read it (a control text file): line 1 the entry count,
// then the entries, each starting with its layer identifier. An RCWA slice (4) gives its
// segments, each with the index block's type, the material identifier quoted in the type
// line's comment, the n&k file its value line names and the relative x of its right edge,
// then the height fraction; a thin film (1) gives its index block's type, identifier and
// height fraction. Reading stops at an entry of any other kind and at the first line that
// does not read.

#include <QString>
#include <vector>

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
};

// Reads the file through the control text file (which reports a file it cannot open). A
// file that does not exist gives nothing, without a word.
SequenceContents ReadSequenceFile(const QString& path);

}  // namespace geometry
