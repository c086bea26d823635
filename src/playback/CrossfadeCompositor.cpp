/*
 * Blends two video cores' frames in GL: each core renders into its own texture-backed framebuffer,
 * and a full-screen quad mixes the two textures by a share uniform onto the window's framebuffer.
 * The constructor creates the GL names and links the program, and each draw runs resize, both
 * renders and the blend in that order. Index 0 of every array is the outgoing core, index 1 the
 * incoming one.
 */
#include "playback/CrossfadeCompositor.h"

#include <QtDebug>
#include <mpv/render_gl.h>

namespace {

// GLSL that both desktop GL 2 and GL ES 2 contexts take. The core renders into a framebuffer
// top row first, so the quad reads its textures upside down.
const char* const kVertexShader = R"(
attribute vec2 position;
varying vec2 coord;
void main() {
    coord = vec2(position.x * 0.5 + 0.5, 0.5 - position.y * 0.5);
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// mix gives outgoing * (1 - share) + incoming * share: at share 0.25 each pixel is three quarters
// the outgoing frame.
const char* const kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 coord;
uniform sampler2D outgoing;
uniform sampler2D incoming;
uniform float share;
void main() {
    gl_FragColor = mix(texture2D(outgoing, coord), texture2D(incoming, coord), share);
}
)";

// Four clip-space corners in triangle strip order, making two triangles that cover the whole
// viewport.
constexpr GLfloat kWholeScreen[] = {-1, -1, 1, -1, -1, 1, 1, 1};

// A failed compile is only logged; the link status that buildProgram checks decides whether the
// program is used.
GLuint compileShader(QOpenGLFunctions& gl, GLenum type, const char* source) {
    const GLuint shader = gl.glCreateShader(type);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
        qWarning() << "The crossfade's shader does not compile";
    return shader;
}

} // namespace

CrossfadeCompositor::CrossfadeCompositor() {
    initializeOpenGLFunctions();
    // Two of each, one per layer; they get storage only in resize.
    glGenTextures(2, m_textures.data());
    glGenFramebuffers(2, m_framebuffers.data());
    if (!buildProgram())
        qWarning() << "The crossfade's shaders do not link";
}

CrossfadeCompositor::~CrossfadeCompositor() {
    glDeleteProgram(m_program);
    glDeleteFramebuffers(2, m_framebuffers.data());
    glDeleteTextures(2, m_textures.data());
}

bool CrossfadeCompositor::buildProgram() {
    const GLuint vertex = compileShader(*this, GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compileShader(*this, GL_FRAGMENT_SHADER, kFragmentShader);
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    // Binding position to location 0 before linking lets draw feed the quad through attribute 0.
    glBindAttribLocation(m_program, 0, "position");
    glLinkProgram(m_program);
    // Attached shaders live on until the program is deleted, so they can be flagged for deletion
    // right after the link.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked)
        return false;
    glUseProgram(m_program);
    // Samplers name texture units, outgoing unit 0 and incoming unit 1, matching how draw binds
    // them; setting uniforms needs the program in use.
    glUniform1i(glGetUniformLocation(m_program, "outgoing"), 0);
    glUniform1i(glGetUniformLocation(m_program, "incoming"), 1);
    m_shareLocation = glGetUniformLocation(m_program, "share");
    glUseProgram(0);
    return true;
}

void CrossfadeCompositor::resize(QSize pixels) {
    // Storage is made again only on a size change; the old contents are lost then, but every draw
    // renders both layers anew.
    if (pixels == m_size)
        return;
    m_size = pixels;
    for (std::size_t layer = 0; layer < m_textures.size(); ++layer) {
        glBindTexture(GL_TEXTURE_2D, m_textures[layer]);
        // A null data pointer allocates uninitialised storage for the core to fill.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        // Nearest sampling suits textures that match the window pixel for pixel; with edge
        // clamping and no mipmaps, a texture of any size is complete on GL ES 2 as well.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffers[layer]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_textures[layer], 0);
    }
    // Leaves the window's framebuffer and no texture bound for whatever draws next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void CrossfadeCompositor::renderInto(mpv_render_context* render, std::size_t layer,
                                     bool waitForItsTime) {
    // Fields are the framebuffer name, width, height and an internal format of 0, which leaves the
    // format to the core.
    mpv_opengl_fbo fbo{static_cast<int>(m_framebuffers[layer]), m_size.width(), m_size.height(),
                       0};
    // The block parameter is read through a pointer to int; 0 returns without waiting for the
    // frame's display time.
    int block = waitForItsTime ? 1 : 0;
    // The INVALID entry ends the list for mpv.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(render, params);
}

void CrossfadeCompositor::draw(mpv_render_context* outgoing, mpv_render_context* incoming,
                               double incomingShare, QSize pixels) {
    resize(pixels);
    // Each core would wait for its own frame's time, one after the other; the blend keeps the
    // incoming item's pace, and the outgoing one's frames may come a little early.
    renderInto(outgoing, 0, false);
    renderInto(incoming, 1, true);

    // The core leaves its own state behind.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The cores set their own viewports while rendering, so the window's full size is set again
    // for the quad.
    glViewport(0, 0, pixels.width(), pixels.height());
    // The shader does all the mixing; with blending on, the frames' alpha would also mix the
    // result with what the framebuffer held.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // With no array buffer bound, glVertexAttribPointer reads kWholeScreen straight from client
    // memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(m_program);
    glUniform1f(m_shareLocation, static_cast<GLfloat>(incomingShare));
    for (std::size_t layer = 0; layer < m_textures.size(); ++layer) {
        // Layer n goes to unit n, as the samplers were set in buildProgram.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(layer));
        glBindTexture(GL_TEXTURE_2D, m_textures[layer]);
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kWholeScreen);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    // Unit 0 is left active, the GL default, for others drawing in this context.
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
}
