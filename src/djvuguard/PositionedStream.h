#pragma once
// A stream of the library's kind read at a position of its own, which may be
// put anywhere from the start on, past the end too, as the library's file
// and pool streams allow; what it reads there is its kind's.

#include <ByteStream.h>

class PositionedStream : public DJVU::ByteStream {
public:
    long tell() const override { return m_where; }
    int seek(long offset, int whence, bool nothrow) override;
    // Where SEEK_END counts from.
    long size() const override = 0;

protected:
    long m_where = 0;
};
