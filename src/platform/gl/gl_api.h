#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
// Prototypes only name the entry points' types here: nothing links against them.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <string>

// Every entry point the renderer uses, as X(member, function): the one list from which GlApi's
// members, their lookup by name and a platform's table of linked functions are all written.
#define QUORVEL_GL_FUNCTIONS(X)                         \
  X(BindTexture, glBindTexture)                         \
  X(BlendFunc, glBlendFunc)                             \
  X(Clear, glClear)                                     \
  X(ClearColor, glClearColor)                           \
  X(DeleteTextures, glDeleteTextures)                   \
  X(Disable, glDisable)                                 \
  X(DrawArrays, glDrawArrays)                           \
  X(Enable, glEnable)                                   \
  X(Flush, glFlush)                                     \
  X(GenTextures, glGenTextures)                         \
  X(GetError, glGetError)                               \
  X(GetIntegerv, glGetIntegerv)                         \
  X(GetString, glGetString)                             \
  X(PixelStorei, glPixelStorei)                         \
  X(ReadPixels, glReadPixels)                           \
  X(Scissor, glScissor)                                 \
  X(TexImage2D, glTexImage2D)                           \
  X(TexParameteri, glTexParameteri)                     \
  X(TexSubImage2D, glTexSubImage2D)                     \
  X(Viewport, glViewport)                               \
  X(ActiveTexture, glActiveTexture)                     \
  X(AttachShader, glAttachShader)                       \
  X(BindBuffer, glBindBuffer)                           \
  X(BindFramebuffer, glBindFramebuffer)                 \
  X(BindSampler, glBindSampler)                         \
  X(BindVertexArray, glBindVertexArray)                 \
  X(BlendColor, glBlendColor)                           \
  X(BlitFramebuffer, glBlitFramebuffer)                 \
  X(BufferData, glBufferData)                           \
  X(CheckFramebufferStatus, glCheckFramebufferStatus)   \
  X(CompileShader, glCompileShader)                     \
  X(CreateProgram, glCreateProgram)                     \
  X(CreateShader, glCreateShader)                       \
  X(DeleteBuffers, glDeleteBuffers)                     \
  X(DeleteFramebuffers, glDeleteFramebuffers)           \
  X(DeleteProgram, glDeleteProgram)                     \
  X(DeleteSamplers, glDeleteSamplers)                   \
  X(DeleteShader, glDeleteShader)                       \
  X(DeleteVertexArrays, glDeleteVertexArrays)           \
  X(EnableVertexAttribArray, glEnableVertexAttribArray) \
  X(FramebufferTexture2D, glFramebufferTexture2D)       \
  X(GenBuffers, glGenBuffers)                           \
  X(GenFramebuffers, glGenFramebuffers)                 \
  X(GenSamplers, glGenSamplers)                         \
  X(GenVertexArrays, glGenVertexArrays)                 \
  X(GetProgramInfoLog, glGetProgramInfoLog)             \
  X(GetProgramiv, glGetProgramiv)                       \
  X(GetShaderInfoLog, glGetShaderInfoLog)               \
  X(GetShaderiv, glGetShaderiv)                         \
  X(GetUniformLocation, glGetUniformLocation)           \
  X(LinkProgram, glLinkProgram)                         \
  X(SamplerParameteri, glSamplerParameteri)             \
  X(ShaderSource, glShaderSource)                       \
  X(Uniform1i, glUniform1i)                             \
  X(Uniform2f, glUniform2f)                             \
  X(Uniform3f, glUniform3f)                             \
  X(UseProgram, glUseProgram)                           \
  X(VertexAttribPointer, glVertexAttribPointer)

// The entry points the renderer uses, common to OpenGL 3.3 core and OpenGL ES 3.0 (WebGL 2),
// fetched from the current context through the platform's loader, so the desktop program needs
// no link-time OpenGL library and no loader package.
struct GlApi {
  // The platform's lookup of an entry point by name in the current context.
  using ProcLoader = void* (*)(const char* name);

#define QUORVEL_GL_MEMBER(member, function) decltype(&::function) member = nullptr;
  QUORVEL_GL_FUNCTIONS(QUORVEL_GL_MEMBER)
#undef QUORVEL_GL_MEMBER

  // Fetches every entry point from the current context. Returns the name of the first one the
  // driver does not offer, or an empty string when all are there.
  std::string load(ProcLoader loader);
};
