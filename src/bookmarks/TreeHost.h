#pragma once
// What the bookmark tree needs from the window that hosts it: the page view's
// left page and its jump to a bookmark's page. The frame implements it.

class TreeHost {
public:
    // The left page of the spread shown; 0 while the blank page before page 1 is on the left.
    virtual int CurrentLeftPage() const = 0;
    // Leads the page view to the page of the bookmark just selected and
    // repaints it, so that the page's marker shows.
    virtual void GoToBookmarkPage(int page) = 0;

protected:
    ~TreeHost() = default;
};
