/*
 * Measures how a show moves from one item to the next by polling the centre pixel of the screen.
 * watch turns the centre pixel into a list of runs, each holding the time a palette index began to
 * show. measureSwitches then reads each pair of consecutive items out of that list: the delay
 * after the first item's last frame was due, whether its marked last frame was skipped, and
 * whether black or an unknown colour came between. runProgramShow and peakResidentMbOfRandomShow
 * start the program through a Desktop with settings built by startShow; Switches::add sums per-run
 * results and describe prints them.
 */
#include "SwitchWatch.h"

#include <optional>

namespace {

// However slowly a show goes, the watch ends then.
constexpr double kGuardMs = 90000;

} // namespace

std::vector<QRgb> ShowMedia::palette() const {
    std::vector<QRgb> all = colours;
    // White and black follow the item colours, so their indexes come after every item's index.
    all.push_back(qRgb(255, 255, 255));
    all.push_back(qRgb(0, 0, 0));
    return all;
}

QColor itemColour(int item, int items) {
    // Evenly spaced hues; for example, 4 items get hues 0, 90, 180 and 270.
    return QColor::fromHsv(item * 360 / items, 200, 220);
}

std::vector<Run> watch(const Desktop& desktop, ChildProcess& player, const ShowMedia& media) {
    const QPoint centre = desktop.screen().center();
    const int lastItem = media.items() - 1;
    const std::vector<QRgb> palette = media.palette();
    const double startMs = monotonicMs();
    std::optional<double> lastItemMs;
    std::vector<Run> runs;
    for (;;) {
        const double nowMs = monotonicMs();
        const int seen = matchColour(desktop.pixel(centre), palette);
        // A run is recorded only when the index changes, so runs holds one entry per colour change
        // with its start time.
        if (runs.empty() || runs.back().seen != seen)
            runs.push_back({nowMs, seen});
        if (seen == lastItem && !lastItemMs)
            lastItemMs = nowMs;
        // Ends 1500 ms past the last item's last frame, counted from its first sight, so with
        // lastFrameDueMs 1000 that is 2500 ms after it appears. The watch also ends after 90 s, or
        // when the player exits.
        if ((lastItemMs && nowMs - *lastItemMs > media.lastFrameDueMs + 1500) ||
            nowMs - startMs > kGuardMs || !player.running())
            return runs;
        sleepMs(1);
    }
}

void Switches::add(const Switches& run) {
    // Lists are joined and counts summed, so several runs' results can be combined before taking
    // medians.
    ms.insert(ms.end(), run.ms.begin(), run.ms.end());
    fromShownLastMs.insert(fromShownLastMs.end(), run.fromShownLastMs.begin(),
                           run.fromShownLastMs.end());
    switches += run.switches;
    lastFrameSkipped += run.lastFrameSkipped;
    showingBlack += run.showingBlack;
    showingOther += run.showingOther;
    missing += run.missing;
    peakResidentMb.insert(peakResidentMb.end(), run.peakResidentMb.begin(),
                          run.peakResidentMb.end());
}

Switches measureSwitches(const std::vector<Run>& runs, const ShowMedia& media) {
    Switches result;
    const auto firstRun = [&runs](int seen, size_t from) {
        size_t i = from;
        while (i < runs.size() && runs[i].seen != seen)
            ++i;
        return i;
    };
    for (int item = 0; item + 1 < media.items(); ++item) {
        ++result.switches;
        // When an item never shows, shown is past the end, next is too, and the switch counts as
        // missing.
        const size_t shown = firstRun(item, 0);
        const size_t next = firstRun(item + 1, shown);
        if (next >= runs.size()) {
            ++result.missing;
            continue;
        }
        const double nextMs = runs[next].startMs;
        // Delay past the moment the item's last frame was due; for example, item seen at 1000, due
        // 960 ms later, next seen at 2010 gives 50 ms.
        result.ms.push_back(nextMs - (runs[shown].startMs + media.lastFrameDueMs));
        if (media.marked) {
            // The white frame; when it never showed, the moment the clip's colour left.
            size_t lastFrame = firstRun(media.marker(), shown);
            if (lastFrame > next) {
                ++result.lastFrameSkipped;
                lastFrame = next;
                // Walks back to the run just after the item's last run, which is the moment its
                // colour left; runs[shown] holds the item, so the walk stops at shown + 1 at the
                // earliest.
                while (runs[lastFrame - 1].seen != item)
                    --lastFrame;
            }
            result.fromShownLastMs.push_back(nextMs - runs[lastFrame].startMs);
        }
        bool black = false, other = false;
        // Only runs strictly between the item and the next are checked.
        for (size_t i = shown + 1; i < next; ++i) {
            black = black || runs[i].seen == media.black();
            other = other || runs[i].seen == -1;
        }
        result.showingBlack += black;
        result.showingOther += other;
    }
    return result;
}

namespace {

std::unique_ptr<ChildProcess> startShow(Desktop& desktop, const ShowMedia& media,
                                        int pictureSeconds, bool inOrder) {
    return desktop.startProgramShow(
        QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\nOption3=False\n"
                       "Option4=%3\nOption5=%4\nInfinite%20Loop=%5\nCheck1=0\nCheck2=1\n"
                       "Check4=0\nImageTime=%2\n")
            .arg(media.files.join(';'))
            .arg(pictureSeconds)
            .arg(inOrder ? "False" : "True", inOrder ? "True" : "False", inOrder ? "0" : "1"));
}

} // namespace

Switches runProgramShow(Desktop& desktop, const ShowMedia& media, int pictureSeconds) {
    const std::unique_ptr<ChildProcess> program = startShow(desktop, media, pictureSeconds, true);
    Switches switches = measureSwitches(watch(desktop, *program, media), media);
    // Read while the program still runs; the unique_ptr stops it when this function returns.
    switches.peakResidentMb.push_back(peakResidentMb(program->pid()));
    return switches;
}

double peakResidentMbOfRandomShow(Desktop& desktop, const ShowMedia& media, int pictureSeconds,
                                  double milliseconds) {
    const std::unique_ptr<ChildProcess> program = startShow(desktop, media, pictureSeconds, false);
    const QPoint centre = desktop.screen().center();
    const std::vector<QRgb> palette = media.palette();
    // From the first item on, as the show in order is measured.
    const double startMs = monotonicMs();
    const auto showsAnItem = [&] {
        const int seen = matchColour(desktop.pixel(centre), palette);
        // Only item colours count; white, black and unmatched pixels do not start the span.
        return seen >= 0 && seen < media.items();
    };
    while (!showsAnItem() && monotonicMs() - startMs < kGuardMs)
        sleepMs(1);
    const double firstMs = monotonicMs();
    // Polls every 10 ms and stops early if the program exits.
    while (monotonicMs() - firstMs < milliseconds && program->running())
        sleepMs(10);
    return peakResidentMb(program->pid());
}

QString describe(const ShowMedia& media, const Switches& switches) {
    // Median delay with one decimal; the last-frame detail is added only for marked media.
    QString text = QStringLiteral("%1 ms").arg(median(switches.ms), 0, 'f', 1);
    if (media.marked)
        text += QStringLiteral(" (%1 ms from the last frame shown, which %2 of %3 skipped)")
                    .arg(median(switches.fromShownLastMs), 0, 'f', 1)
                    .arg(switches.lastFrameSkipped)
                    .arg(switches.switches);
    return text + QStringLiteral(", black in %1, other in %2, missing %3 of %4 switches")
                      .arg(switches.showingBlack)
                      .arg(switches.showingOther)
                      .arg(switches.missing)
                      .arg(switches.switches);
}
