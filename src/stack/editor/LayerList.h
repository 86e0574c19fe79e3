#pragma once
// The stack editor's list of layers without a window: one row per layer record, the top layer
// first, each with its selection, the texts of its columns and the way the row came into the
// list. Every list action of the editor (add after the selection, edit, rename, delete, move
// several rows, the rows that copy, cut and Seq. Save take, paste in order) is an operation
// here, so tests call them directly and the dialog only mirrors the rows.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "model/LayerData.h"
#include "model/Method.h"

namespace stack {

// How a row came into the list: the type label of a few types says so.
enum class RowOrigin { Read, Added, Edited, Pasted };

class CLayerList {
public:
    explicit CLayerList(model::Method method);

    int Count() const { return static_cast<int>(m_rows.size()); }
    CLayerData& Layer(int row) { return *m_rows[static_cast<size_t>(row)].layer; }
    const CLayerData& Layer(int row) const { return *m_rows[static_cast<size_t>(row)].layer; }
    // The records in list order (the top layer first), for writing and drawing.
    std::vector<const CLayerData*> LayerPointers() const;

    bool IsSelected(int row) const { return m_rows[static_cast<size_t>(row)].selected; }
    void SetSelected(int row, bool selected) { m_rows[static_cast<size_t>(row)].selected = selected; }
    void ClearSelection();
    std::vector<int> SelectedRows() const;

    // Replaces the whole list with the layers read from a file (list order).
    void Load(std::vector<CLayerData> layers);
    void Load(std::vector<std::unique_ptr<CLayerData>> layers);

    // The row a new layer goes to: after the last selected row, or at the end.
    int InsertionRow() const;
    // Add: inserts the layer at InsertionRow(), deselects every other row and selects the new
    // one. Returns its row.
    int Add(const CLayerData& layer);
    // Paste: inserts the layers (in their order) at InsertionRow(); no row stays selected.
    // Returns the row of the first one.
    int Paste(const std::vector<CLayerData>& layers);

    // Edit: of the selected rows only the last stays selected; its record carries its row as
    // the list index. -1 when no row is selected.
    int PrepareEdit();
    // After the layer dialog changed the row's record.
    void MarkEdited(int row);

    // In-place renaming: an empty text is refused (false).
    bool Rename(int row, const QString& name);

    // Deletes every selected row with its record.
    void DeleteSelected();
    // Every selected row changes places with its neighbour unless that one is selected too or
    // the row is already at the end. Selections move with the rows.
    void MoveSelectedUp();
    void MoveSelectedDown();

    // Copy and cut: the selected records in list order.
    std::vector<CLayerData> SelectedLayers() const;

    // Seq. Save: deselects the rows a sequence cannot hold (slicing polygon, slicing Fourier,
    // sequence) and returns the rows that stay selected.
    std::vector<int> SequenceSelection();

    // The texts of the row's columns, first to last (the column count depends on the method).
    QStringList RowTexts(int row) const;
    // Column headings and widths of the method.
    static QStringList Headings(model::Method method);
    static std::vector<int> ColumnWidths(model::Method method);
    // The type label (column 2) of a layer type after the row came in this way.
    static QString TypeLabel(int type, RowOrigin origin, bool cMethod);

private:
    // What the top row of a C-method stack shows: it has no previous interface.
    enum class TopDisplay {
        Full,            // every column (Add and Paste, rows below the top)
        NoDistance,      // after reading, editing and moving
        ThicknessOnly,   // the new top row after the old one was deleted or cut
    };
    struct Row {
        std::unique_ptr<CLayerData> layer;
        bool selected = false;
        RowOrigin origin = RowOrigin::Read;
        TopDisplay top = TopDisplay::Full;
    };

    bool CMethod() const { return m_method == model::Method::CMethod1D; }
    static Row MakeRow(const CLayerData& layer, RowOrigin origin);
    void SwapRows(int a, int b);

    model::Method m_method;
    std::vector<Row> m_rows;
};

}  // namespace stack
