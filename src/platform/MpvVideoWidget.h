#pragma once

#include <QOpenGLWidget>
#include <mpv/render.h>

// Draws the video of one mpv core through libmpv's OpenGL render API. The render context lives
// exactly as long as the widget's GL context: it is made in initializeGL and freed, with the GL
// context current, before that context goes away or the widget is destroyed.
class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    MpvVideoWidget(mpv_handle* core, QWidget* parent);
    ~MpvVideoWidget() override;

    // True until the render context has been made, or has failed: a file loaded meanwhile would
    // get no video output.
    bool awaitsRender() const { return !m_render && !m_renderFailed; }

signals:
    // The render context has just been made, or could not be: files may now be loaded.
    void renderSetUp();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    static void onUpdate(void* self);
    void frameReady();
    bool isOnScreen() const;
    void freeRenderContext();

    mpv_handle* m_core;
    mpv_render_context* m_render = nullptr;
    bool m_renderFailed = false; // then files play without video rather than wait for ever
};
