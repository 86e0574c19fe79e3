#pragma once
// The sliced view of the slicing pages: the sequence file the slicing program wrote, read
// with the record's own readers (every index block as the layer block holds it) and turned
// into coloured rectangles, the slices stacked upward from z = 0 in file order, each slice's
// segments from x = 0 to their right ends and a closing rectangle to the period's end in the
// slice's first colour. Widget-free: the page shows the messages and draws the rectangles.

#include <QString>
#include <QStringList>
#include <vector>

#include "model/RefractionData.h"
#include "platform/WinColor.h"

namespace stack::slicing {

struct SlicedView {
    // Four floats (x1, y1, x2, y2) per rectangle, ending with a rectangle of four zeros.
    std::vector<float> rects;
    std::vector<platform::COLORREF> colours;  // one per rectangle, the last 0
    QStringList messages;  // what went wrong, in order; each is shown
    // False when the file failed its check (not opened, wrong header, a line that does not
    // read): then nothing is drawn and the chart keeps what it showed.
    bool drawable = false;
    unsigned Items() const { return static_cast<unsigned>(colours.size()); }
};

// Segments whose medium has the values of medium 1 (2) take colour1 (colour2), whatever
// digits each file gave them; any other medium is named in a message and drawn in colour 0.
SlicedView ReadSlicedView(const QString& path, const CRefractionData& medium1,
                          const CRefractionData& medium2, platform::COLORREF colour1,
                          platform::COLORREF colour2);

}  // namespace stack::slicing
