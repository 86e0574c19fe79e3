/*
 * Builds the placeholder page's widgets from its form and owns the form object.
 */
#include "stack/pages/PgPlaceholder.h"

#include "ui_PgPlaceholder.h"

namespace stack {

CPgPlaceholder::CPgPlaceholder(QWidget* parent)
    : TStackedPage(parent), m_ui(std::make_unique<Ui::PgPlaceholder>())
{
    m_ui->setupUi(this);
}

CPgPlaceholder::~CPgPlaceholder() = default;

}  // namespace stack
