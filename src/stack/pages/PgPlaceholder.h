#pragma once
// The page of a layer type whose own page is not built yet: it says so and leaves every value
// of the record as it is.

#include <memory>

#include "stack/layer/StackedDialog.h"

namespace Ui {
class PgPlaceholder;
}

namespace stack {

class CPgPlaceholder : public TStackedPage {
    Q_OBJECT
public:
    explicit CPgPlaceholder(QWidget* parent = nullptr);
    ~CPgPlaceholder() override;

private:
    std::unique_ptr<Ui::PgPlaceholder> m_ui;
};

}  // namespace stack
