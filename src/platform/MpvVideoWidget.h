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

    // True once video can be drawn; a file loaded before that would get no video output.
    bool canRender() const { return m_render != nullptr; }

signals:
    // The render context has just been made: files may now be loaded.
    void renderReady();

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
};
