#pragma once
// What the page turn needs from the window that hosts it: the page-turn style
// chosen on the toolbar. The display worker reads it while a turn runs, so an
// implementation answers from any thread without waiting.

class TurnHost {
public:
    // TURN_STYLE_SMOOTH, TURN_STYLE_ROLLING, TURN_STYLE_NATURAL or TURN_STYLE_FAST.
    virtual int TurnStyle() const = 0;

protected:
    ~TurnHost() = default;
};
