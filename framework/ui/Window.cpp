/*
 * Manages a top-level window built on a Qt widget: its frame flags, its geometry, its controls and
 * its place among the program's open windows. Constructor runs set-up in a fixed order (layout,
 * menu bar, controls, registration, Open events), and Close undoes the registration, moving the
 * window to a closed list. The size and position setters go through mGeometry first; ShowGeometry
 * then compares the shown bounds before and after, passes the size change to the controls and asks
 * the widget for the new frame, while FollowGeometry takes a size the window manager imposed.
 * Reported heights leave out the menu bar, whose height mClientTop is added whenever the widget is
 * sized.
 */
#include "framework/ui/Window.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <utility>

#include "framework/app/MenuItem.h"
#include "framework/app/Runtime.h"
#include "framework/app/detail/MenuBarInstaller.h"
#include "framework/app/detail/RuntimeState.h"
#include "framework/drawing/Graphics.h"
#include "framework/testing/detail/TestSeams.h"
#include "framework/ui/detail/WindowGeometry.h"
#include "framework/ui/detail/WindowName.h"
#include "framework/ui/detail/WindowWidget.h"
#include "framework/values/PropertyTable.h"
#include "framework/values/RuntimeException.h"

namespace kivra::framework {

// The geometry starts as a 100 by 100 square at the origin and knows the screens present now; the
// Width and Height properties replace the size.
Window::Window()
    : mWidget(std::make_unique<detail::WindowWidget>(*this)),
      mGeometry(std::make_unique<detail::WindowGeometry>(QRect(0, 0, 100, 100), detail::WindowWidget::Screens())) {}

Window::~Window() {
    // Controls' widgets are children of mWidget; drop the controls first so none
    // outlives the widget it draws in. One still held elsewhere no longer has
    // a window to draw in.
    for (const auto& control : mControls) control->LeaveWindow();
    // The name map holds plain pointers into the controls, so it is cleared before the list that
    // owns them.
    mControlsByName.clear();
    mControls.clear();
}

void Window::Constructor(const std::string& qualifiedName) {
    mQualifiedName = qualifiedName;
    // mOpen is still false here, so any Width or Height set during Layout is recorded as the
    // design size that Show later hands to the geometry.
    Layout();
    detail::AttachMenuBar(*this);
    // The menu bar sits above the client area, so the widget is asked for the window's height plus
    // the bar's.
    mClientTop = detail::MenuBarHeight(*this);
    mWidget->RequestResize(QSize(Width(), Height() + mClientTop), !mResizeable);
    CreateControls();
    auto& state = detail::State();
    // From here on the window is found by GetImplicitWindow and listed by OpenWindows.
    state.windows.emplace_back(qualifiedName, shared_from_this());
    mOpen = true;
    // Controls open before their window, so the window's Open finds them settled.
    for (const auto& control : std::vector<Ref<Control>>(mControls)) control->Event_Open();
    Event_Open();
    // A modal dialog shows when the program asks for it.
    if (mVisibleAtOpen && mOpen && !mClosing && mFrame != 1) Show();
}

// Properties are applied in the set's order; the first one refused throws and leaves the rest
// unapplied.
void Window::SetProperties(const PropertySet& properties) {
    for (const auto& [name, value] : properties) SetProperty(name, value);
}

const PropertyTable<Window>& Window::Properties() {
    using W = Window;
    static const PropertyTable<Window> table =
        PropertyTable<Window>()
            .TakesInt32("Width", [](W& w, Int32 v) { w.Width(v); })
            .TakesInt32("Height", [](W& w, Int32 v) { w.Height(v); })
            .TakesInt32("MinWidth", [](W& w, Int32 v) { w.mMinWidth = v; })
            .TakesInt32("MinHeight", [](W& w, Int32 v) { w.mMinHeight = v; })
            .TakesInt32("MaxWidth",
                        [](W& w, Int32 v) {
                            // A maximum below 1 becomes 1, and the geometry gets both maxima each
                            // time either changes.
                            w.mMaxWidth = std::max<Int32>(1, v);
                            w.mGeometry->Largest(QSize(w.mMaxWidth, w.mMaxHeight));
                        })
            .TakesInt32("MaxHeight",
                        [](W& w, Int32 v) {
                            w.mMaxHeight = std::max<Int32>(1, v);
                            w.mGeometry->Largest(QSize(w.mMaxWidth, w.mMaxHeight));
                        })
            .TakesInt32("Frame",
                        [](W& w, Int32 v) {
                            w.mFrame = v;
                            w.ApplyFlags();
                        })
            .TakesInt32("Placement", [](W& w, Int32 v) { w.mPlacement = v; })
            .TakesBoolean("HasBackColor",
                          [](W& w, bool v) {
                              w.mHasBackColor = v;
                              w.mWidget->update();
                          })
            .TakesColor("BackColor",
                        [](W& w, Color v) {
                            w.mBackColor = v;
                            w.mWidget->update();
                        })
            .TakesString("Title", [](W& w, const std::string& v) { w.Title(v); })
            .TakesBoolean("Visible", [](W& w, bool v) { w.mVisibleAtOpen = v; })
            .TakesBoolean("CloseButton",
                          [](W& w, bool v) {
                              w.mCloseButton = v;
                              w.ApplyFlags();
                          })
            .TakesBoolean("MinimizeButton",
                          [](W& w, bool v) {
                              w.mMinimizeButton = v;
                              w.ApplyFlags();
                          })
            .TakesBoolean("MaximizeButton",
                          [](W& w, bool v) {
                              w.mMaximizeButton = v;
                              w.ApplyFlags();
                          })
            .TakesBoolean("Resizeable",
                          [](W& w, bool v) {
                              w.mResizeable = v;
                              w.mWidget->FixSize(!v);
                              w.ApplyFlags();
                          })
            .DropsBoolean({"Composite", "FullScreen", "MenuBarVisible", "LiveResize"})
            .DropsInt32({"MacProcID"});
    return table;
}

void Window::SetProperty(const std::string& name, const PropertyValue& value) {
    // Unlike a control, a window has no further place to pass an unknown name on to, so it throws.
    if (!Properties().Apply(*this, name, value)) throw PropertyError("Window has no property " + name);
}

void Window::ApplyFlags() {
    Qt::WindowFlags flags;
    // Frame 4 is frameless, 1 a dialog, and every other value a document window.
    switch (mFrame) {
        case 4:  // plain box: no title bar, no frame, nothing of the system's
            flags = Qt::Window | Qt::FramelessWindowHint;
            break;
        case 1:  // movable modal dialog
            flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            break;
        default:  // document window
            flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            break;
    }
    if (mFrame != 4) {
        if (mCloseButton) flags |= Qt::WindowCloseButtonHint;
        if (mMinimizeButton) flags |= Qt::WindowMinimizeButtonHint;
        // A window that cannot be resized gets no maximize button even when one was asked for.
        if (mMaximizeButton && mResizeable) flags |= Qt::WindowMaximizeButtonHint;
    }
    // Changing the flags of a shown Qt widget hides it, so a window that was visible is shown
    // again.
    const bool wasVisible = mWidget->isVisible();
    mWidget->setWindowFlags(flags);
    mWidget->Functions({.frameless = mFrame == 4,
                        .close = mCloseButton,
                        .minimize = mMinimizeButton,
                        .maximize = mMaximizeButton,
                        .resize = mResizeable});
    if (wasVisible) mWidget->show();
}

// These read the client area the geometry holds; the menu bar's height is not part of it.
Int32 Window::Left() const { return mGeometry->Shown().left(); }
Int32 Window::Top() const { return mGeometry->Shown().top(); }
Int32 Window::Width() const { return mGeometry->Shown().width(); }
Int32 Window::Height() const { return mGeometry->Shown().height(); }

Window::Bounds Window::Shown() const {
    const QRect& shown = mGeometry->Shown();
    return {shown.left(), shown.top(), shown.width(), shown.height()};
}

// Each of these keeps the other coordinate, so both go through Place.
void Window::Left(Int32 v) { Place(v, Top()); }

void Window::Top(Int32 v) { Place(Left(), v); }

void Window::Place(Int32 left, Int32 top) {
    // The bounds before the change let ShowGeometry tell a resize from a move.
    const Bounds before = Shown();
    mGeometry->Place(left, top);
    ShowGeometry(before);
}

void Window::Width(Int32 v) {
    if (!mOpen) mDesignWidth = v;  // what Layout sets is the design size
    const Bounds before = Shown();
    mGeometry->Width(v);
    ShowGeometry(before);
}

void Window::Height(Int32 v) {
    if (!mOpen) mDesignHeight = v;
    const Bounds before = Shown();
    mGeometry->Height(v);
    ShowGeometry(before);
}

void Window::ShowGeometry(const Bounds& before) {
    const Bounds now = Shown();
    const bool resized = now.width != before.width || now.height != before.height;
    const bool moved = now.left != before.left || now.top != before.top;
    // Controls follow by the difference: a width going from 510 to 150 gives each control -360 as
    // its width change.
    if (resized) TakeSize(before);
    const QSize size(now.width, now.height + mClientTop);
    // A change of both goes to the widget as one request; a size alone or a place alone gets its
    // own request.
    if (resized && moved) {
        mWidget->RequestGeometry(QPoint(now.left, now.top), size, !mResizeable);
    } else if (resized) {
        mWidget->RequestResize(size, !mResizeable);
    } else if (moved) {
        ApplyPosition();
    }
    // Before the window is open no Resized event is sent.
    if (resized && mOpen) Event_Resized();
}

void Window::FollowGeometry(const Bounds& before) {
    const Bounds now = Shown();
    // A move alone asks nothing of the window.
    if (now.width == before.width && now.height == before.height) return;
    // A manager that ignores the size hints (a tiling one) has the last word:
    // the window lays itself out for the size it was given.
    TakeSize(before);
    mWidget->FixSize(!mResizeable);
    if (mOpen) Event_Resized();
}

// Each control gets the change in width and height since before, not the new size.
void Window::TakeSize(const Bounds& before) {
    const Bounds now = Shown();
    for (const auto& control : mControls)
        control->FollowWindowResize(now.width - before.width, now.height - before.height);
}

void Window::ScreensChanged() {
    // A monitor unplugged or a lower resolution may hide a window, or leave
    // it on a screen that cannot hold it; a manager may make room for it
    // first, or not, and without one nothing does.
    const QList<QRect> now = detail::WindowWidget::Screens();
    // A window not yet open only records the screens; Show places it later.
    if (!mOpen) {
        mGeometry->SeenScreens(now);
        return;
    }
    const Bounds before = Shown();
    // Nothing is done when the geometry reports no change for the new screens.
    if (!mGeometry->ScreensChanged(now)) return;
    ShowGeometry(before);
    ApplyPosition();
}

void Window::ApplyPosition() { mWidget->RequestMove(QPoint(Left(), Top())); }

void Window::BackColor(Color c) {
    // Every write is counted for the test seams, even one that changes nothing, since the count
    // comes before the comparison.
    detail::Count(&detail::TestSeams::backColorWrites, this);
    if (c == mBackColor) return;  // nothing on screen would change
    mBackColor = c;
    mWidget->update();
}

void Window::Title(const std::string& t) {
    mTitle = t;
    mWidget->setWindowTitle(QString::fromStdString(t));
    detail::WriteEmptyName(*mWidget);
}

bool Window::Visible() const { return mWidget->isVisible(); }

bool Window::Active() const { return mWidget->isActiveWindow(); }

void Window::Show() {
    if (!mOpen) return;
    // Only the first Show places and opens the geometry; later ones show the window where it is.
    if (!mGeometry->Opened()) {
        if (mPlacement == 2 || mFrame == 1) {
            // Placement 2, and every dialog: centred on the main screen.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // Centred across, with a third of the free height above: on a 1920 by 1040 area at the
            // origin a 510 by 150 window goes to 705, 296.
            Place(screen.left() + (screen.width() - Width()) / 2, screen.top() + (screen.height() - Height()) / 3);
        }
        const Bounds before = Shown();
        // The geometry opens with the design size and the smaller of the two minimum sizes.
        mGeometry->Open(QSize(mDesignWidth, mDesignHeight), std::min(mMinWidth, mMinHeight));
        ShowGeometry(before);
    }
    // The widget's height includes the menu bar, as in Constructor.
    mWidget->RequestResize(QSize(Width(), Height() + mClientTop), !mResizeable);
    mWidget->RequestMove(QPoint(Left(), Top()));
    mWidget->show();
    mWidget->raise();
    mWidget->activateWindow();
}

void Window::ShowModal() {
    if (!mOpen) return;
    // Modality is set before the widget is shown, so it holds from the moment the dialog appears.
    mWidget->setWindowModality(Qt::ApplicationModal);
    Show();
    // Under the test seams the dialog stays open and the caller goes on, so a
    // test can work the dialog.
    if (detail::Seams().dialogsScripted) return;
    // Close may drop the window's last owner while the loop runs; this reference keeps it alive
    // until ShowModal returns.
    auto keepAlive = shared_from_this();
    QEventLoop loop;
    // Close calls this to end the loop; it is cleared afterwards, so a later Close never reaches a
    // loop that is gone.
    mEndModal = [&loop] { loop.quit(); };
    loop.exec();
    mEndModal = nullptr;
}

void Window::Close() {
    // A second Close, including one from a Close handler, returns at once.
    if (!mOpen || mClosing) return;
    mClosing = true;
    // Removing the window from the open list may drop its last owner, so this keeps it alive until
    // Close returns.
    auto keepAlive = shared_from_this();
    Event_Close();
    for (const auto& control : mControls) control->WindowClosing();
    // With the display gone, a widget call would touch a dead connection.
    if (!detail::State().displayLost) mWidget->hide();
    mOpen = false;
    auto& state = detail::State();
    auto it = std::find_if(state.windows.begin(), state.windows.end(),
                           [this](const auto& entry) { return entry.second.get() == this; });
    if (it != state.windows.end()) {
        // The window moves to the closed list instead of being dropped outright, and
        // ScheduleRelease is asked to deal with that list.
        state.closed.push_back(it->second);
        state.windows.erase(it);
        detail::ScheduleRelease();
    }
    // A modal window's loop ends here, so ShowModal returns after the close.
    if (mEndModal) mEndModal();
}

void Window::Refresh(bool /*eraseBackground*/) { mWidget->update(); }

void Window::MouseCursor(framework::MouseCursor cursor) {
    const Qt::CursorShape shape =
        cursor == framework::MouseCursor::ArrowNorthwestSoutheast ? Qt::SizeFDiagCursor : Qt::ArrowCursor;
    // Any cursor but the diagonal resize arrow shows as the plain arrow, and the widget is touched
    // only when the shape changes.
    if (mWidget->cursor().shape() != shape) mWidget->setCursor(shape);
}

void Window::DrawInto(Graphics& g, Int32 x, Int32 y, bool /*drawFrame*/) {
    // Without its own back color the window paints 0xEFEFEF, then each control draws at the same
    // offset.
    g.ForeColor(mHasBackColor ? mBackColor : Color(0xEFEFEF));
    g.FillRect(x, y, Width(), Height());
    for (const auto& control : mControls) control->DrawIntoPicture(g, x, y);
}

void Window::Adopt(const std::shared_ptr<Control>& control) {
    mControls.push_back(control);
    control->AttachTo(*this);
}

void Window::AddControl(const Ref<Control>& control, const std::string& name) {
    Control& added = *control;
    // A control without an owner is adopted; one already in this window is only named.
    if (added.OwnerWindow() == nullptr) {
        Adopt(control.shared());
    } else if (added.OwnerWindow() != this) {
        throw RuntimeException("control " + name + " belongs to another window");
    }
    for (const auto& [known, named] : mControlsByName) {
        // One control may carry only one name; a second name for it throws and reports the first.
        if (named == &added) throw RuntimeException("control " + name + " is already named " + known);
    }
    added.NameInWindow(name);
    mControlsByName.emplace(name, &added);
}

Ref<Control> Window::ControlByName(const std::string& name) const {
    auto it = mControlsByName.find(name);
    if (it == mControlsByName.end()) return nullptr;
    // The map holds plain pointers, so the shared reference comes from the control itself.
    return Ref<Control>(it->second->shared_from_this());
}

Ref<Control> Window::ControlByNameIndex(const std::string& name, Int32 index) const {
    auto [first, last] = mControlsByName.equal_range(name);
    // Among the controls filed under the name, the one whose Index matches is returned; none gives
    // null.
    for (auto it = first; it != last; ++it) {
        if (it->second->Index() == index) return Ref<Control>(it->second->shared_from_this());
    }
    return nullptr;
}

// The default handlers take nothing: false tells the caller the event was not handled.
bool Window::Event_MouseDown(Int32, Int32) { return false; }
void Window::Event_MouseDrag(Int32, Int32) {}
void Window::Event_MouseUp(Int32, Int32) {}
void Window::Event_MouseMove(Int32, Int32) {}
bool Window::Event_MouseWheel(Int32, Int32, Int32, Int32) { return false; }
bool Window::Event_ConstructContextualMenu(MenuItem&, Int32, Int32) { return false; }
bool Window::Event_ContextualMenuAction(MenuItem&) { return false; }

// Searches only open windows, since Close removes each from the list; the first match wins.
Ref<Window> GetImplicitWindow(const std::string& qualifiedName) {
    for (const auto& [name, window] : detail::State().windows) {
        if (name == qualifiedName) return Ref<Window>(window);
    }
    return nullptr;
}

// A snapshot in the order the windows were opened; closing one later does not change the vector.
std::vector<Ref<Window>> OpenWindows() {
    std::vector<Ref<Window>> result;
    for (const auto& entry : detail::State().windows) result.emplace_back(entry.second);
    return result;
}

}  // namespace kivra::framework
