/*
 * Measures X windows by parsing the text output of xprop, xdotool and xwininfo. It gives the
 * client rectangle, the rectangle including the frame and the desktop work area, and prints a
 * rectangle as text for messages.
 */
#include "XWindowGeometry.h"

#include "RunningProgram.h"

#include <QHash>
#include <QList>
#include <QProcess>

namespace {

// The numbers of an X property of `window` (the root window with none), as xprop prints them.
std::optional<QList<int>> cardinals(const QString& property, const QString& window = {}) {
    QProcess xprop;
    QStringList arguments = window.isEmpty() ? QStringList{"-root"} : QStringList{"-id", window};
    xprop.start(QStringLiteral("xprop"), arguments << property);
    // Nothing comes back when xprop fails, or when it prints no '=' because the property is unset.
    // Any part that is not a number becomes 0.
    if (!xprop.waitForFinished() || xprop.exitCode() != 0)
        return std::nullopt;
    const QString line = QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
    if (!line.contains('='))
        return std::nullopt;
    QList<int> numbers;
    for (const QString& number : line.section('=', 1).split(','))
        numbers << number.trimmed().toInt();
    return numbers;
}

} // namespace

std::optional<QRect> clientArea(const QString& window) {
    const std::optional<QStringList> shell = xdotool({"getwindowgeometry", "--shell", window});
    if (!shell)
        return std::nullopt;
    QHash<QString, int> field;
    // Each "KEY=value" line of the shell output is split at the first '='; a missing field becomes
    // 0.
    for (const QString& line : *shell)
        field.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    return QRect(field.value("X"), field.value("Y"), field.value("WIDTH"), field.value("HEIGHT"));
}

std::optional<QRect> outerEdges(const QString& window) {
    const std::optional<QList<int>> frame = cardinals("_NET_FRAME_EXTENTS", window);
    if (!frame || frame->size() != 4)
        return std::nullopt;
    // xwininfo gives the client's place on the screen also inside a frame, where xdotool does not.
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {"-id", window});
    if (!xwininfo.waitForFinished() || xwininfo.exitCode() != 0)
        return std::nullopt;
    QHash<QString, int> field;
    for (const QString& line : QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split('\n'))
        field.insert(line.section(':', 0, 0).trimmed(), line.section(':', 1).trimmed().toInt());
    const QRect client(field.value("Absolute upper-left X"), field.value("Absolute upper-left Y"),
                       field.value("Width"), field.value("Height"));
    // The frame extents come as left, right, top, bottom, while QMargins takes left, top, right,
    // bottom. A frame of 1,1,20,1 around a client at 100,100 200x150 gives 99,80 202x171.
    return client.marginsAdded(QMargins((*frame)[0], (*frame)[2], (*frame)[1], (*frame)[3]));
}

std::optional<QRect> workArea() {
    const std::optional<QList<int>> area = cardinals("_NET_WORKAREA");
    if (!area || area->size() < 4)
        return std::nullopt;
    // Only the first four numbers are used, the area of the first desktop when several are listed.
    return QRect((*area)[0], (*area)[1], (*area)[2], (*area)[3]);
}

QString describe(const QRect& r) {
    // For example, a rectangle at 10,20 sized 300 by 200 prints as "10,20 300x200".
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}
