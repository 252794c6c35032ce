#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/Control.h"
#include "framework/ui/MouseCursor.h"
#include "framework/values/Color.h"
#include "framework/values/PropertySet.h"
#include "framework/values/Ref.h"
#include "framework/values/Types.h"

namespace kivra::framework {

class Graphics;
class MenuItem;

namespace detail {
class WindowWidget;
struct WindowDispatch;
class WindowGeometry;
}  // namespace detail

// A window of the program. A subclass is built with Constructor: Layout,
// CreateControls, registration under its qualified class name, Open. It stays
// registered (and alive) until its Close handling has finished.
class Window : public std::enable_shared_from_this<Window> {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Constructor(const std::string& qualifiedName);
    virtual void Layout() {}
    virtual void CreateControls() {}

    void SetProperties(const PropertySet& properties);
    // Raises PropertyError for a name the window does not know.
    virtual void SetProperty(const std::string& name, const PropertyValue& value);

    // Screen position and size in pixels: where the window really is, also
    // after the window manager moved or sized it. A size change raises
    // Resized, once per real change, at once when the program sets it.
    // A window is measured against the screen it is on; a size it cannot
    // hold is cut in proportion, a window moved where its screen cannot hold
    // it keeps its size, a width and the height set after it in one event
    // are one request, and the sides swapped turn back whole (the rules are
    // in detail::WindowGeometry).
    Int32 Left() const;
    void Left(Int32 v);
    Int32 Top() const;
    void Top(Int32 v);
    Int32 Width() const;
    void Width(Int32 v);
    Int32 Height() const;
    void Height(Int32 v);
    Int32 MinWidth() const { return mMinWidth; }
    Int32 MinHeight() const { return mMinHeight; }
    Int32 MaxWidth() const { return mMaxWidth; }
    Int32 MaxHeight() const { return mMaxHeight; }

    Color BackColor() const { return mBackColor; }
    void BackColor(Color c);
    bool HasBackColor() const { return mHasBackColor; }
    std::string Title() const { return mTitle; }
    void Title(const std::string& t);
    Int32 Frame() const { return mFrame; }
    bool Visible() const;
    bool IsOpen() const { return mOpen; }
    // The window is the active (focused) one.
    bool Active() const;

    void Show();
    // Shows the window modally and returns when it has closed.
    void ShowModal();
    void Close();
    // Repaints the whole window at once.
    void Refresh(bool eraseBackground = true);
    void MouseCursor(framework::MouseCursor cursor);
    // Draws the window's background and controls into g with its top-left corner at (x, y).
    void DrawInto(Graphics& g, Int32 x, Int32 y, bool drawFrame = false);

    // Controls. New creates a control in the window and keeps it there, named
    // or not: the window lets go of every control it made as it goes, so no
    // control can point at a window that is gone.
    template <typename T, typename... Args>
    Ref<T> New(Args&&... args) {
        auto control = std::make_shared<T>(std::forward<Args>(args)...);
        Adopt(control);
        return Ref<T>(control);
    }
    // Names a control of the window, taking it in first if it was made
    // elsewhere; several under one name form a control array. A control of
    // another window, or one named already, raises RuntimeException.
    void AddControl(const Ref<Control>& control, const std::string& name);
    Ref<Control> ControlByName(const std::string& name) const;
    Ref<Control> ControlByNameIndex(const std::string& name, Int32 index) const;
    const std::vector<Ref<Control>>& Controls() const { return mControls; }

    // The window's events; positions in window pixels.
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual void Event_Resized() {}
    virtual bool Event_MouseDown(Int32 X, Int32 Y);
    virtual void Event_MouseDrag(Int32 X, Int32 Y);
    virtual void Event_MouseUp(Int32 X, Int32 Y);
    virtual void Event_MouseMove(Int32 X, Int32 Y);
    virtual bool Event_MouseWheel(Int32 X, Int32 Y, Int32 deltaX, Int32 deltaY);
    virtual bool Event_ConstructContextualMenu(MenuItem& menu, Int32 X, Int32 Y);
    virtual bool Event_ContextualMenuAction(MenuItem& hitItem);

    detail::WindowWidget& Widget() const { return *mWidget; }
    // The pixels above the client area taken by a menu bar the window shows itself.
    Int32 ClientTop() const { return mClientTop; }

private:
    friend struct detail::WindowDispatch;
    static const PropertyTable<Window>& Properties();
    void Adopt(const std::shared_ptr<Control>& control);
    void ApplyFlags();
    void ApplyPosition();
    void Place(Int32 left, Int32 top);
    struct Bounds {
        Int32 left, top, width, height;
    };
    Bounds Shown() const;
    // Shows what the geometry decided, where the window was `before`: asks
    // the server for it and raises Resized for a new size.
    void ShowGeometry(const Bounds& before);
    // Takes what the server reported, where the window was `before`.
    void FollowGeometry(const Bounds& before);
    // The controls follow a new size.
    void TakeSize(const Bounds& before);
    void ScreensChanged();

    std::unique_ptr<detail::WindowWidget> mWidget;
    std::vector<Ref<Control>> mControls;
    std::multimap<std::string, Control*> mControlsByName;
    std::string mQualifiedName;
    Int32 mMinWidth = 64, mMinHeight = 64, mMaxWidth = 32000, mMaxHeight = 32000;
    Int32 mFrame = 0, mPlacement = 0;
    Color mBackColor{0xFFFFFF};
    bool mHasBackColor = false;
    bool mCloseButton = true;
    bool mMinimizeButton = false;
    bool mMaximizeButton = true;
    bool mResizeable = true;
    bool mVisibleAtOpen = true;
    bool mOpen = false;  // registered, between Open and the end of Close
    bool mClosing = false;
    std::string mTitle;
    std::function<void()> mEndModal;
    bool mMousePressed = false;
    Int32 mClientTop = 0;
    Int32 mDesignWidth = 100, mDesignHeight = 100;
    std::unique_ptr<detail::WindowGeometry> mGeometry;
};

// The open window registered under a qualified class name, or Nil.
Ref<Window> GetImplicitWindow(const std::string& qualifiedName);
// Every open window, in the order they were opened.
std::vector<Ref<Window>> OpenWindows();

}  // namespace kivra::framework
