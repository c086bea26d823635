#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <cstdint>

class ErrorReport;
class Form1;
class Form2;
class Form4;
class PlayOrder;
class PlayerWindow;

// Starts and runs slideshows from the main window's Start Slideshow button, and holds the two
// main-window timers that cut the items of a single-window show.
class SlideshowController : public QObject {
    Q_OBJECT
public:
    explicit SlideshowController(Form1& form, QObject* parent = nullptr);
    ~SlideshowController() override;

    // Start Slideshow. In the single-window modes it returns when the show is over; in the
    // several-windows mode once the windows are started.
    void PushButton2_Click();

    void Timer2_Timer();
    void Timer4_Timer();

    // True while Start Slideshow runs or a window it made is still open.
    bool isShowRunning() const;

    // Stops every player and takes its window off the screen at once, ahead of their unloading:
    // otherwise the events served while each window closes draw and decode in all the others,
    // and closing takes time that grows with the square of their number.
    void stopAndHideWindows();

signals:
    void showRunningChanged(bool running);

private:
    void StartSeveralWindows(ErrorReport& report, PlayOrder& order);
    void RunSingleWindowShow(ErrorReport& report, PlayOrder& order);

    enum class ItemOutcome { Played, Failed, NotGiven, WindowClosed };
    // Plays one item in the fullscreen or the sizeable window and waits for its end. Without an
    // item the player could be given there is nothing to wait for; an item the player could not
    // open has failed.
    ItemOutcome PlayInSingleWindow(ErrorReport& report, bool fullscreen, std::int32_t position);
    void Unload(ErrorReport& report, int line, PlayerWindow* window);
    void track(PlayerWindow* window);
    void updateRunning();

    Form1& m_form;
    QPointer<Form2> m_form2;
    QPointer<Form4> m_form4;
    QPointer<PlayerWindow> m_showWindow; // the window of the running single-window show
    bool m_running = false;
    bool m_reportedRunning = false;          // Start Slideshow has not returned yet
    QList<QPointer<PlayerWindow>> m_windows; // every window made, closed with the main window
};
