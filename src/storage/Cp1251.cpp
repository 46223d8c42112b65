#include "Cp1251.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <memory>

namespace {

// Built once from Qt's converter; per-text converters are far too slow for large files.
struct Tables {
    std::array<char16_t, 256> toUnicode{};
    // Byte for each UTF-16 unit; 0 where there is none, the zero character included.
    std::unique_ptr<std::array<unsigned char, 0x10000>> fromUnicode =
        std::make_unique<std::array<unsigned char, 0x10000>>();
    // The same for the units below 0x500, ASCII and Cyrillic: small enough to stay
    // in the cache while every text of a document passes through.
    std::array<unsigned char, 0x500> fromCommon{};

    Tables() {
        fromUnicode->fill(0);
        QStringDecoder decoder("windows-1251");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            decoder.resetState();
            const char16_t u = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
            toUnicode[b] = u;
            // 0x98 is left undefined by the code page: nothing is stored as it.
            if (u != 0xFFFD && b >= 0x80 && u >= 0x80 && b != 0x98)
                (*fromUnicode)[u] = static_cast<unsigned char>(b);
        }
        for (char16_t u = 1; u < 0x80; ++u)
            (*fromUnicode)[u] = static_cast<unsigned char>(u);
        std::copy_n(fromUnicode->begin(), fromCommon.size(), fromCommon.begin());
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

} // namespace

namespace Cp1251 {

bool encodeInto(QStringView text, char* out) {
    const Tables& t = tables();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A zero byte would end the text for every reader of the file: the tables
        // have no byte for it, as for every character the code page lacks.
        const unsigned char b = u < t.fromCommon.size() ? t.fromCommon[u] : (*t.fromUnicode)[u];
        if (b == 0)
            return false;
        *out++ = char(b);
    }
    return true;
}

std::optional<QByteArray> encode(QStringView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    if (!encodeInto(text, out.data()))
        return std::nullopt;
    return out;
}

QString decode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    const Tables* t = nullptr;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            *dst++ = QChar(b);
            continue;
        }
        if (!t)
            t = &tables();
        *dst++ = QChar(t->toUnicode[b]);
    }
    return out;
}

qsizetype firstUnencodableAt(QStringView text) {
    const Tables& t = tables();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if ((u < t.fromCommon.size() ? t.fromCommon[u] : (*t.fromUnicode)[u]) == 0)
            return i;
    }
    return -1;
}

QChar firstUnencodable(QStringView text) {
    const qsizetype i = firstUnencodableAt(text);
    return i < 0 ? QChar() : text[i];
}

bool canEncode(QStringView text) {
    return firstUnencodableAt(text) < 0;
}

} // namespace Cp1251
