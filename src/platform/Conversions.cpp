#include "platform/Conversions.h"

#include "platform/Failure.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace conv {
namespace {

const QString kTypeMismatch = QStringLiteral("Type mismatch");
const QString kOverflow = QStringLiteral("Overflow");

const QRegularExpression& numberPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*[+-]?\s*(?:\d[\d,]*(?:\.\d*)?|\.\d+)(?:[eEdD][+-]?\d+)?\s*$)"));
    return pattern;
}

template <typename Int> Int roundChecked(double value) {
    // The range is checked after rounding: toInt16("32767.5") rounds to 32768 and fails with
    // Overflow, while "32766.5" gives 32766.
    const double rounded = roundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<Int>::min() ||
        rounded > std::numeric_limits<Int>::max())
        throw Failure(kOverflow);
    return static_cast<Int>(rounded);
}

} // namespace

bool isNumeric(const QString& text) { return numberPattern().match(text).hasMatch(); }

double toDouble(const QString& text) {
    if (!isNumeric(text))
        throw Failure(kTypeMismatch);
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    // " -1,234.5D2 " becomes "-1234.5e2", which is -123450.
    plain.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // A value beyond the range of a double fails here with Overflow.
    if (!ok || !std::isfinite(value))
        throw Failure(kOverflow);
    return value;
}

// Under the default rounding mode, 2.5 rounds to 2 and 3.5 rounds to 4.
double roundHalfEven(double value) { return std::nearbyint(value); }

std::int16_t roundToInt16(double value) { return roundChecked<std::int16_t>(value); }
std::int32_t roundToInt32(double value) { return roundChecked<std::int32_t>(value); }

std::int16_t toInt16(const QString& text) { return roundToInt16(toDouble(text)); }
std::int32_t toInt32(const QString& text) { return roundToInt32(toDouble(text)); }

bool toBool(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return toDouble(text) != 0.0;
}

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace conv
