#include "stack/pages/PageSupport.h"

#include <QLabel>
#include <QLineEdit>

#include "model/RefractionData.h"
#include "platform/NumberText.h"

namespace stack {

namespace {

QLineEdit* ThicknessField(const QWidget* page)
{
    return page->window()->findChild<QLineEdit*>(QStringLiteral("layerThicknessEdit"));
}

}  // namespace

void ShowMediumDescription(const CRefractionData& medium, QLabel* label, QLabel* idLabel)
{
    QString description;
    medium.GetDescription(description);
    label->setText(description);
    if (idLabel)
        idLabel->setText(medium.m_strMaterialID);
}

double DialogThickness(const QWidget* page)
{
    double value = 0.0;
    if (const QLineEdit* field = ThicknessField(page))
        platform::ParseWholeDouble(field->text(), &value);
    return value;
}

void SetDialogThickness(QWidget* page, double microns)
{
    if (QLineEdit* field = ThicknessField(page))
        field->setText(platform::FormatFixed(microns, 6, 4).trimmed());
}

}  // namespace stack
