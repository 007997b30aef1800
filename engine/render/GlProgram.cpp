/*
 * Builds a shader program from two sources and keeps a count of live GL buffers. Compile or link
 * failures are logged and leave no shader or program object behind. All of it except the count
 * query calls GL, so a context must be current, also at destruction.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Right only while counted buffers are both created and deleted through the functions below.
int liveBuffers = 0;

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Error("render", std::string("shader does not compile: ") + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so errors in both get logged.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        Log::Error("render", std::string("shaders do not link: ") + text);
        glDeleteProgram(program);
        program = 0;
    }
}

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

GLuint GenCountedBuffer() {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    if (buffer) ++liveBuffers;
    return buffer;
}

// Zeroing the caller's handle makes a second call harmless and keeps the count from dropping
// twice.
void DeleteCountedBuffer(GLuint& buffer) {
    if (!buffer) return;
    glDeleteBuffers(1, &buffer);
    buffer = 0;
    --liveBuffers;
}

int LiveCountedBuffers() {
    return liveBuffers;
}

}  // namespace engine
