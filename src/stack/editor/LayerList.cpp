/*
 * Keeps the stack editor's layers as an ordered list of rows. Each row owns its layer record and
 * carries a selection flag, an origin tag and how the top row's columns are shown. The editing
 * steps work on the selected rows and leave the selection set for the next action. RowTexts,
 * Headings and ColumnWidths give the list view its cells: one column layout for the C-method and
 * another for the rest.
 */
#include "stack/editor/LayerList.h"

#include <algorithm>

#include "platform/NumberText.h"

namespace stack {

namespace {

QString Nanometres(float microns)
{
    // Lengths are held in microns and shown in nanometres, so 0.125 is shown as 125.
    return platform::FormatFixed(static_cast<double>(microns) * 1000.0, 12, 3);
}

// Layers whose only length is the distance to the interface below them: a C-method plane and
// a layer parallel to the previous interface.
bool IsPlane(int type)
{
    return type == CLayerData::ltThinFilm || type == CLayerData::ltCParallel;
}

}  // namespace

CLayerList::CLayerList(model::Method method) : m_method(method) {}

CLayerList::Row CLayerList::MakeRow(const CLayerData& layer, RowOrigin origin)
{
    Row row;
    row.layer = std::make_unique<CLayerData>(layer);
    row.origin = origin;
    return row;
}

// The pointers point into the rows' own records. Load and DeleteSelected free those records. Swaps
// and inserts move only the owning pointers, so the records stay where they are.
std::vector<const CLayerData*> CLayerList::LayerPointers() const
{
    std::vector<const CLayerData*> layers;
    layers.reserve(m_rows.size());
    for (const Row& r : m_rows)
        layers.push_back(r.layer.get());
    return layers;
}

void CLayerList::ClearSelection()
{
    for (Row& r : m_rows)
        r.selected = false;
}

std::vector<int> CLayerList::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < Count(); ++i)
        if (m_rows[static_cast<size_t>(i)].selected)
            rows.push_back(i);
    return rows;
}

void CLayerList::Load(std::vector<CLayerData> layers)
{
    std::vector<std::unique_ptr<CLayerData>> records;
    records.reserve(layers.size());
    for (CLayerData& layer : layers)
        records.push_back(std::make_unique<CLayerData>(std::move(layer)));
    Load(std::move(records));
}

void CLayerList::Load(std::vector<std::unique_ptr<CLayerData>> layers)
{
    m_rows.clear();
    m_rows.reserve(layers.size());
    for (auto& layer : layers) {
        Row row;
        row.layer = std::move(layer);
        m_rows.push_back(std::move(row));
    }
    // Loaded rows start unselected, and the first row hides its distance.
    if (!m_rows.empty())
        m_rows.front().top = TopDisplay::NoDistance;
}

int CLayerList::InsertionRow() const
{
    const std::vector<int> selected = SelectedRows();
    // New rows go after the last selected row, or at the end when nothing is selected. With rows 1
    // and 3 of five selected, they go in at 4.
    return selected.empty() ? Count() : selected.back() + 1;
}

int CLayerList::Add(const CLayerData& layer)
{
    const int at = InsertionRow();
    ClearSelection();
    Row row = MakeRow(layer, RowOrigin::Added);
    // The new layer is told its place in the list and becomes the only selected row.
    row.layer->m_iListIndex = at;
    row.selected = true;
    m_rows.insert(m_rows.begin() + at, std::move(row));
    return at;
}

int CLayerList::Paste(const std::vector<CLayerData>& layers)
{
    const int at = InsertionRow();
    ClearSelection();
    int row = at;
    for (const CLayerData& layer : layers)
        m_rows.insert(m_rows.begin() + row++, MakeRow(layer, RowOrigin::Pasted));
    return at;
}

int CLayerList::PrepareEdit()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return -1;
    // Only the last selected row stays selected; it is the one to edit, and its layer is told its
    // index.
    ClearSelection();
    const int row = selected.back();
    m_rows[static_cast<size_t>(row)].selected = true;
    Layer(row).m_iListIndex = row;
    return row;
}

void CLayerList::MarkEdited(int row)
{
    Row& r = m_rows[static_cast<size_t>(row)];
    // Edited rows get the labels TypeLabel gives edited layers; an edited top row hides its
    // distance.
    r.origin = RowOrigin::Edited;
    if (row == 0)
        r.top = TopDisplay::NoDistance;
}

bool CLayerList::Rename(int row, const QString& name)
{
    // An empty name is refused and the old one is kept.
    if (name.isEmpty())
        return false;
    Layer(row).m_strName = name;
    return true;
}

void CLayerList::DeleteSelected()
{
    // Taken before the erase. If the top row goes, the new top row shows only its thickness, in
    // the corrugation column.
    const bool topGoes = !m_rows.empty() && m_rows.front().selected;
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [](const Row& r) { return r.selected; }),
                 m_rows.end());
    if (topGoes && !m_rows.empty())
        m_rows.front().top = TopDisplay::ThicknessOnly;
}

void CLayerList::SwapRows(int a, int b)
{
    std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
    // A row that comes to the top loses its distance; one that leaves it shows every column.
    if (a == 0 || b == 0)
        m_rows.front().top = TopDisplay::NoDistance;
}

void CLayerList::MoveSelectedUp()
{
    // Walked from the top, so a block of selected rows moves up by one and keeps its order. With
    // rows 2 and 3 selected, row 2 swaps with 1, then row 3 swaps with the row now at 2, leaving 1
    // and 2 selected. A selected row at the top does not move.
    for (int i = 1; i < Count(); ++i)
        if (m_rows[static_cast<size_t>(i)].selected && !m_rows[static_cast<size_t>(i - 1)].selected)
            SwapRows(i - 1, i);
}

void CLayerList::MoveSelectedDown()
{
    // The mirror of MoveSelectedUp, walked from the bottom so that a block moves down together.
    for (int i = Count() - 2; i >= 0; --i)
        if (m_rows[static_cast<size_t>(i)].selected && !m_rows[static_cast<size_t>(i + 1)].selected)
            SwapRows(i, i + 1);
}

std::vector<CLayerData> CLayerList::SelectedLayers() const
{
    std::vector<CLayerData> layers;
    for (const Row& r : m_rows)
        if (r.selected)
            layers.push_back(*r.layer);
    return layers;
}

std::vector<int> CLayerList::SequenceSelection()
{
    for (Row& r : m_rows) {
        const int type = r.layer->m_iType;
        // These types are dropped from the selection itself, not just from the result; the rows
        // still selected are returned.
        if (type == CLayerData::ltSlicingPolygon || type == CLayerData::ltSlicingFourier ||
            type == CLayerData::ltSequence)
            r.selected = false;
    }
    return SelectedRows();
}

QStringList CLayerList::RowTexts(int row) const
{
    const Row& r = m_rows[static_cast<size_t>(row)];
    const CLayerData& layer = *r.layer;
    QStringList texts{layer.m_strName, QString::number(row + 1),
                      TypeLabel(layer.m_iType, r.origin, CMethod())};
    if (!CMethod()) {
        texts << Nanometres(layer.m_flThickness);
    } else {
        // Only row 0 uses its stored display; every other row shows both columns.
        const TopDisplay top = row == 0 ? r.top : TopDisplay::Full;
        QString corrugation, distance;
        // ThicknessOnly puts the thickness in the corrugation column and leaves the distance
        // blank.
        if (top == TopDisplay::ThicknessOnly) {
            corrugation = Nanometres(layer.m_flThickness);
        } else if (IsPlane(layer.m_iType)) {
            // A plane's thickness is the distance to the interface below it.
            if (top == TopDisplay::Full)
                distance = Nanometres(layer.m_flThickness);
        } else {
            corrugation = Nanometres(layer.m_flThickness);
            if (top == TopDisplay::Full)
                distance = Nanometres(layer.m_flDistance);
        }
        // Both cells are added every time, blank where nothing applies, so the row lines up with
        // the six C-method headings.
        texts << corrugation << distance;
    }
    texts << layer.m_medium1.m_strMaterialID;
    return texts;
}

QStringList CLayerList::Headings(model::Method method)
{
    // Six columns for C-method 1D, the corrugation and distance cells of RowTexts among them; five
    // for any other method.
    if (method == model::Method::CMethod1D)
        return {QStringLiteral("Interface"), QStringLiteral("No."), QStringLiteral("Typ"),
                QStringLiteral("Corrugation/nm"), QStringLiteral("Distance/nm"),
                QStringLiteral("Material")};
    return {QStringLiteral("Layer"), QStringLiteral("No."), QStringLiteral("Typ"),
            QStringLiteral("Thickness/nm"), QStringLiteral("Material")};
}

std::vector<int> CLayerList::ColumnWidths(model::Method method)
{
    if (method == model::Method::CMethod1D)
        return {150, 40, 220, 100, 100, 80};
    return {150, 40, 220, 120, 80};
}

QString CLayerList::TypeLabel(int type, RowOrigin origin, bool cMethod)
{
    // Only the polygon and sinus labels use the prefix.
    const QString prefix = cMethod ? QStringLiteral("CM-") : QStringLiteral("RF-");
    switch (type) {
    case CLayerData::ltThinFilm:
        return QStringLiteral("Thin Film");
    case CLayerData::ltRFPolygon:
        return prefix + QStringLiteral("Layer Polygon");
    case CLayerData::ltRFSinus:
        return prefix + QStringLiteral("Layer Sinus");
    case CLayerData::ltRCWADiscrete:
        // RCWA and multi-slice labels depend on the row's origin. An added discrete slice reads
        // "discrete" and an edited one reads "hard"; any other origin gets the long form.
        if (origin == RowOrigin::Added)
            return QStringLiteral("RCWA-Slice discrete");
        if (origin == RowOrigin::Edited)
            return QStringLiteral("RCWA-Slice hard");
        return QStringLiteral("RCWA-Slice, Hard Transition");
    case CLayerData::ltRCWAGradient:
        if (origin == RowOrigin::Added || origin == RowOrigin::Edited)
            return QStringLiteral("RCWA-Slice gradient");
        return QStringLiteral("RCWA-Slice, Soft Transition");
    case CLayerData::ltSlicingPolygon:
        return QStringLiteral("Slicing Polygon");
    case CLayerData::ltSlicingFourier:
        return QStringLiteral("Slicing Fourier");
    case CLayerData::ltSequence:
        return QStringLiteral("Sequence");
    case CLayerData::ltEllipse:
        return QStringLiteral("Ellipse");
    case CLayerData::ltPatch:
        return QStringLiteral("Patch");
    case CLayerData::ltFill2D:
        return QStringLiteral("Fill2D");
    case CLayerData::ltCone3D:
        return QStringLiteral("Cone_3D");
    case CLayerData::ltMultiSlice:
        if (origin == RowOrigin::Added || origin == RowOrigin::Edited)
            return QStringLiteral("Multi-Layer Slicing");
        return QStringLiteral("Multi Slice");
    case CLayerData::ltCParallel:
        return QStringLiteral("CParallel");
    default:
        return QString();
    }
}

}  // namespace stack
