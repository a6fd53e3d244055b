#pragma once

#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

namespace csv {

// Address files repeat most of their cell values (salutations, towns, streets, postal codes):
// a cell whose bytes equal a recently read cell of the same column shares that cell's text
// instead of allocating its own copy. Each column has a small direct-mapped table keyed by the
// cell's bytes in the file buffer, which must outlive the cache. A column whose cells rarely
// repeat (such as the UUIDs) soon stops being looked up, so it costs next to nothing.
class CellCache {
public:
    // The cached text for `bytes` in `column`, or `decode(bytes, size)` remembered for later.
    template <typename Decode>
    QString text(qsizetype column, const char* bytes, qsizetype size, Decode decode) {
        if (size == 0 || column >= kMaxColumns)
            return decode(bytes, size);
        Column& entry = columnAt(column);
        if (entry.disabled)
            return decode(bytes, size);
        if (++entry.lookups == kTrialLookups && entry.hits < kTrialLookups / 8) {
            entry.disabled = true;
            entry.entries = {};
            return decode(bytes, size);
        }
        Slot& slot = entry.entries[hash(bytes, size) & (kSlots - 1)];
        if (slot.size == size && equal(slot.bytes, bytes, size)) {
            ++entry.hits;
            return slot.text;
        }
        QString decoded = decode(bytes, size);
        slot.bytes = bytes;
        slot.size = size;
        slot.text = decoded;
        return decoded;
    }

private:
    static constexpr qsizetype kMaxColumns = 32;
    static constexpr std::size_t kSlots = 1024;
    static constexpr int kTrialLookups = 2048;

    struct Slot {
        const char* bytes = nullptr;
        qsizetype size = -1;
        QString text;
    };
    struct Column {
        std::vector<Slot> entries;
        int lookups = 0;
        int hits = 0;
        bool disabled = false;
    };

    Column& columnAt(qsizetype column) {
        if (column >= qsizetype(m_columns.size()))
            m_columns.resize(column + 1);
        Column& entry = m_columns[column];
        if (entry.entries.empty() && !entry.disabled)
            entry.entries.resize(kSlots);
        return entry;
    }

    static std::uint64_t load8(const char* p) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    }
    static std::uint64_t load4(const char* p) {
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        return word;
    }
    static std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }

    // Cells are short: comparing words inline beats a call to memcmp.
    static bool equal(const char* a, const char* b, qsizetype size) {
        if (size >= 8) {
            for (qsizetype at = 0; at < size - 8; at += 8) {
                if (load8(a + at) != load8(b + at))
                    return false;
            }
            return load8(a + size - 8) == load8(b + size - 8);
        }
        if (size >= 4)
            return load4(a) == load4(b) && load4(a + size - 4) == load4(b + size - 4);
        return a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1];
    }

    // Reads every byte of the cell and nothing outside it.
    static std::uint64_t hash(const char* p, qsizetype size) {
        std::uint64_t h = mix(0, std::uint64_t(size));
        if (size >= 8) {
            const char* last = p + size - 8;
            for (; p < last; p += 8)
                h = mix(h, load8(p));
            h = mix(h, load8(last));
        } else if (size >= 4) {
            h = mix(h, (load4(p) << 32) | load4(p + size - 4));
        } else {
            const auto* u = reinterpret_cast<const unsigned char*>(p);
            h = mix(h,
                    (std::uint64_t(u[0]) << 16) | (std::uint64_t(u[size / 2]) << 8) | u[size - 1]);
        }
        return h ^ (h >> 32);
    }

    std::vector<Column> m_columns;
};

} // namespace csv
