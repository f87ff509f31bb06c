/*
 * Builds a GL program from two shader sources and reports the driver's log on failure. Link
 * compiles each stage through Compile, stops at the first error and releases what it had compiled
 * by then.
 */
#include "platform/render/GLProgram.h"

#include "platform/render/GLShaders.h"

namespace Platform::GLDetail {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint s = gl.CreateShader(kind);
    // The prelude goes first because it carries the #version line, which must precede any other
    // code. Null lengths tell GL that both strings end in a zero.
    const char* parts[] = {ShaderPrelude().c_str(), source};
    gl.ShaderSource(s, 2, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

Program::~Program() {
    if (_id) gl.DeleteProgram(_id);
}

bool Program::Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!v) return false;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!f) {
        gl.DeleteShader(v);
        return false;
    }
    _id = gl.CreateProgram();
    gl.AttachShader(_id, v);
    gl.AttachShader(_id, f);
    gl.LinkProgram(_id);
    // Attached shaders are only marked for deletion here and live on until the program goes.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(_id, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        // The failed program stays in _id, so the destructor still deletes it.
        return false;
    }
    return true;
}

} // namespace Platform::GLDetail
