#include "platform/FieldExchange.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "platform/MessageBox.h"
#include "platform/NumberText.h"

namespace platform {
namespace field_detail {
namespace {

QString Bound(double v)
{
    return FormatGeneral(v, 15);
}

bool IsInteger(Kind kind)
{
    return kind == Kind::Int || kind == Kind::Unsigned;
}

QString Refused(const Spec& spec)
{
    const QString noun =
        IsInteger(spec.kind) ? QStringLiteral("an integer") : QStringLiteral("a number");
    if (spec.refusal)
        return QString::fromUtf8(spec.refusal);
    if (spec.ranged)
        return QStringLiteral("Please enter %1 between %2 and %3.")
            .arg(noun, Bound(spec.min), Bound(spec.max));
    return QStringLiteral("Please enter %1.").arg(noun);
}

}  // namespace

QString FormatNumber(const Spec& spec, double value)
{
    if (IsInteger(spec.kind))
        return QString::number(static_cast<long long>(value));
    if (spec.decimals >= 0)
        return FormatFixed(value, spec.width, spec.decimals);
    return FormatGeneral(value, spec.kind == Kind::Float ? 6 : 15);
}

std::optional<QString> ParseNumber(const Spec& spec, const QString& text, double* value)
{
    double v = 0.0;
    if (IsInteger(spec.kind)) {
        int n = 0;
        if (!ParseWholeInt(text, &n) || (spec.kind == Kind::Unsigned && n < 0))
            return Refused(spec);
        v = n;
    } else {
        if (!ParseWholeDouble(text, &v))
            return Refused(spec);
        if (spec.kind == Kind::Float) {
            // A number beyond the float range is no number for a float member.
            v = double(float(v));
            if (!std::isfinite(v))
                return Refused(spec);
        }
    }
    if (spec.ranged && (v < spec.min || v > spec.max))
        return Refused(spec);
    *value = v;
    return std::nullopt;
}

std::optional<QString> CheckText(const Spec& spec, const QString& text)
{
    if (spec.maxChars >= 0 && text.size() > spec.maxChars)
        return spec.refusal ? QString::fromUtf8(spec.refusal)
                            : QStringLiteral("Please enter no more than %1 characters.")
                                  .arg(spec.maxChars);
    return std::nullopt;
}

QWidget* FindControl(QWidget* root, const char* name)
{
    return root ? root->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

void SetControlChecked(QWidget* control, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setChecked(checked);
}

bool ControlText(QWidget* control, QString* text)
{
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        return false;
    *text = edit->text();
    return true;
}

bool ControlChecked(QWidget* control, bool* checked)
{
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return false;
    *checked = button->isChecked();
    return true;
}

}  // namespace field_detail

void RefuseField(QWidget* owner, const FieldRefusal& refusal, const QString& caption)
{
    ShowRefusal(owner, refusal, caption);
    FocusRefused(refusal);
}

void ShowRefusal(QWidget* owner, const FieldRefusal& refusal, const QString& caption)
{
    WarningBox(owner, refusal.message, caption);
}

void FocusRefused(const FieldRefusal& refusal)
{
    if (!refusal.control)
        return;
    refusal.control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(refusal.control))
        edit->selectAll();
}

}  // namespace platform
