/*
 * Fills a table of OpenGL function pointers by asking SDL for each one by name, so the program
 * need not link to those functions directly. A single string runs through all the lookups and
 * keeps the first name that was not found. Create the OpenGL context and make it current before
 * loading, because on some systems the addresses depend on it.
 */
#include "platform/sdl/gl_api.h"

#include <SDL.h>

namespace {

// Function is deduced from the member passed in, so the untyped address is cast to exactly that
// member's pointer type.
template <class Function>
void fetch(Function& function, const char* name, std::string& missing) {
  function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
  // Only the first failure is kept: with glClear and glFinish both null, missing stays "glClear".
  if (function == nullptr && missing.empty()) missing = name;
}

}  // namespace

// Returns an empty string when every lookup gave an address, otherwise the first missing name. A
// failure does not stop the later lookups, and the pointers not found are left null, so call
// through the table only after an empty result.
std::string GlApi::load() {
  std::string missing;
  fetch(BindTexture, "glBindTexture", missing);
  fetch(Clear, "glClear", missing);
  fetch(ClearColor, "glClearColor", missing);
  fetch(DeleteTextures, "glDeleteTextures", missing);
  fetch(Disable, "glDisable", missing);
  fetch(DrawArrays, "glDrawArrays", missing);
  fetch(Finish, "glFinish", missing);
  fetch(GenTextures, "glGenTextures", missing);
  fetch(GetError, "glGetError", missing);
  fetch(GetIntegerv, "glGetIntegerv", missing);
  fetch(GetString, "glGetString", missing);
  fetch(PixelStorei, "glPixelStorei", missing);
  fetch(ReadPixels, "glReadPixels", missing);
  fetch(TexImage2D, "glTexImage2D", missing);
  fetch(TexParameteri, "glTexParameteri", missing);
  fetch(Viewport, "glViewport", missing);
  // The functions above date from OpenGL 1.1 or before; those from here on came later, up to the
  // framebuffers and vertex arrays of 3.0, so an older driver fails here first.
  fetch(ActiveTexture, "glActiveTexture", missing);
  fetch(AttachShader, "glAttachShader", missing);
  fetch(BindBuffer, "glBindBuffer", missing);
  fetch(BindFramebuffer, "glBindFramebuffer", missing);
  fetch(BindVertexArray, "glBindVertexArray", missing);
  fetch(BlitFramebuffer, "glBlitFramebuffer", missing);
  fetch(BufferData, "glBufferData", missing);
  fetch(CheckFramebufferStatus, "glCheckFramebufferStatus", missing);
  fetch(CompileShader, "glCompileShader", missing);
  fetch(CreateProgram, "glCreateProgram", missing);
  fetch(CreateShader, "glCreateShader", missing);
  fetch(DeleteBuffers, "glDeleteBuffers", missing);
  fetch(DeleteFramebuffers, "glDeleteFramebuffers", missing);
  fetch(DeleteProgram, "glDeleteProgram", missing);
  fetch(DeleteShader, "glDeleteShader", missing);
  fetch(DeleteVertexArrays, "glDeleteVertexArrays", missing);
  fetch(EnableVertexAttribArray, "glEnableVertexAttribArray", missing);
  fetch(FramebufferTexture2D, "glFramebufferTexture2D", missing);
  fetch(GenBuffers, "glGenBuffers", missing);
  fetch(GenFramebuffers, "glGenFramebuffers", missing);
  fetch(GenVertexArrays, "glGenVertexArrays", missing);
  fetch(GetProgramInfoLog, "glGetProgramInfoLog", missing);
  fetch(GetProgramiv, "glGetProgramiv", missing);
  fetch(GetShaderInfoLog, "glGetShaderInfoLog", missing);
  fetch(GetShaderiv, "glGetShaderiv", missing);
  fetch(GetUniformLocation, "glGetUniformLocation", missing);
  fetch(LinkProgram, "glLinkProgram", missing);
  fetch(ShaderSource, "glShaderSource", missing);
  fetch(Uniform1i, "glUniform1i", missing);
  fetch(Uniform2f, "glUniform2f", missing);
  fetch(UseProgram, "glUseProgram", missing);
  fetch(VertexAttribPointer, "glVertexAttribPointer", missing);
  return missing;
}
