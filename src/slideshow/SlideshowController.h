#pragma once

#include "slideshow/RandomPicks.h"
#include "slideshow/ShowContext.h"
#include "slideshow/ShowWindowList.h"

#include <QObject>
#include <QPointer>
#include <memory>

class MediaPlayer;
class PlayerWindow;
class Show;
class SingleWindowShow;
struct ShowState;

// Start Slideshow: builds the show of the play mode chosen, starts it and keeps it while it
// runs, with the windows the shows make. The options and the play list are read as they stand
// whenever a show needs them; `failureWaits` paces the shows in which nothing can be played.
class SlideshowController : public QObject {
    Q_OBJECT
public:
    SlideshowController(AppServices& services, const ShowOptions& options, const PlayList& playList,
                        QWidget* owner, WindowPointer& pointer, BackoffWaits failureWaits,
                        QObject* parent = nullptr);
    ~SlideshowController() override;

    // Start Slideshow: checks the play list and the number of windows, then starts the show
    // and returns. While a single-window show runs it only brings that show's window to the
    // front.
    void startSlideshow();
    // The next show started, when it loops in order in one window, goes on with the item after
    // the one an in-order show started last, in this run of the program or an earlier one:
    // a kiosk's show carries on after a restart.
    void continueAtNextStart() { m_continueAtNextStart = true; }

    // True while a single-window show runs or a window a show made is still open.
    bool isShowRunning() const;
    // True until the fullscreen or sizeable show has played its last item.
    bool isSingleWindowShowRunning() const { return !m_singleShow.isNull(); }
    // The window the fullscreen or sizeable show plays its item in; none while none does.
    PlayerWindow* singleShowWindow() const;

    // The play list has been replaced: every show, and the in-order position, go on from the
    // item where they stood.
    void playListReplaced(const QStringList& previous);

    // Asks every running show to stop.
    void requestStop();

    // Stops every show, stops every player and takes its window off the screen at once, ahead
    // of their unloading: otherwise the events served while each window closes draw and decode
    // in all the others, and closing takes time that grows with the square of their number.
    void stopAndHideWindows();

    // The player windows still loaded, oldest first.
    QList<PlayerWindow*> loadedWindows() const;

    // The last in-order position picked or stepped to, kept from show to show.
    std::int32_t& inOrderPosition() { return m_inOrderPosition; }
    // The source of every show's random draws.
    RandomSource& random() { return m_random; }
    // The state of the show started last; none before the first start.
    std::shared_ptr<const ShowState> lastShowState() const { return m_lastState; }
    // The running show that plays in `window`; none when no show does.
    Show* showOf(const PlayerWindow& window) const;

signals:
    void showRunningChanged(bool running);
    // A show has just given `player` the item at `path`.
    void itemGiven(MediaPlayer* player, const QString& path);
    // A show has given as many items as the play list holds since its last pass.
    void passEnded();

private:
    void run(Show* show);
    void updateRunning();
    // Every player of the shows' windows tells when an item starts.
    void watchItemStarts();
    void storeInOrderPosition();
    std::int32_t storedInOrderPosition() const;

    RandomSource m_random;
    std::int32_t m_inOrderPosition = 0;
    ShowContext m_show;
    ShowWindowList m_windows;
    QList<QPointer<Show>> m_shows;
    QPointer<SingleWindowShow> m_singleShow;
    std::shared_ptr<ShowState> m_lastState;
    bool m_reportedRunning = false;
    bool m_continueAtNextStart = false;
};
