/*
 * Turns a TextStyle into a Qt font, starting from the parent widget's font.
 */
#include "framework/ui/detail/StyledFont.h"

#include <algorithm>

namespace kivra::framework::detail {

QFont StyledFont(const TextStyle& style, const QWidget& widget, Int32 largest) {
    QFont font = widget.parentWidget() ? widget.parentWidget()->font() : QFont();
    // A "System" or empty family keeps the inherited one.
    if (style.font != "System" && !style.font.empty()) font.setFamily(QString::fromStdString(style.font));
    // Size zero or below keeps the inherited size.
    if (style.size > 0) font.setPixelSize(std::min(style.size, largest));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

}  // namespace kivra::framework::detail
