#pragma once
// What a page turn needs from the page view it lives in. The display worker
// that prepares and runs the turn calls these on its own thread.

#include "viewer/RgbImage.h"

class TurnPane {
public:
    virtual ~TurnPane() = default;

    // The left and right images of the spread the view holds now.
    virtual const RgbImage* LeftImage() const = 0;
    virtual const RgbImage* RightImage() const = 0;
    virtual int LeftPage() const = 0;
    virtual int PageCount() const = 0;
    // Page `page` rendered at fullW x fullH, its w x h part from (x, y); a
    // background rectangle for the blank pages; null on failure.
    virtual RgbImage* GetPageSubImage(int page, int fullW, int fullH, int x, int y, int w, int h) = 0;
    // A new picture in the view's background colour, or null.
    virtual RgbImage* CreateBackgroundImage(int w, int h) const = 0;

    // The view is closing, or the worker that runs the turn has been asked to
    // stop (another worker replaces it): the run ends at its next frame.
    virtual bool RunMustStop() = 0;
    // Whether a repaint can reach the screen now: the view is shown (not
    // hidden, its window not minimised) and has an area. A frame that cannot
    // be painted is not waited for.
    virtual bool CanPaint() const = 0;
    // Asks for a repaint of the whole view without waiting for it.
    virtual void RequestRepaint() = 0;
    // Makes the shown image of the view's left and right images.
    virtual void ComposeShownImage() = 0;
    // Gives the view its input and the keyboard focus back after a run was cut short.
    virtual void RestoreInput() = 0;
};
