#pragma once
// The small pictures of the layer types in the stack editor's list: 13 pixels wide, one per
// type, drawn by the program itself.

#include <QIcon>

namespace stack {

// The picture of a layer type (an empty frame for a type that has none).
QIcon LayerTypeIcon(int layerType);

}  // namespace stack
