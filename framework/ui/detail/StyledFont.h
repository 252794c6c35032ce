#pragma once

// Framework-internal: a TextStyle as a Qt font.

#include <QFont>
#include <QWidget>

#include <limits>

#include "framework/ui/TextStyle.h"
#include "framework/values/Types.h"

namespace kivra::framework::detail {

// The widget's parent's font with the style applied. Sizes are the design's
// pixels (72 dots per inch) for every control, so that sizes compare across
// them and a label fits its height; a size above the largest is shown at it.
QFont StyledFont(const TextStyle& style, const QWidget& widget, Int32 largest = std::numeric_limits<Int32>::max());

}  // namespace kivra::framework::detail
