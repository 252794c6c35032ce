/*
 * Carries the window widget's events into the Window. Mouse presses, moves, releases and wheel
 * turns reach the Event_ handlers, and the server's move and size reports reach the window's
 * geometry, which decides whether the window follows them. Each handler runs through Guarded;
 * mouse and menu-action handlers also run as one geometry event, so the sides a handler sets count
 * as one request. A mouse-down claimed by its handler sets the pressed flag, which turns later
 * moves into drags until the release; an unclaimed contextual press builds a context menu instead.
 * Most entry points hold a shared pointer to the window so that it outlives the handler.
 */
#include "framework/ui/detail/WindowDispatch.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <memory>

#include "framework/app/MenuItem.h"
#include "framework/app/Runtime.h"
#include "framework/app/detail/RuntimeState.h"
#include "framework/testing/detail/TestSeams.h"
#include "framework/ui/Window.h"
#include "framework/ui/detail/WindowGeometry.h"
#include "framework/ui/detail/WindowWidget.h"

namespace kivra::framework::detail {

namespace {

// Shows the menu and gives the entry chosen, or Nil.
Ref<MenuItem> RunMenu(const MenuItem& root, QPoint global, QWidget* parent) {
    // Records each top-level entry's text, check mark and separator flag in the seams, so the menu
    // offered can be inspected afterwards.
    auto& seams = Seams();
    seams.lastContextMenu.clear();
    for (Int32 i = 0; i < root.Count(); ++i) {
        const auto item = root.Item(i);
        seams.lastContextMenu.push_back({item->Text(), item->Checked(), item->IsSeparator()});
    }
    // With a scripted choice, or with dialogs scripted, no menu shows. The entry whose text
    // matches the caption is chosen, and the scripted choice is used only once; with no caption,
    // nothing is chosen.
    if (seams.scriptedMenuChoice || seams.dialogsScripted) {
        const std::string caption = seams.scriptedMenuChoice.value_or("");
        seams.scriptedMenuChoice.reset();
        for (Int32 i = 0; i < root.Count(); ++i) {
            const auto item = root.Item(i);
            if (!caption.empty() && item->Text() == caption) return item;
        }
        return nullptr;
    }
    QMenu menu(parent);
    // Pairs each action with its entry, since exec gives back only the QAction chosen; separators
    // get no pair.
    std::vector<std::pair<QAction*, Ref<MenuItem>>> actions;
    for (Int32 i = 0; i < root.Count(); ++i) {
        const auto item = root.Item(i);
        if (item->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item->Text()));
        action->setEnabled(item->Enabled());
        if (item->Checked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        actions.emplace_back(action, item);
    }
    // exec blocks until the menu closes and gives null when nothing was chosen, which matches no
    // pair.
    QAction* chosen = menu.exec(global);
    for (const auto& [action, item] : actions) {
        if (action == chosen) return item;
    }
    return nullptr;
}

// The sides one handler sets are one request; a width never waits for a
// height across events.
class OneEvent {
public:
    // Opens a geometry event for the handler's span and closes it when the scope ends, also when
    // the handler throws.
    OneEvent(WindowGeometry& geometry, bool dragging) : mGeometry(geometry) { mGeometry.BeginEvent(dragging); }
    ~OneEvent() { mGeometry.EndEvent(); }
    OneEvent(const OneEvent&) = delete;
    OneEvent& operator=(const OneEvent&) = delete;

private:
    WindowGeometry& mGeometry;
};

}  // namespace

// Runs one of the window's handlers as one event, guarded.
template <typename Handler>
void WindowDispatch::InOneEvent(Window& window, bool dragging, Handler&& handler) {
    Guarded([&] {
        OneEvent event(*window.mGeometry, dragging);
        handler();
    });
}

bool WindowDispatch::Pressed(const Window& window) { return window.mMousePressed; }

void WindowDispatch::Moved(Window& window, Int32 left, Int32 top, ServerReport report, bool waiting) {
    const Window::Bounds before = window.Shown();
    // The bounds from before the report let FollowGeometry see what changed; the window follows
    // only when the geometry accepts the report.
    if (window.mGeometry->Moved(QPoint(left, top), report, waiting)) window.FollowGeometry(before);
}

void WindowDispatch::Resized(Window& window, Int32 width, Int32 height, ServerReport report, bool waiting) {
    // Not while the window is still being made or already going.
    auto keepAlive = window.weak_from_this().lock();
    if (!keepAlive) return;
    Guarded([&] {
        const Window::Bounds before = window.Shown();
        // The reported height includes the menu bar above the client area, so ClientTop is taken
        // off: a 400-pixel report with a 20-pixel menu bar gives 380.
        if (window.mGeometry->Sized(QSize(width, height - window.mClientTop), report, waiting)) {
            window.FollowGeometry(before);
        }
    });
}

void WindowDispatch::ScreensChanged(Window& window) {
    auto keepAlive = window.weak_from_this().lock();
    if (!keepAlive) return;
    Guarded([&] { window.ScreensChanged(); });
}

void WindowDispatch::SeenScreens(Window& window, const QList<QRect>& screens) {
    window.mGeometry->SeenScreens(screens);
}

void WindowDispatch::Press(Window& window, Int32 x, Int32 y, bool contextual, QPoint global) {
    auto keepAlive = window.shared_from_this();
    auto& state = State();
    bool claimed = false;
    // The flag is set only around MouseDown and is cleared before any context menu runs.
    state.contextualClick = contextual;
    InOneEvent(window, false, [&] { claimed = window.Event_MouseDown(x, y); });
    state.contextualClick = false;
    // A claimed press starts a drag: later moves go to MouseDrag, and the release goes to MouseUp.
    if (claimed) {
        window.mMousePressed = true;
        return;
    }
    if (contextual) ContextMenu(window, x, y, global);
}

void WindowDispatch::Move(Window& window, Int32 x, Int32 y) {
    auto keepAlive = window.shared_from_this();
    // Moves made while pressed run as a dragging geometry event.
    if (window.mMousePressed) {
        InOneEvent(window, true, [&] { window.Event_MouseDrag(x, y); });
    } else {
        InOneEvent(window, false, [&] { window.Event_MouseMove(x, y); });
    }
}

void WindowDispatch::Release(Window& window, Int32 x, Int32 y) {
    // Without a claimed press, no MouseUp is raised; the flag clears before the handler runs.
    if (!window.mMousePressed) return;
    auto keepAlive = window.shared_from_this();
    window.mMousePressed = false;
    InOneEvent(window, false, [&] { window.Event_MouseUp(x, y); });
}

bool WindowDispatch::Wheel(Window& window, Int32 x, Int32 y, Int32 deltaX, Int32 deltaY) {
    auto keepAlive = window.shared_from_this();
    bool consumed = false;
    InOneEvent(window, false, [&] { consumed = window.Event_MouseWheel(x, y, deltaX, deltaY); });
    return consumed;
}

void WindowDispatch::ContextMenu(Window& window, Int32 x, Int32 y, QPoint global) {
    auto keepAlive = window.shared_from_this();
    auto root = std::make_shared<MenuItem>();
    bool show = false;
    Guarded([&] { show = window.Event_ConstructContextualMenu(*root, x, y); });
    // No menu shows when the handler declines or adds no entry.
    if (!show || root->Count() == 0) return;
    const Ref<MenuItem> chosen = RunMenu(*root, global, &window.Widget());
    if (!chosen) return;
    InOneEvent(window, false, [&] { window.Event_ContextualMenuAction(*chosen); });
}

}  // namespace kivra::framework::detail
