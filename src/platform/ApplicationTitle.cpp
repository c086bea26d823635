/*
 * Derives the caption for message boxes from the product name, computing it once.
 */
#include "platform/ApplicationTitle.h"

const QString kProductName = QStringLiteral("Kestrelview");

QString ShortenedTitle(const QString& productName) {
    QString result = productName;
    do {
        const qsizetype blank = result.lastIndexOf(QLatin1Char(' '));
        if (blank < 0)
            return productName;
        result = result.left(blank);
    } while (result.size() > 40);
    return result;
}

const QString& ApplicationTitle() {
    // A function-local static is initialised once, even with concurrent first callers.
    static const QString title = ShortenedTitle(kProductName);
    return title;
}
