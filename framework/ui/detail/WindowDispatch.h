#pragma once

// Framework-internal: delivers mouse input to a window's handlers, from the
// platform and from the test seams alike. Positions in window pixels.

#include <QList>
#include <QPoint>
#include <QRect>

#include "framework/ui/detail/EchoFilter.h"
#include "framework/values/Types.h"

namespace kivra::framework {
class Window;
class MenuItem;
}  // namespace kivra::framework

namespace kivra::framework::detail {

struct WindowDispatch {
    static void Press(Window& window, Int32 x, Int32 y, bool contextual, QPoint global);
    static void Move(Window& window, Int32 x, Int32 y);
    static void Release(Window& window, Int32 x, Int32 y);
    static bool Wheel(Window& window, Int32 x, Int32 y, Int32 deltaX, Int32 deltaY);
    static void ContextMenu(Window& window, Int32 x, Int32 y, QPoint global);
    static bool Pressed(const Window& window);
    // The server reports a place or size: someone else's, or an answer to the
    // program's own requests, with more of them still to come or not.
    static void Moved(Window& window, Int32 left, Int32 top, ServerReport report, bool waiting);
    static void Resized(Window& window, Int32 width, Int32 height, ServerReport report, bool waiting);
    // Screens came, went or changed their size.
    static void ScreensChanged(Window& window);
    // The screens were these when the window last looked at them.
    static void SeenScreens(Window& window, const QList<QRect>& screens);

private:
    template <typename Handler>
    static void InOneEvent(Window& window, bool dragging, Handler&& handler);
};

}  // namespace kivra::framework::detail
