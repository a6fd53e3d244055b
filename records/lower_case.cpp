#include "records/lower_case.h"

namespace records {

namespace {

// U+0130 lowers to two characters and surrogate pairs need the full code point: for those rare
// cells QString does the work.
bool needsFullMapping(char16_t c) {
    return c == u'\u0130' || QChar::isSurrogate(c);
}

} // namespace

void appendLowerCase(std::u16string& out, QStringView text) {
    for (const QChar c : text) {
        if (needsFullMapping(c.unicode())) {
            const QString lowered = text.toString().toLower();
            out.append(reinterpret_cast<const char16_t*>(lowered.constData()),
                       static_cast<size_t>(lowered.size()));
            return;
        }
    }
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(text.size()));
    char16_t* target = out.data() + start;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x80)
            *target++ = (code >= u'A' && code <= u'Z') ? char16_t(code + 32) : code;
        else
            *target++ = QChar::toLower(code);
    }
}

std::u16string lowerCase(QStringView text) {
    std::u16string out;
    out.reserve(static_cast<size_t>(text.size()));
    appendLowerCase(out, text);
    return out;
}

} // namespace records
