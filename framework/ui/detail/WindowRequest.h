#pragma once

// Framework-internal: the place and size asked for a window, kept beside what
// its screen shows of them.

#include <QSize>

#include <optional>

#include "framework/ui/detail/ScreenFit.h"

namespace kivra::framework::detail {

struct WindowRequest {
    // The last place and size asked for, by the program, the user or the
    // window manager; what is shown is this fitted to its screen.
    Geometry asked;
    // The two sides that one handler sets are one request: a width waits here
    // for its height until the handler returns, with what was asked for and
    // shown before it.
    struct Pair {
        long long width;
        Geometry askedBefore;
        QSize shownBefore;
    };
    std::optional<Pair> pair;
    // What was asked for before a window manager's change made while the
    // program's own request was on its way.
    std::optional<Geometry> beforeManager;
    // The mouse drags the window's corner.
    bool dragging = false;
};

}  // namespace kivra::framework::detail
