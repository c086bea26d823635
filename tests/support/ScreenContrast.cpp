/*
 * Computes WCAG contrast between screen pixels. A caption's text contrast is the strongest
 * contrast of any of its pixels against its most common colour, which is taken as the background.
 * colourSchemeEnvironment writes a kdeglobals file into the settings folder. It returns the
 * program environment with KDE session variables set.
 */
#include "ScreenContrast.h"

#include "TempSettings.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cmath>

double luminance(QRgb pixel) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // Turns an sRGB channel into linear light, using the straight-line part for small values.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // White gives 1 and black gives 0.
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
           0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Adds 0.05 to each side, which keeps the ratio finite. White on black gives 1.05 / 0.05 = 21,
    // and any colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb mostCommonColour(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // When two colours are equally common, the one max_element meets first in the hash wins.
    return std::max_element(counts.begin(), counts.end()).key();
}

double textContrast(const QImage& caption) {
    const QRgb background = mostCommonColour(caption);
    // Starts at 1, the ratio of a colour with itself, so an image in a single colour scores 1.
    double strongest = 1;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x)
            strongest = std::max(strongest, contrast(caption.pixel(x, y), background));
    return strongest;
}

QProcessEnvironment colourSchemeEnvironment(const TempSettings& settings, ColourScheme scheme) {
    // Breeze's colours; the style stays the toolkit's own, which every machine has.
    const QByteArray colours =
        scheme == ColourScheme::Dark
            ? "[Colors:Window]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n"
              "[Colors:View]\nBackgroundNormal=35,38,41\nForegroundNormal=252,252,252\n"
              "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n"
              "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=252,252,252\n"
            : "[Colors:Window]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,39\n"
              "[Colors:View]\nBackgroundNormal=252,252,252\nForegroundNormal=35,38,39\n"
              "[Colors:Button]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,39\n"
              "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=252,252,252\n";
    QFile file(settings.folder() + QStringLiteral("/kdeglobals"));
    // If the file cannot be opened, nothing is written, but the environment is still returned.
    if (file.open(QIODevice::WriteOnly))
        file.write(colours + "[KDE]\nwidgetStyle=Fusion\n");
    QProcessEnvironment environment = settings.programEnvironment();
    // These two variables present the session as KDE, so that the kdeglobals file is the one the
    // toolkit reads.
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    environment.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
    return environment;
}
