#pragma once

#include <QOpenGLFunctions>
#include <QSize>
#include <array>

struct mpv_render_context;

// Draws the frames of two render contexts blended: each core renders into a texture of its own,
// and one pass mixes the two onto the window. Made, used and destroyed with the same GL context
// current.
class CrossfadeCompositor : protected QOpenGLFunctions {
public:
    CrossfadeCompositor();
    ~CrossfadeCompositor();
    CrossfadeCompositor(const CrossfadeCompositor&) = delete;
    CrossfadeCompositor& operator=(const CrossfadeCompositor&) = delete;

    // Renders the current frames of both cores and shows `incomingShare` (0 to 1) of the
    // incoming one over the outgoing one on the window's framebuffer of `pixels`.
    void draw(mpv_render_context* outgoing, mpv_render_context* incoming, double incomingShare,
              QSize pixels);

private:
    void resize(QSize pixels);
    void renderInto(mpv_render_context* render, std::size_t layer, bool waitForItsTime);
    bool buildProgram();

    std::array<GLuint, 2> m_textures{};
    std::array<GLuint, 2> m_framebuffers{};
    GLuint m_program = 0;
    GLint m_shareLocation = -1;
    QSize m_size;
};
