#pragma once

// Framework-internal: the native top-level widget of a Window.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <functional>

#include "framework/ui/detail/EchoFilter.h"
#include "framework/ui/detail/MotifHints.h"

namespace kivra::framework {
class Window;
}

namespace kivra::framework::detail {

class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window& owner);

    Window& Owner() const { return mOwner; }
    // A place or size the program asked for; the server's echo of it is not
    // a change of the window manager's. A fixed size is also the least and
    // largest size the manager may give the window.
    void RequestMove(QPoint topLeft);
    void RequestResize(QSize size, bool fixed);
    // Both at once, so that no one sees the one without the other.
    void RequestGeometry(QPoint topLeft, QSize size, bool fixed);
    // Makes the window's present size the only one the manager may give it,
    // or lifts that.
    void FixSize(bool fixed);
    // What the window manager may do with the window; written again whenever
    // Qt has written its own.
    void Functions(const WindowFunctions& functions);
    // The screens as the window system shows them now.
    static QList<QRect> Screens();
    // Tells the window that the screens were these when it last looked.
    void SeenScreens(const QRegion& screens);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPoint ToWindow(QPointF global) const;
    // Applies a new size, through the bounds of a fixed one.
    void ResizeWithin(QSize size, bool fixed, const std::function<void()>& apply);
    void ScreensChanged();
    // Asks once more for the place the program last asked for.
    void Insist();

    Window& mOwner;
    // Qt reports the program's own changes at once, while it makes them.
    bool mRequesting = false;
    // The program's place was asked for again after a manager's change in
    // passing; a second such change stands.
    bool mInsisted = false;
    EchoFilter<QPoint> mMoves;
    EchoFilter<QSize> mSizes;
    WindowFunctions mFunctions;
    bool mScreensChanged = false;
};

}  // namespace kivra::framework::detail
