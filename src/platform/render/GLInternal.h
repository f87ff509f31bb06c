/*
 * Gives the renderer's sources one table of OpenGL function pointers, so they write gl.Clear(...)
 * where a linked library would offer glClear(...). A single macro list names each function with
 * its pointer type, and the struct below expands that list into its members. The table starts out
 * all null, so Load has to succeed, with a context current, before the first call through gl. What
 * it holds belongs to the context it was loaded from, because on some platforms the addresses
 * differ between contexts.
 */
#pragma once
// The OpenGL entry points the renderer uses, loaded from the window's context. Included only by
// this folder's .cpp files.
#include <GL/glcorearb.h>

namespace Platform::GLDetail {

// Each entry pairs a function's name, without its gl prefix, with the pointer type that
// glcorearb.h declares for it. X is whatever macro the user passes in, so the same list can
// produce members, loading code or anything else that needs one piece per function. To make
// another OpenGL function available, add one entry; the struct then gains the member by itself.
// The type has to match the name, since a wrong signature would still compile here and go wrong at
// the call. Every line but the last needs its trailing backslash, or the list ends early.
#define BOWMAN_GL_FUNCTIONS(X)                                                                               \
    X(GetString, PFNGLGETSTRINGPROC)                                                                         \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                                                     \
    X(GetError, PFNGLGETERRORPROC)                                                                           \
    X(Viewport, PFNGLVIEWPORTPROC)                                                                           \
    X(Scissor, PFNGLSCISSORPROC)                                                                             \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                                                       \
    X(ClearDepth, PFNGLCLEARDEPTHPROC)                                                                       \
    X(Clear, PFNGLCLEARPROC)                                                                                 \
    X(Enable, PFNGLENABLEPROC)                                                                               \
    X(Disable, PFNGLDISABLEPROC)                                                                             \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                                                                         \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                                                         \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                                                         \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                                                                         \
    X(CullFace, PFNGLCULLFACEPROC)                                                                           \
    X(FrontFace, PFNGLFRONTFACEPROC)                                                                         \
    X(ColorMask, PFNGLCOLORMASKPROC)                                                                         \
    X(PolygonOffset, PFNGLPOLYGONOFFSETPROC)                                                                 \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                                                       \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                                                     \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                                                                       \
    X(DrawBuffer, PFNGLDRAWBUFFERPROC)                                                                       \
    X(Finish, PFNGLFINISHPROC)                                                                               \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                                             \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                             \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                                       \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                                                       \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                                                       \
    X(BufferData, PFNGLBUFFERDATAPROC)                                                                       \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                                                 \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                                     \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                             \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                                                   \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                                                                       \
    X(CreateShader, PFNGLCREATESHADERPROC)                                                                   \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                                                   \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                                                 \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                                                     \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                                           \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                                                   \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                                                 \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                                                   \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                                                     \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                                                   \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                                         \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                                                       \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                                                 \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                                       \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                                                         \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                                                         \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                                                         \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                                                                         \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                                                         \
    X(Uniform3fv, PFNGLUNIFORM3FVPROC)                                                                       \
    X(Uniform4fv, PFNGLUNIFORM4FVPROC)                                                                       \
    X(UniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                                                           \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                                                           \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                                                     \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                                                     \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                                                       \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                                                 \
    X(TexParameterfv, PFNGLTEXPARAMETERFVPROC)                                                               \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                                               \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                                                 \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                             \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                             \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                                                   \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                               \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)

// Holds plain pointers and owns nothing, so there is nothing to release and a copy refers to the
// same driver functions. Each member is null until loaded, and calling through a null one is
// undefined behaviour, not a harmless no-op. The calls go straight to the driver: no wrapper
// checks arguments or errors, so a caller who wants to know about a failure has to ask GetError.
// As with any OpenGL call, the context must be current on the calling thread.
struct Functions {
// Turns one list entry into one member: X(Clear, PFNGLCLEARPROC) becomes PFNGLCLEARPROC Clear =
// nullptr; with the semicolon included. It has to be part of the macro because the list puts
// nothing between its entries. The helper is undefined again right after use, so its name does not
// leak into the sources that include this header, while the list macro stays defined for them to
// expand.
#define BOWMAN_GL_MEMBER(name, type) type name = nullptr;
    // Needs no semicolon of its own, since each expanded entry brings one. Members appear in list
    // order, and a function listed twice stops the compilation as a redeclared member.
    BOWMAN_GL_FUNCTIONS(BOWMAN_GL_MEMBER)
#undef BOWMAN_GL_MEMBER
};

// Loaded by the renderer from the current context; shared by this folder's files.
extern Functions gl;

// Loads every entry point through `getProc`; false (with the first missing name) if any is absent.
bool Load(void* (*getProc)(const char*), const char** missing);

} // namespace Platform::GLDetail
