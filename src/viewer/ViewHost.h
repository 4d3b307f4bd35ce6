#pragma once
// What the page view needs from the window that hosts it: the page-number
// box, the toolbar's buttons and page-turn style, the bookmark tree and the
// document's title. The frame implements it; a test can host the view alone.
// Everything but TurnStyle is called on the user-interface thread.

#include <string>

#include "bookmarks/DocBookmark.h"
#include "pageturn/TurnHost.h"

class QWidget;

class ViewHost : public TurnHost {
public:
    // The page-number box: entries "1" to the page count, the first selected.
    virtual void FillPageBox(int pageCount) = 0;
    // Selects an entry (none when out of range); this is not a choice of the
    // user, so it sends no selection change.
    virtual void SelectPageEntry(int entry) = 0;
    virtual int SelectedPageEntry() const = 0;
    // Posts the box's selection change; it comes back to the view through the
    // command routing once the message loop runs.
    virtual void PostPageSelection() = 0;

    // A disabled button is enabled again when the program is next idle.
    virtual void EnableToolbarButton(int id, bool enabled) = 0;
    // Rolling again, with the style button released: every open does this.
    virtual void ResetTurnStyle() = 0;

    // The bookmark tree: rebuilt from the document's outline, and the page of
    // the bookmark selected last (-1 for none), which painting marks and resets.
    virtual void ShowDocumentBookmarks(int pageCount, int noOutline, int count, const DOCBOOKMARK* records) = 0;
    virtual int SelectedBookmarkPage() const = 0;
    virtual void ClearSelectedBookmarkPage() = 0;
    // Whether the keyboard is in the bookmark tree. The view's moves leave it
    // there: only F6, Shift+F6 and clicks take it from one pane to the other.
    virtual bool TreeHasKeyboard() const = 0;

    // The open document's address becomes the framework document's title.
    virtual void SetDocumentTitle(const std::string& location) = 0;

    // A cursor request of the view itself (the view as the window at the end
    // of a drag, none after a zoom or a new picture; no hit test), handled as
    // the host handles every cursor request: the view's OnFrameSetCursor first.
    virtual void PassSetCursor(QWidget* window, int hitTest, int message) = 0;

protected:
    ~ViewHost() = default;
};
