#include "playback/MpvVideoWindow.h"

#include <QExposeEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QThread>
#include <QtDebug>
#include <mpv/render_gl.h>

namespace {

// How long libmpv waits for a frame to be rendered before it takes the frame itself.
constexpr std::chrono::milliseconds kCoreFrameWait{200};

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvVideoWindow::MpvVideoWindow(mpv_handle* core) : m_core(core) {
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

void MpvVideoWindow::onUpdate(void* self) {
    // Called on one of mpv's threads, which must not call back into libmpv.
    auto* window = static_cast<MpvVideoWindow*>(self);
    {
        const std::lock_guard lock(window->m_mutex);
        if (!std::exchange(window->m_coreCalled, true))
            window->m_calledAt = std::chrono::steady_clock::now();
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

void MpvVideoWindow::renderLoop() {
    QOpenGLContext gl;
    gl.setFormat(format());
    mpv_opengl_init_params init{&procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (!m_core || !gl.create() || !gl.makeCurrent(m_spare.get()) ||
        mpv_render_context_create(&m_render, m_core, params) < 0) {
        qWarning() << "libmpv could not make a render context";
        m_render = nullptr;
        setUpDone(Setup::Failed);
        return;
    }
    mpv_render_context_set_update_callback(m_render, &MpvVideoWindow::onUpdate, this);
    setUpDone(Setup::Ready);

    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            return m_quit || m_coreCalled || m_redraw || (m_boundToWindow && !m_hasSurface);
        });
        // The context stays on the window from frame to frame (moving it costs a reallocation
        // of the window's buffers), and leaves it only when the window's surface goes.
        if (m_boundToWindow && !m_hasSurface) {
            gl.makeCurrent(m_spare.get());
            m_boundToWindow = false;
            m_changed.notify_all();
        }
        if (m_quit)
            break;
        if (!m_coreCalled && !m_redraw)
            continue;
        const bool redraw = std::exchange(m_redraw, false);
        const bool coreCalled = std::exchange(m_coreCalled, false);
        const auto calledAt = m_calledAt;
        const bool onWindow = m_hasSurface && m_exposed && !m_pixels.isEmpty();
        const bool holding = m_holding;
        const QSize pixels = m_pixels;
        if (onWindow && !m_boundToWindow)
            m_boundToWindow = gl.makeCurrent(this);
        lock.unlock();

        const bool newFrame = mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME;
        // The core waits a while for its frame to be taken, then takes it itself; under load
        // this thread comes too late, finds no new frame, and the only frame of a picture would
        // never be drawn. The current frame is then that one.
        const bool frameTakenByCore = coreCalled && !newFrame &&
                                      std::chrono::steady_clock::now() - calledAt >= kCoreFrameWait;
        const bool unseen = newFrame || frameTakenByCore;
        // While holding, only a frame known to be new is drawn: a redraw request shows black.
        const bool heldBack = holding && !(newFrame && !isRedrawRequest());
        const bool draw = onWindow && (redraw || (unseen && !heldBack));
        if (newFrame || draw) {
            drawOrSkip(draw, pixels);
            if (draw)
                gl.swapBuffers(this);
            // Also for a frame taken without drawing: the core waits for as many reported swaps
            // as it gave frames, up to a timeout, before it goes on.
            mpv_render_context_report_swap(m_render);
        }
        lock.lock();
        if (draw)
            m_undrawn = false;
        else if (unseen)
            m_undrawn = true;
    }
    gl.makeCurrent(m_spare.get());
    m_boundToWindow = false;
    lock.unlock();
    m_changed.notify_all();

    // Clearing the callback waits for a running call to finish.
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
    gl.doneCurrent();
}

bool MpvVideoWindow::isRedrawRequest() const {
    mpv_render_frame_info next{0, 0};
    mpv_render_param info{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next};
    return mpv_render_context_get_info(m_render, info) >= 0 &&
           (next.flags & MPV_RENDER_FRAME_INFO_REDRAW);
}

void MpvVideoWindow::drawOrSkip(bool draw, QSize pixels) {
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
    mpv_render_context_render(m_render, draw ? drawOnWindow : skipOnly);
}
