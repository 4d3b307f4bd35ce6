#pragma once
// What the page turn needs from the frame: the page-turn style.

class TurnHost {
public:
    virtual ~TurnHost() = default;
    // Any thread.
    virtual int TurnStyle() const = 0;
};
