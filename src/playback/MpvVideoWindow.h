#pragma once

#include <QSize>
#include <QWindow>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class CrossfadeCompositor;
class QOffscreenSurface;
class QOpenGLContext;
class QThread;
struct mpv_handle;
struct mpv_render_context;

// Draws the video of one of two mpv cores into a native window of its own, from a render thread
// of its own, which holds a render context for each core on one GL context. The frames of the
// core not shown are taken without drawing: switching to it shows its current frame at once. The GUI thread never renders: a libmpv call made on it never waits for a frame that only
// it could draw, and the windows of a wall draw in parallel, with no composition copy. The
// window lets mouse and keys through to the widget under it.
//
// The render context is made as soon as the window exists, on a spare surface, so files can be
// loaded before the window is shown. Frames that arrive while nothing is on screen are taken
// without drawing, so playback keeps its pace; the last of them is drawn once the window is on
// screen, as is a frame the core had to take itself because this came too late for it.
class MpvVideoWindow : public QWindow {
    Q_OBJECT
public:
    explicit MpvVideoWindow(std::array<mpv_handle*, 2> cores);
    // Stops the render thread, which frees the render contexts; the cores must outlive this.
    ~MpvVideoWindow() override;

    // True until the render context has been made, or has failed: a file loaded meanwhile would
    // get no video output.
    bool awaitsRender() const;

    // While held, the core's requests to draw its current frame again are taken without
    // drawing, so the screen keeps the last frame of the item before: between a load and the
    // new item's first frame the core asks for such redraws with nothing to draw (black)
    // whenever the video's format changes. New frames are drawn as they come. Letting go draws
    // what was held back.
    void holdLastFrame(bool hold);

    // Shows the frames of core `index` from now on: its current frame at once when it is
    // `frameReady`, else once the hold, taken here, ends; until then the screen keeps the last
    // frame of the core before.
    void showCore(std::size_t index, bool frameReady);
    // Shows the frames of core `index` from now on, blended over those of the core before for
    // `length`, both playing on; the core before must have a frame to show. Ends by itself
    // after `length`, or at once through endCrossfade.
    void crossfadeTo(std::size_t index, std::chrono::milliseconds length);
    void endCrossfade();

signals:
    // The render context has just been made, or could not be: files may now be loaded.
    void renderSetUp();

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Setup { Pending, Ready, Failed };

    // The render context of one core, and whether it has called since it was last looked at.
    struct Target {
        MpvVideoWindow* window = nullptr;
        mpv_handle* core = nullptr;
        mpv_render_context* render = nullptr; // owned by the render thread
        bool called = false;
        std::chrono::steady_clock::time_point calledAt;
    };

    static void onUpdate(void* target);
    void renderLoop();
    bool createRenderContexts();
    bool anyCalled() const;
    bool stillShown(const Target& target) const;
    // Takes the new frames of the core not shown, without drawing them; called and returns with
    // m_mutex locked.
    void skipHiddenFrames(std::unique_lock<std::mutex>& lock);
    // Draws one blended frame while a crossfade runs on screen; false when none runs or the
    // window cannot show it. Called and returns with m_mutex locked.
    bool drawCrossfade(std::unique_lock<std::mutex>& lock, QOpenGLContext& gl,
                       std::unique_ptr<CrossfadeCompositor>& compositor);
    static bool isRedrawRequest(mpv_render_context* render);
    static void drawOrSkip(mpv_render_context* render, bool draw, QSize pixels);
    void setUpDone(Setup result);
    void requestRedraw();
    // Qt's Wayland plugin (6.4) sends a child window one expose event, before its top-level is
    // exposed, and none when the top-level then is: a shown child of an exposed top-level counts
    // as on screen, and the ancestors' expose events are watched.
    bool isOnScreen() const;
    void watchAncestors();
    // Waits until the render thread's context has left the window's surface.
    void releaseSurface();

    void* m_x11Display = nullptr; // none on another display system
    std::unique_ptr<QOffscreenSurface> m_spare; // current while nothing is drawn on screen
    std::unique_ptr<QThread> m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Setup m_setup = Setup::Pending;
    bool m_quit = false;
    std::array<Target, 2> m_targets;
    std::size_t m_shown = 0; // the target whose frames reach the screen
    std::optional<std::size_t> m_fadingFrom; // the target blended out under it
    std::chrono::steady_clock::time_point m_fadeStart;
    std::chrono::milliseconds m_fadeLength{0};
    bool m_redraw = false; // the size or the exposure changed, or a hold ended
    bool m_holding = false;
    bool m_undrawn = false;    // the core's current frame has not reached the screen
    bool m_hasSurface = false; // the native window exists and is shown
    bool m_exposed = false;
    bool m_boundToWindow = false; // the render thread's context is current on the window
    QSize m_pixels;
};
