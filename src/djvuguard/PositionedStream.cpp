/*
 * Seeking only moves m_where, counted from the start, the current position or size(). A result
 * below zero throws, or returns -1 with nothrow.
 */
#include "djvuguard/PositionedStream.h"

#include <GException.h>

#include <cstdio>

int PositionedStream::seek(long offset, int whence, bool nothrow) {
    const long base = whence == SEEK_CUR ? m_where : whence == SEEK_END ? size() : 0;
    if (base + offset < 0) {
        if (nothrow) return -1;
        G_THROW("ByteStream.seek_error2");
    }
    m_where = base + offset;
    return 0;
}
