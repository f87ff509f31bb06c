#pragma once
// A linked GLSL program of the renderer. Look uniform locations up once after linking: a
// lookup by name costs a driver call.
#include "platform/render/GLInternal.h"

#include <string>

namespace Platform::GLDetail {

class Program {
public:
    Program() = default;
    // Needs the context that linked it to be current.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles both stages behind the shared prelude and links them; false with the driver's
    // log in `error`.
    bool Link(const char* vertex, const char* fragment, std::string& error);
    // -1 for a uniform the program does not use (setting it does nothing).
    GLint Uniform(const char* name) const { return gl.GetUniformLocation(_id, name); }
    void Use() const { gl.UseProgram(_id); }

private:
    GLuint _id = 0;
};

} // namespace Platform::GLDetail
