#include "storage/csv_codec.h"

#include "storage/csv_cell_table.h"
#include "storage/storage_error.h"

#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>
#include <limits>

namespace csv {

namespace {

constexpr char kSeparator = ';';
constexpr char kQuote = '"';

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), checked once for the
// whole file so the cells can be decoded without further checks.
bool isValidUtf8(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t high = word & 0x8080808080808080ull;
            if (high == 0) {
                p += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little)
                p += std::countr_zero(high) >> 3; // the ASCII bytes before the first other one
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (!isContinuation(p[i]))
                return false;
        }
        p += length;
    }
    return true;
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The first ";", CR or LF at or after `p`, or `end`: eight bytes at a time, as a plain cell is
// scanned for its end.
const char* findCellEnd(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        const auto zeroBytes = [](std::uint64_t w) { return (w - kOnes) & ~w; };
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // The lowest flagged byte of each mask is a true match, so the lowest of all is the
            // first delimiter.
            const std::uint64_t found =
                (zeroBytes(word ^ (kOnes * kSeparator)) | zeroBytes(word ^ (kOnes * '\r')) |
                 zeroBytes(word ^ (kOnes * '\n'))) &
                kHighs;
            if (found)
                return p + (std::countr_zero(found) >> 3);
            p += 8;
        }
    }
    while (p != end && *p != kSeparator && !isLineEnd(*p))
        ++p;
    return p;
}

#ifdef __SSE2__
// The ";", CR and LF of the file as bit masks of 64 bytes each, made with SSE2 and kept for the
// block being parsed: finding the end of a plain cell is then a count of trailing zeros.
class DelimiterScanner {
public:
    DelimiterScanner(const char* begin, const char* end)
        : m_begin(begin)
        , m_end(end) {}

    const char* cellEnd(const char* p) {
        // While a whole block lies ahead; the last bytes are scanned without masks.
        while (m_end - p >= 64) {
            const auto block = size_t(p - m_begin) & ~size_t(63);
            if (block != m_block || !m_valid) {
                m_block = block;
                m_mask = maskOf(m_begin + block);
                m_valid = true;
            }
            const std::uint64_t ahead = m_mask >> (size_t(p - m_begin) & 63);
            if (ahead)
                return p + std::countr_zero(ahead);
            p = m_begin + m_block + 64;
        }
        return findCellEnd(p, m_end);
    }

private:
    static std::uint64_t maskOf(const char* block) {
        const __m128i separators = _mm_set1_epi8(kSeparator);
        const __m128i crs = _mm_set1_epi8('\r');
        const __m128i lfs = _mm_set1_epi8('\n');
        std::uint64_t mask = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
            const __m128i found = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, separators), _mm_cmpeq_epi8(bytes, crs)),
                _mm_cmpeq_epi8(bytes, lfs));
            mask |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(found)) & 0xFFFF) << (16 * part);
        }
        return mask;
    }

    const char* m_begin;
    const char* m_end;
    size_t m_block = 0;
    bool m_valid = false;
    std::uint64_t m_mask = 0;
};
#else
class DelimiterScanner {
public:
    DelimiterScanner(const char*, const char* end)
        : m_end(end) {}
    const char* cellEnd(const char* p) { return findCellEnd(p, m_end); }

private:
    const char* m_end;
};
#endif

} // namespace

// Works on the UTF-8 bytes: the dialect's special characters are all ASCII, so they never occur
// inside a multi-byte sequence. A plain cell is a span of the bytes read; a quoted cell is
// unquoted into the table's second buffer.
class CellTableParser {
public:
    CellTableParser(CellTable& table, const char* begin, const char* end)
        : m_table(table)
        , m_base(table.m_source.constData())
        , m_p(begin)
        , m_end(end)
        , m_scanner(begin, end) {}

    void rows() {
        const char* const begin = m_p;
        while (m_p != m_end) {
            row();
            if (m_table.m_rows.size() == kSampleRows) {
                // The first rows tell the size of a typical line: one allocation for each list.
                const double perByte = double(m_table.m_cells.size()) / double(m_p - begin);
                const double rowsPerByte = double(kSampleRows) / double(m_p - begin);
                const double rest = double(m_end - m_p) * 1.05;
                m_table.m_rows.reserve(kSampleRows + size_t(rest * rowsPerByte) + 16);
                m_table.m_cells.reserve(m_table.m_cells.size() + size_t(rest * perByte) + 64);
            }
        }
    }

private:
    void row() {
        const auto first = std::uint32_t(m_table.m_cells.size());
        if (isLineEnd(*m_p)) {
            skipLineEnd();
            m_table.m_rows.push_back({first, 0});
            return;
        }
        while (true) {
            m_table.m_cells.push_back(cell());
            if (m_p != m_end && *m_p == kSeparator) {
                ++m_p;
                continue;
            }
            skipLineEnd();
            m_table.m_rows.push_back({first, std::uint32_t(m_table.m_cells.size()) - first});
            return;
        }
    }

    CellTable::Span cell() {
        if (m_p != m_end && *m_p == kQuote)
            return quotedCell();
        const char* start = m_p;
        m_p = m_scanner.cellEnd(m_p);
        return {std::uint32_t(start - m_base), std::uint32_t(m_p - start)};
    }

    void keep(const char* from, const char* to) {
        m_table.m_extra.insert(m_table.m_extra.end(), from, to);
    }

    CellTable::Span quotedCell() {
        std::vector<char>& extra = m_table.m_extra;
        const size_t begin = extra.size();
        ++m_p; // opening quote
        const char* start = m_p;
        while (m_p != m_end) {
            const char c = *m_p;
            if (c == kQuote) {
                keep(start, m_p);
                ++m_p;
                if (m_p != m_end && *m_p == kQuote) {
                    extra.push_back(kQuote);
                    start = ++m_p;
                    continue;
                }
                // Text after the closing quote up to the next delimiter is kept, not dropped.
                start = m_p;
                m_p = findCellEnd(m_p, m_end);
                keep(start, m_p);
                return extraSpan(begin);
            }
            if (isLineEnd(c)) {
                keep(start, m_p);
                extra.push_back('\n');
                skipLineEnd();
                start = m_p;
                continue;
            }
            ++m_p;
        }
        // Unterminated quote at the end of the file: keep what is there.
        keep(start, m_p);
        return extraSpan(begin);
    }

    CellTable::Span extraSpan(size_t begin) const {
        const size_t end = m_table.m_extra.size();
        return {std::uint32_t(size_t(m_table.m_source.size()) + begin), std::uint32_t(end - begin)};
    }

    void skipLineEnd() {
        if (m_p != m_end && *m_p == '\r')
            ++m_p;
        else if (m_p != m_end && *m_p == '\n') {
            ++m_p;
            return;
        }
        if (m_p != m_end && *m_p == '\n')
            ++m_p;
    }

    static constexpr size_t kSampleRows = 64;

    CellTable& m_table;
    const char* m_base;
    const char* m_p;
    const char* m_end;
    DelimiterScanner m_scanner;
};

CellTable CellTable::parse(QByteArray utf8) {
    // Offsets are 32 bits; the extra buffer never outgrows the file.
    static_assert(kMaxFileSize < qint64(std::numeric_limits<std::uint32_t>::max() / 2));
    if (utf8.size() > kMaxFileSize)
        throw StorageError(StorageError::Kind::TooLarge, QString());
    CellTable table;
    table.m_source = std::move(utf8);
    QByteArrayView view(table.m_source);
    if (startsWithByteOrderMark(view))
        view = view.sliced(3); // only the one leading mark; anything after it is content
    const auto* bytes = reinterpret_cast<const unsigned char*>(view.data());
    if (!isValidUtf8(bytes, bytes + view.size()))
        throw StorageError(StorageError::Kind::NotUtf8, QString());
    CellTableParser(table, view.data(), view.data() + view.size()).rows();
    return table;
}

QList<Row> parse(const QByteArray& utf8) {
    return CellTable::parse(utf8).rows();
}

bool startsWithRow(const QByteArray& utf8) {
    QByteArrayView view(utf8);
    if (startsWithByteOrderMark(view))
        view = view.sliced(3);
    const auto* bytes = reinterpret_cast<const unsigned char*>(view.data());
    if (!isValidUtf8(bytes, bytes + view.size()))
        throw StorageError(StorageError::Kind::NotUtf8, QString());
    // parse() reads a line end at the start as a row without cells, and nothing as no row.
    return !view.isEmpty() && !isLineEnd(view.front());
}

bool endsInsideQuotedCell(QByteArrayView utf8) {
    const QByteArrayView view = startsWithByteOrderMark(utf8) ? utf8.sliced(3) : utf8;
    if (view.isEmpty())
        return false;
    const char* const begin = view.data();
    const char* const end = begin + view.size();
    const auto nextQuote = [end](const char* from) {
        return static_cast<const char*>(std::memchr(from, kQuote, size_t(end - from)));
    };
    const char* p = begin;
    while (const char* quote = nextQuote(p)) {
        p = quote + 1;
        // Outside a quoted cell a quote opens one only at the start of a cell; anywhere else the
        // parser keeps it as a character of a plain cell.
        if (quote != begin && quote[-1] != kSeparator && !isLineEnd(quote[-1]))
            continue;
        // Inside, a doubled quote is a character and a single one closes the cell.
        while (true) {
            const char* inner = nextQuote(p);
            if (!inner)
                return true;
            p = inner + 1;
            if (p == end || *p != kQuote)
                break;
            ++p;
        }
    }
    return false;
}

} // namespace csv
