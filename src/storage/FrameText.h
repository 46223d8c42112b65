#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <bit>
#include <cstring>

// The text forms the document file's frames share: the four digits of a length
// and the unsigned numbers of the header and the values.
namespace FrameText {

// The four digits of a frame's length, all four at once: the walk does nothing
// else for every frame of the file.
static_assert(std::endian::native == std::endian::little);
inline bool lengthField(const char* p, quint64& out) {
    quint32 w;
    std::memcpy(&w, p, 4);
    // Each byte is 0x30-0x39: its high half is 3, and adding 6 leaves it so.
    if (((w & 0xF0F0F0F0u) | (((w + 0x06060606u) & 0xF0F0F0F0u) >> 4)) != 0x33333333u)
        return false;
    quint32 d = w - 0x30303030u;
    d = d * 10 + (d >> 8); // 10 * first + second, in the first and third bytes
    out = (d & 0xFF) * 100 + ((d >> 16) & 0xFF);
    return true;
}

inline bool parseUnsigned(QByteArrayView text, quint64 limit, quint64& out) {
    if (text.isEmpty() || text.size() > 20)
        return false;
    quint64 v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + quint64(c - '0');
        if (v > limit)
            return false;
    }
    out = v;
    return true;
}

} // namespace FrameText
