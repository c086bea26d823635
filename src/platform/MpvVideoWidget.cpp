#include "platform/MpvVideoWidget.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>
#include <QtDebug>
#include <mpv/render_gl.h>

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvVideoWidget::MpvVideoWidget(mpv_handle* core, QWidget* parent)
    : QOpenGLWidget(parent), m_core(core) {}

MpvVideoWidget::~MpvVideoWidget() {
    makeCurrent();
    freeRenderContext();
    doneCurrent();
    // QOpenGLWidget destroys the context after this body, when this is no MpvVideoWidget any
    // more.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
}

void MpvVideoWidget::initializeGL() {
    // Qt makes a new GL context when the widget moves to another window; the render context of
    // the old one must go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            &MpvVideoWidget::freeRenderContext, Qt::DirectConnection);
    mpv_opengl_init_params gl{&procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (!m_core || mpv_render_context_create(&m_render, m_core, params) < 0) {
        qWarning() << "libmpv could not make a render context";
        m_render = nullptr;
        m_renderFailed = true;
    } else {
        mpv_render_context_set_update_callback(m_render, &MpvVideoWidget::onUpdate, this);
    }
    emit renderSetUp();
}

void MpvVideoWidget::freeRenderContext() {
    if (!m_render)
        return;
    // Clearing the callback waits for a running call to finish.
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
}

void MpvVideoWidget::onUpdate(void* self) {
    // Called on one of mpv's threads: hand over to the GUI thread.
    auto* widget = static_cast<MpvVideoWidget*>(self);
    QMetaObject::invokeMethod(widget, &MpvVideoWidget::frameReady, Qt::QueuedConnection);
}

bool MpvVideoWidget::isOnScreen() const {
    const QWindow* window = this->window()->windowHandle();
    return isVisible() && window && window->isExposed() && !this->window()->isMinimized();
}

void MpvVideoWidget::frameReady() {
    if (!m_render || !(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        return;
    if (isOnScreen()) {
        update();
        return;
    }
    // Qt does not paint a hidden or minimised window, but mpv waits for each frame to be taken:
    // take it without drawing so that playback keeps its pace.
    makeCurrent();
    int skip = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    doneCurrent();
}

void MpvVideoWidget::paintGL() {
    if (!m_render) {
        context()->functions()->glClearColor(0, 0, 0, 1);
        context()->functions()->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal scale = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()),
                       static_cast<int>(width() * scale), static_cast<int>(height() * scale), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
}
