#include "medialist/NaturalOrder.h"

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Orders UTF-16 units as their code points: surrogates (U+10000 and up) after U+E000 to U+FFFF.
char16_t codePointRank(QChar c) {
    const char16_t unit = c.toCaseFolded().unicode();
    if (unit >= 0xD800 && unit < 0xE000)
        return unit + 0x2000;
    return unit >= 0xE000 ? unit - 0x800 : unit;
}

qsizetype digitRunEnd(QStringView text, qsizetype from) {
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

// Compares the numbers of two digit runs, whatever their leading zeros.
int compareNumbers(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareNatural(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const qsizetype endA = digitRunEnd(a, i);
            const qsizetype endB = digitRunEnd(b, j);
            if (const int order = compareNumbers(a.sliced(i, endA - i), b.sliced(j, endB - j)))
                return order;
            i = endA;
            j = endB;
            continue;
        }
        const char16_t x = codePointRank(a[i]);
        const char16_t y = codePointRank(b[j]);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    return (i < a.size()) - (j < b.size());
}

} // namespace

bool NaturalLess(QStringView a, QStringView b) {
    if (const int order = compareNatural(a, b))
        return order < 0;
    // UTF-8 bytes sort in code-point order, where UTF-16 units would not.
    return a.toUtf8() < b.toUtf8();
}
