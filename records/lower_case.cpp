#include "records/lower_case.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace records {

namespace {

constexpr char32_t kCapitalIWithDot = 0x130; // lowers to two code points

char* writeUtf8(char* out, char32_t code) {
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
    return out;
}

// The code point starting at `p` of valid UTF-8; `p` moves past it.
char32_t nextCodePoint(const unsigned char*& p) {
    const unsigned char lead = *p++;
    if (lead < 0xE0)
        return char32_t(lead & 0x1F) << 6 | (*p++ & 0x3F);
    if (lead < 0xF0) {
        const char32_t code =
            char32_t(lead & 0x0F) << 12 | char32_t(p[0] & 0x3F) << 6 | (p[1] & 0x3F);
        p += 2;
        return code;
    }
    const char32_t code = char32_t(lead & 0x07) << 18 | char32_t(p[0] & 0x3F) << 12 |
                          char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    p += 3;
    return code;
}

std::uint64_t load(const unsigned char* p, int bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, size_t(bytes));
    return word;
}

// The `count` (1 to 8) bytes at `p` in the low bytes of a word, the others zero. Built from whole
// loads (overlapping ones for the short tails of cells) rather than a copy of `count` bytes,
// which the processor cannot forward to the load that follows it.
std::uint64_t loadUpTo8(const unsigned char* p, size_t count) {
    static_assert(std::endian::native == std::endian::little);
    if (count == 8)
        return load(p, 8);
    if (count >= 4) {
        const auto shift = unsigned(8 * (count - 4));
        return load(p, 4) | (load(p + count - 4, 4) << shift);
    }
    return std::uint64_t(p[0]) | std::uint64_t(p[count / 2]) << (8 * (count / 2)) |
           std::uint64_t(p[count - 1]) << (8 * (count - 1));
}

} // namespace

char* writeLowerCase(char* target, QByteArrayView utf8) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = kOnes * 0x80;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p != end) {
        // Up to eight ASCII bytes at once: 'A' to 'Z' get the 0x20 bit. Bytes past the text
        // are zero and what they give is written over by what follows.
        const size_t count = std::min<size_t>(8, size_t(end - p));
        const std::uint64_t word = loadUpTo8(p, count);
        if ((word & kHighs) == 0) {
            const std::uint64_t fromA = word + kOnes * (0x80 - 'A');
            const std::uint64_t pastZ = word + kOnes * (0x80 - 'Z' - 1);
            const std::uint64_t lowered = word | (((fromA ^ pastZ) & kHighs) >> 2);
            std::memcpy(target, &lowered, 8);
            target += count;
            p += count;
            continue;
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            *target++ = char(unsigned(c - 'A') < 26u ? c + 32 : c);
            ++p;
            continue;
        }
        // German text: Ä, Ö, Ü (U+00C0 to U+00DE but U+00D7) lower by one bit of the second byte.
        if (c == 0xC3 && end - p >= 2) {
            const unsigned char second = p[1];
            *target++ = char(c);
            *target++ =
                char(second >= 0x80 && second <= 0x9E && second != 0x97 ? second + 0x20 : second);
            p += 2;
            continue;
        }
        const char32_t code = nextCodePoint(p);
        if (code == kCapitalIWithDot) {
            const QByteArray lowered = QStringLiteral("\u0130").toLower().toUtf8();
            target = std::copy(lowered.begin(), lowered.end(), target);
            continue;
        }
        target = writeUtf8(target, QChar::toLower(code));
    }
    return target;
}

void appendLowerCase(std::string& out, QByteArrayView utf8) {
    const size_t start = out.size();
    out.resize(start + size_t(utf8.size() * kLowerCaseGrowth + kLowerCasePadding));
    out.resize(size_t(writeLowerCase(out.data() + start, utf8) - out.data()));
}

std::string lowerCase(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    out.reserve(size_t(utf8.size()));
    appendLowerCase(out, utf8);
    return out;
}

} // namespace records
