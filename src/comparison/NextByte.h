#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstring>

// The next position of one byte value, remembered between calls so that every byte
// is searched at most once even when lines are long or the data grows piece by piece.
struct NextByte
{
    qsizetype at = 0;
    qsizetype searchedTo = 0;

    qsizetype find(const char *p, char c, qsizetype pos, qsizetype end)
    {
        if (at >= pos && at < searchedTo)
            return at;
        const qsizetype from = at >= searchedTo ? std::max(pos, searchedTo) : pos;
        const void *hit = from < end ? std::memchr(p + from, c, size_t(end - from)) : nullptr;
        searchedTo = end;
        at = hit ? static_cast<const char *>(hit) - p : end;
        return at;
    }
};
