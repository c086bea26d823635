#include "playback/MpvVideoWindow.h"

#include "playback/CrossfadeCompositor.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QThread>
#include <QtDebug>
#include <mpv/render_gl.h>

namespace {

// How long libmpv waits for a frame to be rendered before it takes the frame itself.
constexpr std::chrono::milliseconds kCoreFrameWait{200};

// How often a crossfade's blend moves on when neither core brings a new frame (pictures).
constexpr std::chrono::milliseconds kCrossfadeStep{16};

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvVideoWindow::MpvVideoWindow(std::array<mpv_handle*, 2> cores) {
    for (std::size_t i = 0; i < cores.size(); ++i) {
        m_targets[i].window = this;
        m_targets[i].core = cores[i];
    }
    // A device's decoder needs the display to hand its frames to GL.
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        m_x11Display = x11->display();
    setSurfaceType(QSurface::OpenGLSurface);
    setFlag(Qt::WindowTransparentForInput);
    // Told before the native window hides, which on Wayland takes the window's surface away.
    connect(this, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            releaseSurface();
    });
    // Made here because a surface must be made on the GUI thread.
    m_spare = std::make_unique<QOffscreenSurface>();
    m_spare->setFormat(format());
    m_spare->create();
    m_thread.reset(QThread::create([this] { renderLoop(); }));
    m_thread->setObjectName(QStringLiteral("mpv/render"));
    m_thread->start();
}

MpvVideoWindow::~MpvVideoWindow() {
    // ~QWindow hides a shown window after this object's members are gone: nothing of it may
    // run then.
    disconnect(this, &QWindow::visibleChanged, this, nullptr);
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread->wait();
    // The native window goes in ~QWindow, when the thread no longer draws.
}

bool MpvVideoWindow::awaitsRender() const {
    const std::lock_guard lock(m_mutex);
    return m_setup == Setup::Pending;
}

void MpvVideoWindow::setUpDone(Setup result) {
    {
        const std::lock_guard lock(m_mutex);
        m_setup = result;
    }
    QMetaObject::invokeMethod(this, &MpvVideoWindow::renderSetUp, Qt::QueuedConnection);
}

void MpvVideoWindow::onUpdate(void* target) {
    // Called on one of mpv's threads, which must not call back into libmpv.
    auto* called = static_cast<Target*>(target);
    MpvVideoWindow* window = called->window;
    {
        const std::lock_guard lock(window->m_mutex);
        if (!std::exchange(called->called, true))
            called->calledAt = std::chrono::steady_clock::now();
    }
    window->m_changed.notify_all();
}

void MpvVideoWindow::requestRedraw() {
    {
        const std::lock_guard lock(m_mutex);
        m_exposed = isOnScreen();
        m_pixels = size() * devicePixelRatio();
        m_redraw = true;
    }
    m_changed.notify_all();
}

void MpvVideoWindow::holdLastFrame(bool hold) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_holding == hold)
            return;
        m_holding = hold;
        // What the core gave meanwhile and did not reach the screen is drawn now.
        m_redraw = m_redraw || (!hold && m_undrawn);
    }
    m_changed.notify_all();
}

void MpvVideoWindow::showCore(std::size_t index, bool frameReady) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_shown == index)
            return;
        m_shown = index;
        m_holding = !frameReady;
        m_redraw = m_redraw || frameReady;
        // Its current frame was taken without drawing.
        m_undrawn = true;
    }
    m_changed.notify_all();
}

void MpvVideoWindow::crossfadeTo(std::size_t index, std::chrono::milliseconds length) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_shown == index)
            return;
        m_fadingFrom = m_shown;
        m_shown = index;
        m_fadeStart = std::chrono::steady_clock::now();
        m_fadeLength = length;
        m_holding = false;
        m_redraw = true;
    }
    m_changed.notify_all();
}

void MpvVideoWindow::endCrossfade() {
    {
        const std::lock_guard lock(m_mutex);
        if (!m_fadingFrom)
            return;
        m_fadingFrom.reset();
        m_redraw = true;
    }
    m_changed.notify_all();
}

bool MpvVideoWindow::isOnScreen() const {
    if (isExposed())
        return true;
    const QWindow* topLevel = this;
    while (topLevel->parent())
        topLevel = topLevel->parent();
    return topLevel != this && isVisible() && topLevel->isExposed();
}

void MpvVideoWindow::watchAncestors() {
    for (QWindow* ancestor = parent(); ancestor; ancestor = ancestor->parent())
        ancestor->installEventFilter(this); // installed once, however often
}

bool MpvVideoWindow::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Expose)
        requestRedraw();
    return false;
}

void MpvVideoWindow::exposeEvent(QExposeEvent*) {
    requestRedraw();
}

void MpvVideoWindow::resizeEvent(QResizeEvent*) {
    requestRedraw();
}

bool MpvVideoWindow::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        watchAncestors();
        const std::lock_guard lock(m_mutex);
        m_hasSurface = handle() != nullptr;
    } else if (event->type() == QEvent::PlatformSurface) {
        switch (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()) {
        case QPlatformSurfaceEvent::SurfaceCreated: {
            const std::lock_guard lock(m_mutex);
            m_hasSurface = isVisible();
            break;
        }
        case QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed:
            releaseSurface();
            break;
        }
    }
    return QWindow::event(event);
}

void MpvVideoWindow::releaseSurface() {
    std::unique_lock lock(m_mutex);
    m_hasSurface = false;
    m_exposed = false;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_boundToWindow; });
}

bool MpvVideoWindow::createRenderContexts() {
    mpv_opengl_init_params init{&procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
        {m_x11Display ? MPV_RENDER_PARAM_X11_DISPLAY : MPV_RENDER_PARAM_INVALID, m_x11Display},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    for (Target& target : m_targets) {
        if (!target.core || mpv_render_context_create(&target.render, target.core, params) < 0) {
            target.render = nullptr;
            return false;
        }
        mpv_render_context_set_update_callback(target.render, &MpvVideoWindow::onUpdate, &target);
    }
    return true;
}

bool MpvVideoWindow::stillShown(const Target& target) const {
    // The cores may have switched since this frame was looked at: the core before is stopped
    // then, and what it gives meanwhile (black) must not reach the screen.
    const std::lock_guard lock(m_mutex);
    return &target == &m_targets[m_shown];
}

bool MpvVideoWindow::anyCalled() const {
    return m_targets[0].called || m_targets[1].called;
}

void MpvVideoWindow::skipHiddenFrames(std::unique_lock<std::mutex>& lock) {
    Target& hidden = m_targets[1 - m_shown];
    if (!std::exchange(hidden.called, false))
        return;
    lock.unlock();
    // Taken, so that the core goes on and holds it as its current frame, which a redraw shows.
    if (mpv_render_context_update(hidden.render) & MPV_RENDER_UPDATE_FRAME) {
        drawOrSkip(hidden.render, false, {});
        mpv_render_context_report_swap(hidden.render);
    }
    lock.lock();
}

void MpvVideoWindow::renderLoop() {
    QOpenGLContext gl;
    gl.setFormat(format());
    if (!gl.create() || !gl.makeCurrent(m_spare.get()) || !createRenderContexts()) {
        qWarning() << "libmpv could not make a render context";
        for (Target& target : m_targets) {
            if (target.render)
                mpv_render_context_free(std::exchange(target.render, nullptr));
        }
        setUpDone(Setup::Failed);
        return;
    }
    setUpDone(Setup::Ready);

    std::unique_ptr<CrossfadeCompositor> compositor;
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto due = [this] {
            return m_quit || anyCalled() || m_redraw || (m_boundToWindow && !m_hasSurface);
        };
        if (m_fadingFrom)
            m_changed.wait_for(lock, kCrossfadeStep, due);
        else
            m_changed.wait(lock, due);
        // The context stays on the window from frame to frame (moving it costs a reallocation
        // of the window's buffers), and leaves it only when the window's surface goes.
        if (m_boundToWindow && !m_hasSurface) {
            gl.makeCurrent(m_spare.get());
            m_boundToWindow = false;
            m_changed.notify_all();
        }
        if (m_quit)
            break;
        if (drawCrossfade(lock, gl, compositor))
            continue;
        skipHiddenFrames(lock);
        Target& shown = m_targets[m_shown];
        if (!shown.called && !m_redraw)
            continue;
        mpv_render_context* render = shown.render;
        const bool redraw = std::exchange(m_redraw, false);
        const bool coreCalled = std::exchange(shown.called, false);
        const auto calledAt = shown.calledAt;
        const bool onWindow = m_hasSurface && m_exposed && !m_pixels.isEmpty();
        const bool holding = m_holding;
        const QSize pixels = m_pixels;
        if (onWindow && !m_boundToWindow)
            m_boundToWindow = gl.makeCurrent(this);
        lock.unlock();

        const bool newFrame = mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME;
        // The core waits a while for its frame to be taken, then takes it itself; under load
        // this thread comes too late, finds no new frame, and the only frame of a picture would
        // never be drawn. The current frame is then that one.
        const bool frameTakenByCore = coreCalled && !newFrame &&
                                      std::chrono::steady_clock::now() - calledAt >= kCoreFrameWait;
        const bool unseen = newFrame || frameTakenByCore;
        // While holding, only a frame known to be new is drawn: a redraw request shows black.
        const bool heldBack = holding && !(newFrame && !isRedrawRequest(render));
        const bool draw = onWindow && (redraw || (unseen && !heldBack)) && stillShown(shown);
        if (newFrame || draw) {
            drawOrSkip(render, draw, pixels);
            if (draw)
                gl.swapBuffers(this);
            // Also for a frame taken without drawing: the core waits for as many reported swaps
            // as it gave frames, up to a timeout, before it goes on.
            mpv_render_context_report_swap(render);
        }
        lock.lock();
        if (draw)
            m_undrawn = false;
        else if (unseen)
            m_undrawn = true;
    }
    gl.makeCurrent(m_spare.get());
    compositor.reset();
    m_boundToWindow = false;
    lock.unlock();
    m_changed.notify_all();

    for (Target& target : m_targets) {
        // Clearing the callback waits for a running call to finish.
        mpv_render_context_set_update_callback(target.render, nullptr, nullptr);
        mpv_render_context_free(std::exchange(target.render, nullptr));
    }
    gl.doneCurrent();
}

bool MpvVideoWindow::drawCrossfade(std::unique_lock<std::mutex>& lock, QOpenGLContext& gl,
                                   std::unique_ptr<CrossfadeCompositor>& compositor) {
    if (!m_fadingFrom)
        return false;
    const auto elapsed = std::chrono::steady_clock::now() - m_fadeStart;
    if (elapsed >= m_fadeLength) {
        m_fadingFrom.reset();
        m_redraw = true;
        return false;
    }
    // Off screen both cores' frames are taken without drawing, as any hidden core's are.
    if (!m_hasSurface || !m_exposed || m_pixels.isEmpty())
        return false;
    if (!m_boundToWindow)
        m_boundToWindow = gl.makeCurrent(this);
    if (!m_boundToWindow)
        return false;
    Target& from = m_targets[*m_fadingFrom];
    Target& to = m_targets[m_shown];
    from.called = false;
    to.called = false;
    m_redraw = false;
    const double share = std::chrono::duration<double>(elapsed) / m_fadeLength;
    const QSize pixels = m_pixels;
    lock.unlock();

    mpv_render_context_update(from.render);
    mpv_render_context_update(to.render);
    if (!compositor)
        compositor = std::make_unique<CrossfadeCompositor>();
    compositor->draw(from.render, to.render, share, pixels);
    gl.swapBuffers(this);
    mpv_render_context_report_swap(from.render);
    mpv_render_context_report_swap(to.render);

    lock.lock();
    m_undrawn = false;
    return true;
}

bool MpvVideoWindow::isRedrawRequest(mpv_render_context* render) {
    mpv_render_frame_info next{0, 0};
    mpv_render_param info{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next};
    return mpv_render_context_get_info(render, info) >= 0 &&
           (next.flags & MPV_RENDER_FRAME_INFO_REDRAW);
}

void MpvVideoWindow::drawOrSkip(mpv_render_context* render, bool draw, QSize pixels) {
    mpv_opengl_fbo fbo{0, pixels.width(), pixels.height(), 0};
    int flipY = 1;
    int skip = 1;
    mpv_render_param drawOnWindow[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // mpv waits for each frame to be taken, drawn or not.
    mpv_render_param skipOnly[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(render, draw ? drawOnWindow : skipOnly);
}
