#pragma once
// Creates the layer dialog's page for a page id (stack/layer/LayerTypes.h names them). One
// case per page: a page class of its own, or the placeholder page while the type's page is
// not built yet.

#include <memory>

namespace stack {

class TStackedPage;

// The page for the id; null for an id that no layer type has.
std::unique_ptr<TStackedPage> CreateLayerPage(int pageId);

}  // namespace stack
