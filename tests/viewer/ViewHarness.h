#pragma once
// The page view hosted as the program hosts it: in a main frame with the
// page-number box and the tree pane, whose document takes the title.

#include <QEvent>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/QuillfernDoc.h"
#include "bookmarks/LeftView.h"
#include "viewer/LumenpaneCtrlView.h"

struct HostedView {
    explicit HostedView(int width = 1100, int height = 760);
    ~HostedView();

    CQuillfernDoc document;
    std::unique_ptr<CMainFrame> frame;
    CLumenpaneCtrlView* view = nullptr;
    CLeftView* tree = nullptr;
};

// Input as the toolkit delivers it to the view's own event handlers.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A press and a release of the left button at one point.
void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void SendKey(QWidget* widget, QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool autoRepeat = false);
// A press and a release of a key.
void TypeKey(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendWheel(QWidget* widget, int angleDelta, QPoint at);
// Drags the spread with the left button by (dx, dy) spread pixels from the
// view's centre: press, one move, release. Whether the scroll moved.
bool DragBy(CLumenpaneCtrlView* view, int dx, int dy);
// Shows the spread at `leftPage` with its pages decoded, as a page jump does.
bool JumpLikeTheUser(CLumenpaneCtrlView* view, int leftPage);

// Handles events until no display, pan or render worker is registered; false on time-out.
bool WaitForPicture(CLumenpaneCtrlView* view, int timeoutMs = 30000);
// Handles events for a while.
void Pump(int ms);

// Starts workers that only hold their registry entry until the registry
// refuses one more; EmptyRegistry stops them and waits until every worker has left.
void FillRegistry(CLumenpaneCtrlView* view);
void EmptyRegistry(CLumenpaneCtrlView* view);

// A copy of the shown image, taken under its lock; null when there is none.
RgbImage* CopyShownImage(CLumenpaneCtrlView* view);
// Both usable, of one size and with the same bytes.
bool SamePicture(const RgbImage* a, const RgbImage* b);

// A picture top row first, red, green, blue bytes.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// ddjvu's rendering of the rectangle x, y (from the top), w x h of a page
// scaled to fullW x fullH; an empty picture when ddjvu fails.
RgbPicture RenderWithDdjvu(const std::string& path, int page, int fullW, int fullH, int x, int y, int w, int h);

// The largest difference of one colour byte between the w x h area of
// `image` whose top-left is at column x0, row y0 counted from the top, and
// `picture`; -1 when the sizes do not allow the comparison.
int MaxDifference(const RgbImage* image, int x0, int y0, const RgbPicture& picture);

// Whether every pixel of the area is the colour (r, g, b).
bool IsSolid(const RgbImage* image, int x0, int y0, int w, int h, int r, int g, int b);
