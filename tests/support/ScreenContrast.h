#pragma once

#include <QImage>
#include <QProcessEnvironment>

class TempSettings;

// WCAG's relative luminance and contrast ratio, for what a test reads back from the screen.
double luminance(QRgb pixel);
double contrast(QRgb a, QRgb b);
QRgb mostCommonColour(const QImage& image);
// The contrast of a caption's text against its background: its strongest pixel.
double textContrast(const QImage& caption);

// The colour scheme of a KDE session, given to the toolkit as a KDE session gives it: a
// `kdeglobals` in the settings folder. The environment starts a program under that scheme.
enum class ColourScheme { Light, Dark };
QProcessEnvironment colourSchemeEnvironment(const TempSettings& settings, ColourScheme scheme);
