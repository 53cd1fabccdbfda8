#include "platform/gl/gl_api.h"

namespace {

template <class Function>
void fetch(GlApi::ProcLoader loader, Function& function, const char* name, std::string& missing) {
  function = reinterpret_cast<Function>(loader(name));
  if (function == nullptr && missing.empty()) missing = name;
}

}  // namespace

std::string GlApi::load(ProcLoader loader) {
  std::string missing;
  fetch(loader, BindTexture, "glBindTexture", missing);
  fetch(loader, Clear, "glClear", missing);
  fetch(loader, ClearColor, "glClearColor", missing);
  fetch(loader, DeleteTextures, "glDeleteTextures", missing);
  fetch(loader, Disable, "glDisable", missing);
  fetch(loader, DrawArrays, "glDrawArrays", missing);
  fetch(loader, Flush, "glFlush", missing);
  fetch(loader, GenTextures, "glGenTextures", missing);
  fetch(loader, GetError, "glGetError", missing);
  fetch(loader, GetIntegerv, "glGetIntegerv", missing);
  fetch(loader, GetString, "glGetString", missing);
  fetch(loader, PixelStorei, "glPixelStorei", missing);
  fetch(loader, ReadPixels, "glReadPixels", missing);
  fetch(loader, TexImage2D, "glTexImage2D", missing);
  fetch(loader, TexParameteri, "glTexParameteri", missing);
  fetch(loader, TexSubImage2D, "glTexSubImage2D", missing);
  fetch(loader, Viewport, "glViewport", missing);
  fetch(loader, ActiveTexture, "glActiveTexture", missing);
  fetch(loader, AttachShader, "glAttachShader", missing);
  fetch(loader, BindBuffer, "glBindBuffer", missing);
  fetch(loader, BindFramebuffer, "glBindFramebuffer", missing);
  fetch(loader, BindSampler, "glBindSampler", missing);
  fetch(loader, BindVertexArray, "glBindVertexArray", missing);
  fetch(loader, BlitFramebuffer, "glBlitFramebuffer", missing);
  fetch(loader, BufferData, "glBufferData", missing);
  fetch(loader, CheckFramebufferStatus, "glCheckFramebufferStatus", missing);
  fetch(loader, CompileShader, "glCompileShader", missing);
  fetch(loader, CreateProgram, "glCreateProgram", missing);
  fetch(loader, CreateShader, "glCreateShader", missing);
  fetch(loader, DeleteBuffers, "glDeleteBuffers", missing);
  fetch(loader, DeleteFramebuffers, "glDeleteFramebuffers", missing);
  fetch(loader, DeleteProgram, "glDeleteProgram", missing);
  fetch(loader, DeleteSamplers, "glDeleteSamplers", missing);
  fetch(loader, DeleteShader, "glDeleteShader", missing);
  fetch(loader, DeleteVertexArrays, "glDeleteVertexArrays", missing);
  fetch(loader, EnableVertexAttribArray, "glEnableVertexAttribArray", missing);
  fetch(loader, FramebufferTexture2D, "glFramebufferTexture2D", missing);
  fetch(loader, GenBuffers, "glGenBuffers", missing);
  fetch(loader, GenFramebuffers, "glGenFramebuffers", missing);
  fetch(loader, GenSamplers, "glGenSamplers", missing);
  fetch(loader, GenVertexArrays, "glGenVertexArrays", missing);
  fetch(loader, GetProgramInfoLog, "glGetProgramInfoLog", missing);
  fetch(loader, GetProgramiv, "glGetProgramiv", missing);
  fetch(loader, GetShaderInfoLog, "glGetShaderInfoLog", missing);
  fetch(loader, GetShaderiv, "glGetShaderiv", missing);
  fetch(loader, GetUniformLocation, "glGetUniformLocation", missing);
  fetch(loader, LinkProgram, "glLinkProgram", missing);
  fetch(loader, SamplerParameteri, "glSamplerParameteri", missing);
  fetch(loader, ShaderSource, "glShaderSource", missing);
  fetch(loader, Uniform1i, "glUniform1i", missing);
  fetch(loader, Uniform2f, "glUniform2f", missing);
  fetch(loader, Uniform3f, "glUniform3f", missing);
  fetch(loader, UseProgram, "glUseProgram", missing);
  fetch(loader, VertexAttribPointer, "glVertexAttribPointer", missing);
  return missing;
}
