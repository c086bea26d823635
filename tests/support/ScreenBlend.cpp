/*
 * Polls a colour source until it looks like the target or time runs out. While it waits, it
 * records whether any sample was a true mix of the two colours.
 */
#include "ScreenBlend.h"

#include "PicturePixels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>

namespace {

// Every channel between the two colours' own and, where they differ, well away from both.
bool IsBlend(const QColor& shown, const QColor& from, const QColor& to) {
    const int channels[][3] = {{shown.red(), from.red(), to.red()},
                               {shown.green(), from.green(), to.green()},
                               {shown.blue(), from.blue(), to.blue()}};
    bool differs = false;
    for (const auto& [value, a, b] : channels) {
        const int low = std::min(a, b);
        const int high = std::max(a, b);
        // A channel where the two colours are less than 80 apart only has to stay within 40 of
        // them. For red (255, 0, 0) to blue (0, 0, 255), green must stay within -40 to 40, red
        // within 40 to 215 and blue within 40 to 215. So (128, 0, 128) counts as a blend and black
        // does not.
        if (high - low < 80) {
            if (value < low - 40 || value > high + 40)
                return false;
            continue;
        }
        differs = true;
        if (value < low + 40 || value > high - 40)
            return false;
    }
    // At least one channel must differ, so two equal colours never count as a blend.
    return differs;
}

} // namespace

ColourChange WatchColourChange(const std::function<QColor()>& shown, const QColor& from,
                               const QColor& to, int milliseconds) {
    ColourChange change;
    QElapsedTimer waited;
    waited.start();
    change.last = shown();
    while (!LooksLike(change.last, to) && waited.elapsed() < milliseconds) {
        change.blended = change.blended || IsBlend(change.last, from, to);
        // Lets the event loop run for up to 5 ms between reads, so the screen can repaint.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        change.last = shown();
    }
    // Checks again after the loop, since the loop can also end because time ran out.
    change.arrived = LooksLike(change.last, to);
    return change;
}
