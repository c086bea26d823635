#pragma once

#include <QColor>
#include <functional>

// What a screen showed while it went from one flat colour to another.
struct ColourChange {
    bool arrived = false; // it came to show `to`
    bool blended = false; // on the way, a mix of both colours, neither of them nor black
    QColor last;
};

// Reads `shown` as often as it can until it looks like `to` or `milliseconds` have passed.
ColourChange WatchColourChange(const std::function<QColor()>& shown, const QColor& from,
                               const QColor& to, int milliseconds);
