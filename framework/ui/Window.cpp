#include "framework/ui/Window.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <utility>

#include "framework/app/MenuItem.h"
#include "framework/app/Runtime.h"
#include "framework/app/detail/MenuBarInstaller.h"
#include "framework/app/detail/RuntimeState.h"
#include "framework/drawing/Graphics.h"
#include "framework/testing/detail/TestSeams.h"
#include "framework/ui/detail/ScreenFit.h"
#include "framework/ui/detail/WindowName.h"
#include "framework/ui/detail/WindowRequest.h"
#include "framework/ui/detail/WindowWidget.h"
#include "framework/values/PropertyTable.h"
#include "framework/values/RuntimeException.h"

namespace kivra::framework {

namespace {

long long AreaOf(const QRegion& region) {
    long long area = 0;
    for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
    return area;
}

}  // namespace

Window::Window()
    : mWidget(std::make_unique<detail::WindowWidget>(*this)), mRequest(std::make_unique<detail::WindowRequest>()) {
    mRequest->asked = {mLeft, mTop, mWidth, mHeight};
}

Window::~Window() {
    // Controls' widgets are children of mWidget; drop the controls first so none
    // outlives the widget it draws in. One still held elsewhere no longer has
    // a window to draw in.
    for (const auto& control : mControls) control->LeaveWindow();
    mControlsByName.clear();
    mControls.clear();
}

void Window::Constructor(const std::string& qualifiedName) {
    mQualifiedName = qualifiedName;
    Layout();
    detail::AttachMenuBar(*this);
    mClientTop = detail::MenuBarHeight(*this);
    mWidget->RequestResize(QSize(mWidth, mHeight + mClientTop), !mResizeable);
    CreateControls();
    auto& state = detail::State();
    state.windows.emplace_back(qualifiedName, shared_from_this());
    mOpen = true;
    // Controls open before their window, so the window's Open finds them settled.
    for (const auto& control : std::vector<Ref<Control>>(mControls)) control->Event_Open();
    Event_Open();
    // A modal dialog shows when the program asks for it.
    if (mVisibleAtOpen && mOpen && !mClosing && mFrame != 1) Show();
}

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
            .TakesInt32("MaxWidth", [](W& w, Int32 v) { w.mMaxWidth = std::max<Int32>(1, v); })
            .TakesInt32("MaxHeight", [](W& w, Int32 v) { w.mMaxHeight = std::max<Int32>(1, v); })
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
    if (!Properties().Apply(*this, name, value)) throw PropertyError("Window has no property " + name);
}

void Window::ApplyFlags() {
    Qt::WindowFlags flags;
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
        if (mMaximizeButton && mResizeable) flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool wasVisible = mWidget->isVisible();
    mWidget->setWindowFlags(flags);
    mWidget->Functions({.frameless = mFrame == 4,
                        .close = mCloseButton,
                        .minimize = mMinimizeButton,
                        .maximize = mMaximizeButton,
                        .resize = mResizeable});
    if (wasVisible) mWidget->show();
}

void Window::Left(Int32 v) { Place(v, mTop); }

void Window::Top(Int32 v) { Place(mLeft, v); }

void Window::Place(Int32 left, Int32 top) {
    // A move keeps the size: a window dragged onto a smaller screen is not cut
    // under the mouse, only kept in reach.
    mRequest->pair.reset();
    mRequest->asked = {left, top, mWidth, mHeight};
    const QPoint place = detail::InReach(mRequest->asked, detail::Screens());
    ShowAs(place.x(), place.y(), mWidth, mHeight);
}

void Window::Width(Int32 v) {
    if (!mOpen) mDesignWidth = v;  // what Layout sets is the design size
    auto& request = *mRequest;
    request.pair = detail::WindowRequest::Pair{v, request.asked, QSize(mWidth, mHeight)};
    if (request.dragging) {
        DragTo(v, mHeight);
        return;
    }
    // Until its height comes, a width is only cut to the screen on its own:
    // scaled against the height the window had, it would lose the proportion
    // the two are asked for in.
    const detail::Geometry asked{mLeft, mTop, v, mHeight};
    const QRect screen = detail::ScreenOf(asked, detail::Screens());
    request.asked = asked;
    ShowAs(mLeft, mTop, static_cast<Int32>(std::clamp<long long>(v, 1, std::min(screen.width(), mMaxWidth))), mHeight);
}

void Window::Height(Int32 v) {
    if (!mOpen) mDesignHeight = v;
    auto& request = *mRequest;
    const auto pair = std::exchange(request.pair, std::nullopt);
    const long long width = pair ? pair->width : mWidth;
    if (request.dragging) {
        DragTo(width, v);
        return;
    }
    if (pair && width == pair->shownBefore.height() && v == pair->shownBefore.width()) {
        // The shown size turned: the size asked for turns, where it was asked
        // for, so that turning back gives it back whole.
        const detail::Geometry before = pair->askedBefore;
        Request(before.left, before.top, before.height, before.width);
    } else {
        Request(mLeft, mTop, width, v);
    }
}

void Window::DragTo(long long width, long long height) {
    const QSize size = detail::DragSize(QRect(mLeft, mTop, mWidth, mHeight), width, height,
                                        QSize(mMaxWidth, mMaxHeight), detail::Screens());
    ShowAs(mLeft, mTop, size.width(), size.height());
}

void Window::Request(long long left, long long top, long long width, long long height) {
    mRequest->asked = {left, top, width, height};
    const QRect shown = detail::Fit(mRequest->asked, QSize(mMaxWidth, mMaxHeight), detail::Screens());
    ShowAs(shown.left(), shown.top(), shown.width(), shown.height());
}

void Window::ShowAs(Int32 left, Int32 top, Int32 width, Int32 height) {
    // A new request of the program's: what a manager changed before it is past.
    mRequest->beforeManager.reset();
    const bool resized = width != mWidth || height != mHeight;
    const bool moved = left != mLeft || top != mTop;
    if (resized) TakeSize(width, height);
    mLeft = left;
    mTop = top;
    if (resized && moved) {
        mWidget->RequestGeometry(QPoint(mLeft, mTop), QSize(width, height + mClientTop), !mResizeable);
    } else if (resized) {
        mWidget->RequestResize(QSize(width, height + mClientTop), !mResizeable);
    } else if (moved) {
        ApplyPosition();
    }
    // What the user and the manager do from here on replaces what was asked.
    if (mRequest->dragging) mRequest->asked = {mLeft, mTop, mWidth, mHeight};
    if (resized && mOpen) Event_Resized();
}

void Window::FollowSize(Int32 width, Int32 height) {
    // A manager that ignores the size hints (a tiling one) has the last word:
    // the window lays itself out for the size it was given.
    mRequest->pair.reset();
    mRequest->asked = {mLeft, mTop, width, height};
    if (width == mWidth && height == mHeight) return;
    TakeSize(width, height);
    mWidget->FixSize(!mResizeable);
    if (mOpen) Event_Resized();
}

void Window::FollowPlace(Int32 left, Int32 top) {
    mRequest->pair.reset();
    mLeft = left;
    mTop = top;
    mRequest->asked = {mLeft, mTop, mWidth, mHeight};
}

void Window::TakeSize(Int32 width, Int32 height) {
    const Int32 dw = width - mWidth, dh = height - mHeight;
    mWidth = width;
    mHeight = height;
    for (const auto& control : mControls) control->FollowWindowResize(dw, dh);
}

void Window::ComeIntoView() {
    // A place and size from an old or edited settings file must not hide the
    // window: one too small to hold anything takes its design size, and one
    // that no screen shows whole is moved wholly onto its screen.
    const Int32 least = std::min(mMinWidth, mMinHeight);
    if (mWidth < least || mHeight < least) Request(mLeft, mTop, mDesignWidth, mDesignHeight);
    const QRect frame(mLeft, mTop, mWidth, mHeight);
    const QList<QRect> screens = detail::Screens();
    for (const QRect& screen : screens) {
        if (screen.contains(frame)) return;
    }
    const detail::Geometry at = detail::GeometryOf(frame);
    const QPoint place = detail::WhollyOn(at, detail::ScreenOf(at, screens));
    FollowPlace(place.x(), place.y());
}

void Window::ScreensChanged() {
    // A monitor unplugged or a lower resolution may hide a window, wholly or
    // in part, or leave it on a screen that cannot hold it; a manager may make
    // room for it first, or not, and without one nothing does. Such a window
    // comes back as at its first show, which sees to a window not yet shown.
    // A window that the change hid nothing of stays where its user put it,
    // also partly off the screens.
    const QRegion now = detail::WindowWidget::ScreenRegion();
    const QRegion before = mWidget->SeenScreens(now);
    if (!mOpen || !mShown) return;
    mRequest->pair.reset();
    const QRect frame(mLeft, mTop, mWidth, mHeight);
    const long long shown = AreaOf(now.intersected(frame));
    const bool hidden = shown == 0 || shown < AreaOf(before.intersected(frame));
    const QSize room =
        detail::ScreenOf(detail::GeometryOf(frame), detail::Screens()).size().boundedTo(QSize(mMaxWidth, mMaxHeight));
    const bool tooLarge = mWidth > room.width() || mHeight > room.height();
    if (!hidden && !tooLarge) return;
    const detail::Geometry asked = mRequest->asked;
    Request(asked.left, asked.top, asked.width, asked.height);
    ComeIntoView();
    ApplyPosition();
}

void Window::ApplyPosition() { mWidget->RequestMove(QPoint(mLeft, mTop)); }

void Window::BackColor(Color c) {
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
    if (!mShown && (mPlacement == 2 || mFrame == 1)) {
        // Placement 2, and every dialog: centred on the main screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Place(screen.left() + (screen.width() - mWidth) / 2, screen.top() + (screen.height() - mHeight) / 3);
    }
    if (!mShown) ComeIntoView();
    mShown = true;
    mWidget->RequestResize(QSize(mWidth, mHeight + mClientTop), !mResizeable);
    mWidget->RequestMove(QPoint(mLeft, mTop));
    mWidget->show();
    mWidget->raise();
    mWidget->activateWindow();
}

void Window::ShowModal() {
    if (!mOpen) return;
    mWidget->setWindowModality(Qt::ApplicationModal);
    Show();
    // Under the test seams the dialog stays open and the caller goes on, so a
    // test can work the dialog.
    if (detail::Seams().dialogsScripted) return;
    auto keepAlive = shared_from_this();
    QEventLoop loop;
    mEndModal = [&loop] { loop.quit(); };
    loop.exec();
    mEndModal = nullptr;
}

void Window::Close() {
    if (!mOpen || mClosing) return;
    mClosing = true;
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
        state.closed.push_back(it->second);
        state.windows.erase(it);
        detail::ScheduleRelease();
    }
    if (mEndModal) mEndModal();
}

void Window::Refresh(bool /*eraseBackground*/) { mWidget->update(); }

void Window::MouseCursor(framework::MouseCursor cursor) {
    const Qt::CursorShape shape =
        cursor == framework::MouseCursor::ArrowNorthwestSoutheast ? Qt::SizeFDiagCursor : Qt::ArrowCursor;
    if (mWidget->cursor().shape() != shape) mWidget->setCursor(shape);
}

void Window::DrawInto(Graphics& g, Int32 x, Int32 y, bool /*drawFrame*/) {
    g.ForeColor(mHasBackColor ? mBackColor : Color(0xEFEFEF));
    g.FillRect(x, y, mWidth, mHeight);
    for (const auto& control : mControls) control->DrawIntoPicture(g, x, y);
}

void Window::Adopt(const std::shared_ptr<Control>& control) {
    mControls.push_back(control);
    control->AttachTo(*this);
}

void Window::AddControl(const Ref<Control>& control, const std::string& name) {
    Control& added = *control;
    if (added.OwnerWindow() == nullptr) {
        Adopt(control.shared());
    } else if (added.OwnerWindow() != this) {
        throw RuntimeException("control " + name + " belongs to another window");
    }
    for (const auto& [known, named] : mControlsByName) {
        if (named == &added) throw RuntimeException("control " + name + " is already named " + known);
    }
    added.NameInWindow(name);
    mControlsByName.emplace(name, &added);
}

Ref<Control> Window::ControlByName(const std::string& name) const {
    auto it = mControlsByName.find(name);
    if (it == mControlsByName.end()) return nullptr;
    return Ref<Control>(it->second->shared_from_this());
}

Ref<Control> Window::ControlByNameIndex(const std::string& name, Int32 index) const {
    auto [first, last] = mControlsByName.equal_range(name);
    for (auto it = first; it != last; ++it) {
        if (it->second->Index() == index) return Ref<Control>(it->second->shared_from_this());
    }
    return nullptr;
}

bool Window::Event_MouseDown(Int32, Int32) { return false; }
void Window::Event_MouseDrag(Int32, Int32) {}
void Window::Event_MouseUp(Int32, Int32) {}
void Window::Event_MouseMove(Int32, Int32) {}
bool Window::Event_MouseWheel(Int32, Int32, Int32, Int32) { return false; }
bool Window::Event_ConstructContextualMenu(MenuItem&, Int32, Int32) { return false; }
bool Window::Event_ContextualMenuAction(MenuItem&) { return false; }

Ref<Window> GetImplicitWindow(const std::string& qualifiedName) {
    for (const auto& [name, window] : detail::State().windows) {
        if (name == qualifiedName) return Ref<Window>(window);
    }
    return nullptr;
}

std::vector<Ref<Window>> OpenWindows() {
    std::vector<Ref<Window>> result;
    for (const auto& entry : detail::State().windows) result.emplace_back(entry.second);
    return result;
}

}  // namespace kivra::framework
