#pragma once
// Render-internal GL plumbing: shader programs and counted buffer objects. Includes GL, so only
// engine/render's own .cpp files include it.

#include <epoxy/gl.h>

#include <string>

namespace engine {

// A linked shader program; 0 when compiling or linking failed (logged once, tag "render").
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

private:
    GLuint program = 0;
};

// Buffer objects made and freed through these are counted, so tests can see leaks.
GLuint GenCountedBuffer();
void DeleteCountedBuffer(GLuint& buffer);
int LiveCountedBuffers();

}  // namespace engine
