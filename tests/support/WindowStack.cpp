/*
 * Reads the window manager's stacking list from the root window with xprop, turns each window id
 * into its name with xdotool, and polls that list until one name pattern lies above another.
 */
#include "WindowStack.h"

#include "RunningProgram.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

std::optional<QStringList> StackedWindowNames() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    if (!xprop.waitForFinished(60000) || xprop.exitCode() != 0)
        return std::nullopt;
    const QString listed = QString::fromUtf8(xprop.readAllStandardOutput());
    // The ids follow the '#', separated by commas. Output without one gives nothing.
    const qsizetype hash = listed.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return std::nullopt;
    QStringList names;
    for (const QString& id : listed.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A window that goes meanwhile has no name any more.
        const std::optional<QStringList> name = xdotool({"getwindowname", id.trimmed()});
        // An empty name keeps each entry at its place in the stacking order.
        names << (name && !name->isEmpty() ? name->first() : QString());
    }
    return names;
}

bool WaitUntilStackedAbove(const QString& upper, const QString& lower, int milliseconds) {
    const QRegularExpression upperName(upper);
    const QRegularExpression lowerName(lower);
    return QTest::qWaitFor(
        [&] {
            const QStringList names = StackedWindowNames().value_or(QStringList());
            qsizetype highestUpper = -1;
            qsizetype highestLower = -1;
            // Only the last, highest index of each pattern survives. A name matching both patterns
            // counts as upper: ["A","B","A"] with upper A and lower B gives 2 > 1.
            for (qsizetype k = 0; k < names.size(); ++k) {
                if (upperName.match(names[k]).hasMatch())
                    highestUpper = k;
                else if (lowerName.match(names[k]).hasMatch())
                    highestLower = k;
            }
            return highestLower >= 0 && highestUpper > highestLower;
        },
        milliseconds);
}
