#include "records/record_filter.h"

#include "records/lower_case.h"

#include <QStringView>
#include <cstdint>

namespace records {

RecordFilter::RecordFilter(QStringList fields)
    : m_fields(std::move(fields))
    , m_columns(m_fields.size(), -1) {}

void RecordFilter::rebuild(const QStringList& headers, const QList<QStringList>& rows) {
    for (qsizetype field = 0; field < m_fields.size(); ++field)
        m_columns[field] = headers.indexOf(m_fields[field]);
    m_text.clear();
    m_text.reserve(static_cast<size_t>(rows.size() * m_fields.size() * 10));
    m_spans.assign(static_cast<size_t>(rows.size() * m_fields.size()), Span{});
    m_rows = rows.size();
    // Cells read from the file share the text of equal cells before them (see csv::CellCache):
    // a cell whose text is the very same as a recent one's in that field points at its lowered
    // text instead of lowering it again. All rows stay alive meanwhile, so the same text address
    // means the same text.
    struct Recent {
        const QChar* text = nullptr;
        Span span;
    };
    constexpr size_t kRecent = 1024;
    std::vector<Recent> recent(kRecent * static_cast<size_t>(m_fields.size()));
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QStringList& row = rows[index];
        Span* spans = m_spans.data() + index * m_fields.size();
        for (qsizetype field = 0; field < m_fields.size(); ++field) {
            const qsizetype column = m_columns[field];
            if (column < 0 || column >= row.size())
                continue; // an empty cell: the span stays empty
            const QString& cell = row[column];
            const auto address = reinterpret_cast<std::uintptr_t>(cell.constData());
            Recent& seen = recent[static_cast<size_t>(field) * kRecent +
                                  ((address >> 4) ^ (address >> 14)) % kRecent];
            if (seen.text != cell.constData() || cell.isEmpty()) {
                seen.text = cell.constData();
                seen.span = storeCell(cell);
            }
            spans[field] = seen.span;
        }
    }
}

void RecordFilter::appendRow(const QStringList& row) {
    m_spans.resize(m_spans.size() + static_cast<size_t>(m_fields.size()));
    storeRow(m_rows++, row);
}

void RecordFilter::replaceRow(qsizetype index, const QStringList& row) {
    if (index >= 0 && index < m_rows)
        storeRow(index, row);
}

RecordFilter::Span RecordFilter::storeCell(QStringView cell) {
    const size_t begin = m_text.size();
    appendLowerCase(m_text, cell);
    return Span{begin, m_text.size() - begin};
}

void RecordFilter::storeRow(qsizetype index, const QStringList& row) {
    Span* spans = m_spans.data() + index * m_fields.size();
    for (qsizetype field = 0; field < m_fields.size(); ++field) {
        const qsizetype column = m_columns[field];
        spans[field] = column >= 0 && column < row.size() ? storeCell(row[column]) : Span{};
    }
}

QList<int> RecordFilter::matchingRows(const QStringList& searchTexts) const {
    struct Needle {
        qsizetype field;
        std::u16string text;
    };
    std::vector<Needle> needles;
    for (qsizetype field = 0; field < m_fields.size() && field < searchTexts.size(); ++field) {
        if (!searchTexts[field].isEmpty())
            needles.push_back({field, lowerCase(searchTexts[field])});
    }

    QList<int> shown;
    shown.reserve(needles.empty() ? m_rows : 0);
    const char16_t* text = m_text.data();
    for (qsizetype index = 0; index < m_rows; ++index) {
        const Span* spans = m_spans.data() + index * m_fields.size();
        bool match = true;
        for (const Needle& needle : needles) {
            const Span span = spans[needle.field];
            const QStringView cell(text + span.begin, static_cast<qsizetype>(span.length));
            if (!cell.contains(QStringView(needle.text))) {
                match = false;
                break;
            }
        }
        if (match)
            shown.append(static_cast<int>(index));
    }
    return shown;
}

} // namespace records
