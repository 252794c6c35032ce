#include "framework/ui/detail/WindowWidget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <utility>

#include "framework/app/Runtime.h"
#include "framework/ui/Window.h"
#include "framework/ui/detail/WindowDispatch.h"
#include "framework/ui/detail/WindowName.h"
#include "framework/ui/detail/WindowPainter.h"

namespace kivra::framework::detail {

WindowWidget::WindowWidget(Window& owner) : QWidget(nullptr), mOwner(owner) {
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &WindowWidget::ScreensChanged);
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        ScreensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WindowWidget::ScreensChanged);
}

QList<QRect> WindowWidget::Screens() {
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens.append(screen->geometry());
    return screens;
}

void WindowWidget::SeenScreens(const QRegion& screens) {
    WindowDispatch::SeenScreens(mOwner, QList<QRect>(screens.begin(), screens.end()));
}

void WindowWidget::ScreensChanged() {
    // One change of the screens comes as several reports, and the list of
    // screens may not have caught up with a removal yet: the window looks at
    // them once, after the last.
    if (mScreensChanged) return;
    mScreensChanged = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            mScreensChanged = false;
            WindowDispatch::ScreensChanged(mOwner);
        },
        Qt::QueuedConnection);
}

void WindowWidget::RequestMove(QPoint topLeft) {
    mInsisted = false;
    if (pos() == topLeft) return;
    mMoves.Expect(topLeft, pos());
    mRequesting = true;
    move(topLeft);
    mRequesting = false;
}

void WindowWidget::RequestResize(QSize size, bool fixed) {
    if (this->size() == size) {
        FixSize(fixed);
        return;
    }
    mSizes.Expect(size, this->size());
    mRequesting = true;
    ResizeWithin(size, fixed, [this, size] { resize(size); });
    mRequesting = false;
}

void WindowWidget::RequestGeometry(QPoint topLeft, QSize size, bool fixed) {
    // One request where the window has no frame around it, so that it changes
    // once: sent apart, the new size shows at the old place first, where it
    // may lie off the screen.
    if (pos() == topLeft || this->size() == size || pos() != geometry().topLeft()) {
        RequestResize(size, fixed);
        RequestMove(topLeft);
        return;
    }
    mInsisted = false;
    mMoves.Expect(topLeft, pos());
    mSizes.Expect(size, this->size());
    mRequesting = true;
    ResizeWithin(size, fixed, [this, topLeft, size] { setGeometry(QRect(topLeft, size)); });
    mRequesting = false;
}

void WindowWidget::ResizeWithin(QSize size, bool fixed, const std::function<void()>& apply) {
    if (!fixed) {
        apply();
        return;
    }
    // Qt resizes a widget whose least or largest size passes its own, so the
    // bounds open to take both sizes first and close on the new one after:
    // the window changes size once, straight to the new one.
    const QSize old = this->size();
    setMinimumSize(old.boundedTo(size));
    setMaximumSize(old.expandedTo(size));
    apply();
    setMinimumSize(size);
    setMaximumSize(size);
}

void WindowWidget::FixSize(bool fixed) {
    if (fixed) {
        if (minimumSize() == size() && maximumSize() == size()) return;
        ResizeWithin(size(), true, [] {});
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

QPoint WindowWidget::ToWindow(QPointF global) const {
    // The program moves the window under the mouse while it drags; the platform
    // may not have caught up with the last move yet, so measure from where the
    // program put the window.
    return QPoint(static_cast<int>(std::floor(global.x())) - mOwner.Left(),
                  static_cast<int>(std::floor(global.y())) - mOwner.Top() - mOwner.ClientTop());
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor back =
        mOwner.HasBackColor() ? QColor::fromRgb(mOwner.BackColor().Integer()) : palette().color(QPalette::Window);
    painter.fillRect(event->rect(), back);
    WindowPainter windowPainter(painter, event->region(), mOwner.ClientTop());
    for (const auto& control : mOwner.Controls()) control->PaintInWindow(windowPainter);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    if (WindowDispatch::Pressed(mOwner)) return;
    const QPoint p = ToWindow(event->globalPosition());
    WindowDispatch::Press(mOwner, p.x(), p.y(), event->button() == Qt::RightButton, event->globalPosition().toPoint());
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = ToWindow(event->globalPosition());
    WindowDispatch::Move(mOwner, p.x(), p.y());
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) return;  // another button is still held
    const QPoint p = ToWindow(event->globalPosition());
    WindowDispatch::Release(mOwner, p.x(), p.y());
}

void WindowWidget::wheelEvent(QWheelEvent* event) {
    // With Alt held, Qt on X11 swaps the two axes of every wheel event (a turn
    // comes as x, a sideways scroll as y); the event's own modifiers are what
    // it went by.
    const QPoint angle = event->angleDelta();
    int vertical = angle.y();
    int horizontal = angle.x();
    if (event->modifiers().testFlag(Qt::AltModifier)) std::swap(vertical, horizontal);
    // Away from the user is a negative delta, as the program counts it.
    auto steps = [](int eighths) {
        return eighths == 0 ? 0 : (eighths > 0 ? -std::max(1, eighths / 120) : std::max(1, -eighths / 120));
    };
    const QPoint p = ToWindow(event->globalPosition());
    if (!WindowDispatch::Wheel(mOwner, p.x(), p.y(), steps(horizontal), steps(vertical))) event->ignore();
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The window's Close handling decides; Qt only hides what it is told to.
    event->ignore();
    Guarded([this] { mOwner.Close(); });
}

void WindowWidget::Functions(const WindowFunctions& functions) {
    mFunctions = functions;
    WriteMotifHints(*this, mFunctions);
}

void WindowWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The X window may have been made just now, with Qt's hints: before it is
    // mapped, where the manager reads them.
    WriteMotifHints(*this, mFunctions);
    WriteEmptyName(*this);
}

void WindowWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // pos(), not the event's: that is the window's own area, while the
    // program places the frame.
    if (mRequesting) return;
    const ServerReport report = mMoves.Classify(pos());
    if (report == ServerReport::Stale) return;
    WindowDispatch::Moved(mOwner, pos().x(), pos().y(), report, mMoves.Waiting());
    if (report == ServerReport::Passing && !mInsisted) {
        // openbox keeps a window that was wholly on one monitor on it when
        // the program changes its size, before the program's move comes, and
        // at times the move never does; asked again, from where the window
        // is now, it is carried out. Once only: a manager that moves it again
        // means it.
        mInsisted = true;
        QMetaObject::invokeMethod(this, &WindowWidget::Insist, Qt::QueuedConnection);
    }
}

void WindowWidget::Insist() {
    const std::optional<QPoint> awaited = mMoves.Awaited();
    if (!awaited || pos() == *awaited) return;
    // Qt takes the place at once; the server's reports, which the request
    // still awaits, come after and are told apart as before.
    mRequesting = true;
    move(*awaited);
    mRequesting = false;
    WindowDispatch::Moved(mOwner, awaited->x(), awaited->y(), ServerReport::Answer, true);
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (mRequesting) return;
    const ServerReport report = mSizes.Classify(size());
    if (report == ServerReport::Stale) return;
    WindowDispatch::Resized(mOwner, width(), height(), report, mSizes.Waiting());
}

}  // namespace kivra::framework::detail
