/*
 * Shifts each character of a text by the matching key character, wrapping within 1 to 255.
 * UnscrambleText undoes ScrambleText with the same key.
 */
#include "medialist/Scrambler.h"

#include "platform/EventPump.h"

namespace {

// Applies `shift` to each code with the key character at its position; the key repeats.
template <typename Shift> QString walk(const QString& text, const QString& key, Shift shift) {
    // An empty key would make the modulo below divide by zero.
    Q_ASSERT(!key.isEmpty());
    EventPump pump;
    QString result(text.size(), Qt::Uninitialized);
    qsizetype p = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        pump.serve();
        const int x = text[i].unicode() > 255 ? '?' : text[i].unicode();
        const int k = key[p].unicode();
        p = (p + 1) % key.size();
        result[i] = QChar(shift(x, k));
    }
    return result;
}

} // namespace

QString ScrambleText(const QString& text, const QString& key) {
    // Code 200 with key code 100 sums to 300, which wraps to 45.
    return walk(text, key, [](int x, int k) {
        const int s = x + k;
        return s > 255 ? s - 255 : s;
    });
}

QString UnscrambleText(const QString& text, const QString& key) {
    // This reverses the shift: 45 minus 100 is -55, which wraps back to 200.
    return walk(text, key, [](int x, int k) {
        const int s = x - k;
        return s < 1 ? s + 255 : s;
    });
}
