// The result graph dialog.
#include "views/Grtest5Dlg.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "board/window/Help.h"
#include "platform/FieldExchange.h"
#include "ui_Grtest5Dlg.h"
#include "views/QcpGraphControl.h"

namespace {

// At most six curves are held. Result files past the sixth are still read and named in m_names but
// get no curve.
constexpr int kMaxCurves = 6;
// One start colour per held curve, taken by the curve's index.
constexpr platform::COLORREF kStartColors[kMaxCurves] = {0x0000FF, 0x00FF00, 0xFF0000,
                                                         0x00FFFF, 0xFFFF00, 0xFF00FF};
// Colour combo: index 0 "Keep Color" changes nothing.
constexpr platform::COLORREF kComboColors[8] = {0,        0x0000FF, 0x00FF00, 0xFF0000,
                                                0x000000, 0xFFFF00, 0xFF00FF, 0x00FFFF};
// The titles the x arrows step through. Indices 0 to 4 match the range OnInitDialog gives the
// x-title spin.
const char* const kXTitles[] = {"x-Axis", "Wavelength/nm", "AOI/ Degrees", "Azimuth/ Degrees",
                                "Truncation Order"};
// Indices 0 to 6 match the range OnInitDialog gives the y-title spin.
const char* const kYTitles[] = {"y-Axis", "Diffraction Efficiency", "Phase", "Tan Psi",
                                "Cos Delta", "Psi/ Degrees", "Delta/ Degrees"};

// The file name without its folder (either separator).
QString BaseName(const QString& path)
{
    // lastIndexOf gives -1 when there is no separator, so cut + 1 is 0 and the whole path is kept.
    // For "a\b/c.txt", the larger index is 3 and the result is "c.txt".
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// The dialog's fields; a text that does not convert keeps the member's value unsaid.
using G = CGrtest5Dlg;
using platform::CheckField;
using platform::ChoiceField;
using platform::IntField;
using platform::NumberField;
using platform::TextField;
// UpdateData uses the whole table, and TakeChecked takes one entry by its control name, with that
// entry's range or format.
const platform::Field<G> kFields[] = {
    IntField("curveNumberEdit", &G::m_nCurve),
    // Sizes the axes and the legend can still be laid out with.
    IntField("fontSizeEdit", &G::m_nFontSize).Range(1, 72),
    TextField("xAxisTitleEdit", &G::m_strXTitle),
    TextField("yAxisTitleEdit", &G::m_strYTitle),
    TextField("curveLabelEdit", &G::m_strLabel),
    CheckField("connectPointsCheck", &G::m_bConnect),
    CheckField("legendCheck", &G::m_bLegend),
    CheckField("autoScaleCheck", &G::m_bAutoScale),
    CheckField("logScaleCheck", &G::m_bLogScale),
    ChoiceField("curveColourCombo", &G::m_nColor),
    ChoiceField("curveMarkerCombo", &G::m_nMarker),
    ChoiceField("penSizeCombo", &G::m_nPenSize),
    ChoiceField("fontCombo", &G::m_nFont),
    NumberField("xMinimumEdit", &G::m_dXmin).Significant(6),
    NumberField("xMaximumEdit", &G::m_dXmax).Significant(6),
    NumberField("yMinimumEdit", &G::m_dYmin).Significant(6),
    NumberField("yMaximumEdit", &G::m_dYmax).Significant(6),
};

// The range fields, in the order the control takes the ranges.
const char* const kRangeFields[] = {"xMinimumEdit", "xMaximumEdit", "yMinimumEdit", "yMaximumEdit"};

// Steps an axis-title field to the offered title at index p; past either end the field keeps
// what it holds. Returns the field's text.
template <size_t N>
QString StepTitle(QLineEdit* field, const char* const (&titles)[N], int p)
{
    // For example, index 5 of the x titles is past the end, so the field keeps its text and that
    // text becomes the title.
    if (p >= 0 && p < static_cast<int>(N))
        field->setText(QString::fromLatin1(titles[p]));
    return field->text();
}

}  // namespace

// A graph control may be passed in, as tests do. Without one, the QCustomPlot adapter is made
// inside graphFrame.
CGrtest5Dlg::CGrtest5Dlg(CResultFileList* board, QWidget* parent, std::unique_ptr<CDGrcntl> graph)
    : QDialog(parent), m_ui(std::make_unique<Ui::CGrtest5Dlg>()), m_board(board),
      m_graph(std::move(graph))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    if (!m_graph)
        m_graph = std::make_unique<CQcpGraphControl>(m_ui->graphFrame);
    // A control without a window of its own gets no layout and is only driven through its calls.
    if (QWidget* w = m_graph->Widget()) {
        auto* layout = new QVBoxLayout(m_ui->graphFrame);
        layout->setContentsMargins(0, 0, 0, 0);
        w->setParent(m_ui->graphFrame);
        layout->addWidget(w);
    }
    // The combos are set before any signal is connected, so setting fontCombo here does not reach
    // OnSelchangeFont.
    m_ui->curveColourCombo->setCurrentIndex(m_nColor);
    m_ui->curveMarkerCombo->setCurrentIndex(m_nMarker);
    m_ui->penSizeCombo->setCurrentIndex(m_nPenSize);
    m_ui->fontCombo->setCurrentIndex(m_nFont);

    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->updateButton, &QPushButton::clicked, this, &CGrtest5Dlg::OnUpdate);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &CGrtest5Dlg::OnDelete);
    connect(m_ui->toClipboardButton, &QPushButton::clicked, this, &CGrtest5Dlg::OnToClipboard);
    connect(m_ui->helpButton, &QPushButton::clicked, this, &CGrtest5Dlg::OnHelp);
    // Every change of state counts, however it is made (mouse, keyboard, assistive
    // technology); the dialog's own showing of its values is no change.
    const auto userChange = [this](void (CGrtest5Dlg::*handler)()) {
        return [this, handler] {
            if (!m_pushing)
                (this->*handler)();
        };
    };
    connect(m_ui->legendCheck, &QCheckBox::toggled, this, userChange(&CGrtest5Dlg::OnLegend));
    connect(m_ui->autoScaleCheck, &QCheckBox::toggled, this, userChange(&CGrtest5Dlg::OnAutoScale));
    connect(m_ui->logScaleCheck, &QCheckBox::toggled, this, userChange(&CGrtest5Dlg::OnLogScale));
    connect(m_ui->fontCombo, &QComboBox::currentIndexChanged, this,
            userChange(&CGrtest5Dlg::OnSelchangeFont));
    connect(m_ui->xAxisTitleEdit, &QLineEdit::editingFinished, this, &CGrtest5Dlg::OnKillfocusXTitle);
    connect(m_ui->yAxisTitleEdit, &QLineEdit::editingFinished, this, &CGrtest5Dlg::OnKillfocusYTitle);
    connect(m_ui->fontSizeEdit, &QLineEdit::editingFinished, this, &CGrtest5Dlg::OnKillfocusSize);
    // When editing of a range edit finishes, only that edit's value is taken and checked, so a bad
    // value is refused at that field.
    for (const char* name : kRangeFields) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name));
        connect(edit, &QLineEdit::editingFinished, this, [this, name] { TakeChecked(name); });
    }
    m_ui->curveSpin->NameArrows(QStringLiteral("Next curve"), QStringLiteral("Previous curve"));
    m_ui->xAxisTitleSpin->NameArrows(QStringLiteral("Next x-axis title"),
                            QStringLiteral("Previous x-axis title"));
    m_ui->yAxisTitleSpin->NameArrows(QStringLiteral("Next y-axis title"),
                            QStringLiteral("Previous y-axis title"));
    connect(m_ui->curveSpin, &CUpDown::DeltaPos, this, &CGrtest5Dlg::OnDeltaposCurve);
    connect(m_ui->xAxisTitleSpin, &CUpDown::DeltaPos, this, &CGrtest5Dlg::OnDeltaposXTitle);
    connect(m_ui->yAxisTitleSpin, &CUpDown::DeltaPos, this, &CGrtest5Dlg::OnDeltaposYTitle);

    OnInitDialog();
}

CGrtest5Dlg::~CGrtest5Dlg() = default;

void CGrtest5Dlg::OnInitDialog()
{
    CDGrcntl& g = *m_graph;
    // The control is initialized before any curve is created on it.
    g.Initialize(1);

    std::vector<ResultCurve> curves =
        m_board ? ReadResultCurves(*m_board) : std::vector<ResultCurve>();
    m_names.clear();
    for (const ResultCurve& c : curves)
        m_names << c.path;

    // For example, eight result files give held = 6; no files give 0.
    const int held = std::min(static_cast<int>(curves.size()), kMaxCurves);
    for (int i = 0; i < held; ++i) {
        const std::int16_t h = g.CreateCurve();
        m_handles.push_back(h);
        m_heldFiles.push_back(curves[i].path);
        g.SetCurveMarker(h, 0);
        g.SetCurveMarkerSize(h, 10, 10);
        g.SetCurveConnect(h, m_bConnect ? 1 : 0);
        g.SetCurvePenSize(h, 2);
    }
    for (int i = 0; i < held; ++i)
        g.SetCurveColor(m_handles[i], kStartColors[i]);
    g.SetLabelStyle(35, -1, QStringLiteral("Label1"));
    g.SetFrameStyle(3);
    // Points are sent after the styles are set. Each curve is then named by the base name of its
    // file.
    for (int i = 0; i < held; ++i) {
        SendPoints(m_handles[i], curves[i]);
        g.SetCurveName(m_handles[i], BaseName(curves[i].path));
    }
    // Both titles start empty. ShownYTitle still turns an empty y title into "log10(y)" when the
    // log scale is on.
    m_strXTitle.clear();
    m_strYTitle.clear();
    g.SetXTitle(m_strXTitle);
    g.SetYTitle(ShownYTitle());
    g.SetProperty(GRAPH_PROP_FONTSIZE, m_nFontSize);
    g.ShowLegend(1);
    g.Redraw(0);

    // With no curves, the spin range is 0 to -1.
    m_ui->curveSpin->SetRange(0, held - 1);
    m_ui->xAxisTitleSpin->SetRange(0, 4);
    m_ui->yAxisTitleSpin->SetRange(0, 6);

    // The -1 presets remain if the control fills nothing. The ranges are copied to m_saved, which
    // OnAutoScale restores when auto scale is checked again.
    double r[4] = {-1.0, -1.0, -1.0, -1.0};
    g.GetRanges(&r[0], &r[1], &r[2], &r[3], 0);
    std::copy(r, r + 4, m_saved);
    m_dXmin = r[0];
    m_dXmax = r[1];
    m_dYmin = r[2];
    m_dYmax = r[3];
    UpdateData(false);
}

void CGrtest5Dlg::SendPoints(std::int16_t handle, ResultCurve& curve)
{
    // The reference means the log filter below rewrites the caller's curve points.
    std::vector<float>& xy = curve.xy;
    if (m_bLogScale) {
        // log10(y) has no value for y <= 0: such points are left out. The points are the
        // dialog's own copy, read for this showing, so they change in place.
        size_t kept = 0;
        // The pairs are read as x, y. For example, (1,100), (2,-3), (3,10) become (1,2), (3,1)
        // with kept = 4. A trailing unpaired value is never read.
        for (size_t j = 0; j + 1 < xy.size(); j += 2) {
            const double y = xy[j + 1];
            if (!(y > 0))
                continue;
            xy[kept++] = xy[j];
            xy[kept++] = static_cast<float>(std::log10(y));
        }
        xy.resize(kept);
    }
    // All of a file's points in one call: the control sorts them once.
    m_graph->AddPoints(handle, xy.data(), curve.PointCount());
}

// Taking reads every field. Showing sets m_pushing, so the toggled and index signals raised by
// showing the values do not reach the handlers.
void CGrtest5Dlg::UpdateData(bool save)
{
    if (save) {
        platform::TakeFields(this, kFields, *this, platform::TakeMode::TakeAll);
        return;
    }
    const QScopedValueRollback<bool> pushing(m_pushing, true);
    platform::ShowFields(this, kFields, *this);
}

// TakeOneField returns a refusal for a value that does not convert or fit. RefuseField shows it
// under the window title, and false tells the caller to stop.
bool CGrtest5Dlg::TakeChecked(const char* control)
{
    if (const auto refused = platform::TakeOneField(this, kFields, control, *this)) {
        platform::RefuseField(this, *refused, windowTitle());
        return false;
    }
    return true;
}

bool CGrtest5Dlg::TakeRanges()
{
    // This stops at the first refused field, so at most one message is shown.
    for (const char* name : kRangeFields) {
        if (!TakeChecked(name))
            return false;
    }
    // An empty range has no scale to draw; a reversed one would only be turned round.
    const auto refuse = [this](const char* control, const char* message) {
        platform::FieldRefusal refusal;
        refusal.control = findChild<QLineEdit*>(QString::fromLatin1(control));
        refusal.message = QString::fromLatin1(message);
        platform::RefuseField(this, refusal, windowTitle());
        return false;
    };
    // The negated test also refuses equal values and NaN. For example, an x minimum and maximum of
    // 5 and 5 are refused at the x-maximum field.
    if (!(m_dXmin < m_dXmax))
        return refuse("xMaximumEdit", "Please enter an x maximum greater than the x minimum.");
    if (!(m_dYmin < m_dYmax))
        return refuse("yMaximumEdit", "Please enter a y maximum greater than the y minimum.");
    return true;
}

void CGrtest5Dlg::OnUpdate()
{
    // m_nCurve comes from the curve-number field as it stands, even when it was typed there.
    UpdateData(true);
    // After the last curve is deleted there is nothing to change.
    if (m_nCurve < 0 || m_nCurve >= HeldCurves())
        return;
    const std::int16_t h = m_handles[static_cast<size_t>(m_nCurve)];
    CDGrcntl& g = *m_graph;
    if (!m_strLabel.isEmpty())
        g.SetCurveLabel(h, m_strLabel);
    g.SetCurveConnect(h, m_bConnect ? 1 : 0);
    g.SetCurvePenSize(h, static_cast<std::int16_t>(m_nPenSize));
    // Index 0 ("Keep Color") and any index out of 1 to 7 leave the curve's colour as it is.
    if (m_nColor >= 1 && m_nColor <= 7)
        g.SetCurveColor(h, kComboColors[m_nColor]);
    if (m_nMarker >= 0 && m_nMarker <= 7)
        g.SetCurveMarker(h, static_cast<std::int16_t>(m_nMarker));
    g.Redraw(0);
}

// Handles and file names are erased at the same index so that they stay parallel, which OnLogScale
// needs. For example, with 3 curves, deleting index 2 leaves 2 curves, m_nCurve 2 equals the count
// and steps back to 1. Deleting the only curve leaves -1, which OnUpdate and OnDelete guard
// against.
void CGrtest5Dlg::OnDelete()
{
    UpdateData(true);
    if (m_nCurve >= 0 && m_nCurve < HeldCurves()) {
        const std::int16_t h = m_handles[static_cast<size_t>(m_nCurve)];
        m_graph->ClearCurve(h);
        m_graph->DeleteCurve(h);
        m_handles.erase(m_handles.begin() + m_nCurve);
        m_heldFiles.erase(m_heldFiles.begin() + m_nCurve);
    }
    m_ui->curveSpin->SetRange(0, HeldCurves() - 1);
    m_graph->Redraw(0);
    if (m_nCurve == HeldCurves())
        --m_nCurve;
    UpdateData(false);
}

void CGrtest5Dlg::OnDeltaposCurve(int pos, int delta)
{
    // pos + delta is clamped to 0 to held - 1. With no curves, the min gives -1.
    int curve = std::max(pos + delta, 0);
    curve = std::min(curve, HeldCurves() - 1);
    m_nCurve = curve;
    m_ui->curveNumberEdit->setText(QString::number(m_nCurve));
}

void CGrtest5Dlg::OnDeltaposXTitle(int pos, int delta)
{
    // The stepped title becomes the member and is drawn at once, without waiting for the field to
    // lose focus.
    m_strXTitle = StepTitle(m_ui->xAxisTitleEdit, kXTitles, pos + delta);
    m_graph->SetXTitle(m_strXTitle);
    m_graph->Redraw(0);
}

void CGrtest5Dlg::OnDeltaposYTitle(int pos, int delta)
{
    m_strYTitle = StepTitle(m_ui->yAxisTitleEdit, kYTitles, pos + delta);
    m_graph->SetYTitle(ShownYTitle());
    m_graph->Redraw(0);
}

void CGrtest5Dlg::OnKillfocusXTitle()
{
    UpdateData(true);
    m_graph->SetXTitle(m_strXTitle);
    m_graph->Redraw(0);
}

void CGrtest5Dlg::OnKillfocusYTitle()
{
    UpdateData(true);
    m_graph->SetYTitle(ShownYTitle());
    m_graph->Redraw(0);
}

void CGrtest5Dlg::OnKillfocusSize()
{
    UpdateData(true);
    // Only a size that passes the field's 1 to 72 range reaches the graph; a refused size leaves
    // the graph's font size as it was.
    if (!TakeChecked("fontSizeEdit"))
        return;
    m_graph->SetProperty(GRAPH_PROP_FONTSIZE, m_nFontSize);
    m_graph->Redraw(0);
}

void CGrtest5Dlg::OnLegend()
{
    UpdateData(true);
    m_graph->ShowLegend(m_bLegend ? 1 : 0);
    m_graph->Redraw(0);
}

void CGrtest5Dlg::OnAutoScale()
{
    UpdateData(true);
    // Checking the box restores the ranges read when the dialog opened. Unchecking it applies the
    // typed ranges only when TakeRanges accepts all four.
    if (m_bAutoScale) {
        m_graph->SetRanges(m_saved[0], m_saved[1], m_saved[2], m_saved[3], 0);
    } else if (TakeRanges()) {
        m_graph->SetRanges(m_dXmin, m_dXmax, m_dYmin, m_dYmax, 0);
    } else {
        // The graph keeps scaling itself, and the box says so.
        m_bAutoScale = true;
        const QScopedValueRollback<bool> pushing(m_pushing, true);
        m_ui->autoScaleCheck->setChecked(true);
        return;
    }
    m_graph->Redraw(0);
}

void CGrtest5Dlg::OnLogScale()
{
    UpdateData(true);
    // The files are read again at each toggle. SendPoints rewrites the points in place, so log10
    // must be taken from freshly read values and never from values already logged.
    std::vector<ResultCurve> curves =
        m_board ? ReadResultCurves(*m_board) : std::vector<ResultCurve>();
    m_names.clear();
    for (const ResultCurve& c : curves)
        m_names << c.path;
    // Each held curve takes the points of the file it was made from, so a deleted curve
    // neither comes back nor shifts the files of the others.
    std::vector<bool> used(curves.size(), false);
    // Curves are matched to files by path. used[] lets two held curves with the same path take
    // different files, in file order. A curve whose file is gone stays cleared.
    for (size_t i = 0; i < m_handles.size(); ++i) {
        const std::int16_t h = m_handles[i];
        m_graph->ClearCurve(h);
        for (size_t j = 0; j < curves.size(); ++j) {
            if (used[j] || curves[j].path != m_heldFiles[i])
                continue;
            used[j] = true;
            SendPoints(h, curves[j]);
            m_graph->SetCurveName(h, BaseName(curves[j].path));
            break;
        }
    }
    m_graph->SetYTitle(ShownYTitle());
    m_graph->Redraw(0);
}

// For example, with the log scale on, an empty title shows "log10(y)" and "Phase" shows
// "log10(Phase)".
QString CGrtest5Dlg::ShownYTitle() const
{
    if (!m_bLogScale)
        return m_strYTitle;
    return QStringLiteral("log10(") + (m_strYTitle.isEmpty() ? QStringLiteral("y") : m_strYTitle) +
           QLatin1Char(')');
}

void CGrtest5Dlg::OnSelchangeFont()
{
    UpdateData(true);
    // Index 1 gives Courier, 2 gives Times, and every other index gives Arial.
    const QString name = m_nFont == 1 ? QStringLiteral("Courier")
                         : m_nFont == 2 ? QStringLiteral("Times")
                                        : QStringLiteral("Arial");
    m_graph->SetTextProperty(GRAPH_TEXT_FONTNAME, name);
    m_graph->Redraw(0);
}

void CGrtest5Dlg::OnToClipboard()
{
    // Property code 46 copies the graph to the clipboard; the value passed is 0.
    m_graph->SetProperty(GRAPH_PROP_COPY, 0);
}

void CGrtest5Dlg::OnHelp()
{
    board::OpenHelp(board::kHelpResultGraph);
}
