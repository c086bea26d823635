#pragma once

// What the switch benchmarks share: a show's items, each with a colour of its own at the middle
// of the screen, watched from outside while a player plays them in order, and the switches from
// one item to the next that the watch saw.

#include "ScreenBench.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

struct ShowMedia {
    QString name;
    QStringList files;
    std::vector<QRgb> colours; // the items' colours, in play order
    double lastFrameDueMs;     // after the first frame shows; for a picture, when its time is up
    bool marked;               // the last frame is white

    // What the screen may show: the items' colours, then white, then black.
    std::vector<QRgb> palette() const;
    int items() const { return int(colours.size()); }
    int marker() const { return items(); }
    int black() const { return items() + 1; }
};

// Item colours far enough apart that the screen's reading never matches two.
QColor itemColour(int item, int items);

// What the middle of the screen shows from a moment on: an entry of the palette, or -1.
struct Run {
    double startMs;
    int seen;
};

// What the middle of the screen showed while `player` played `media`, from its start until the
// last item has had its time.
std::vector<Run> watch(const Desktop& desktop, ChildProcess& player, const ShowMedia& media);

struct Switches {
    std::vector<double> ms;              // from the moment the last frame is due
    std::vector<double> fromShownLastMs; // from the moment the last frame showed
    int switches = 0;
    int lastFrameSkipped = 0; // a clip whose white frame never showed
    int showingBlack = 0;
    int showingOther = 0; // neither item nor black: the desktop, another window
    int missing = 0;      // an item that never showed
    std::vector<double> peakResidentMb; // of the program, one for each show

    void add(const Switches& run);
};

Switches measureSwitches(const std::vector<Run>& runs, const ShowMedia& media);

// The program plays `media` once in a fullscreen show in list order, muted, each picture for
// `pictureSeconds`: the switches seen, and the most memory it held meanwhile.
Switches runProgramShow(Desktop& desktop, const ShowMedia& media, int pictureSeconds);

// The most memory the program holds while it plays `media` in a fullscreen show in random order
// for `milliseconds`, looping: the same items, none of them known ahead.
double peakResidentMbOfRandomShow(Desktop& desktop, const ShowMedia& media, int pictureSeconds,
                                  double milliseconds);

// The medians, and how many switches showed what.
QString describe(const ShowMedia& media, const Switches& switches);
