/*
 * Keeps the message-box caption in a static that starts as the product name; SetApplicationTitle
 * swaps in the shortened name.
 */
#include "app/ApplicationTitle.h"

const QString kProductName = QStringLiteral("Kestrelview");

namespace {
QString& title() {
    static QString value = kProductName;
    return value;
}
} // namespace

const QString& ApplicationTitle() {
    return title();
}

QString ShortenedTitle(const QString& productName) {
    QString result = productName;
    do {
        const qsizetype blank = result.lastIndexOf(QLatin1Char(' '));
        // Running out of blanks returns the name uncut, even after earlier cuts.
        if (blank < 0)
            return productName;
        result = result.left(blank);
    } while (result.size() > 40);
    return result;
}

void SetApplicationTitle() {
    title() = ShortenedTitle(kProductName);
}
