#include "platform/gl/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Both shaders follow the platform's header line that names the GLSL dialect.
constexpr const char* VERTEX_SHADER = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aTint;
uniform vec2 uTargetSize;
out vec2 vTexel;
out vec3 vTint;
flat out float vNearest;
void main() {
  vTexel = aTexel;
  vTint = aTint.rgb;
  vNearest = aTint.a;
  // Screen pixels have y down; clip space has y up.
  gl_Position = vec4(aPosition.x * 2.0 / uTargetSize.x - 1.0, 1.0 - aPosition.y * 2.0 / uTargetSize.y, 0.0, 1.0);
}
)";

// Pixels less than half opaque are skipped; the rest are drawn opaque, times the tint.
constexpr const char* FRAGMENT_SHADER = R"(in vec2 vTexel;
in vec3 vTint;
flat in float vNearest;
uniform sampler2D uAtlas;
uniform vec2 uAtlasSize;
out vec4 fragColour;
void main() {
  vec2 texel = vNearest > 0.5 ? floor(vTexel) + 0.5 : vTexel;
  vec4 colour = texture(uAtlas, texel / uAtlasSize);
  if (colour.a < 0.5) discard;
  fragColour = vec4(colour.rgb * vTint, 1.0);
}
)";

}  // namespace

SpriteRenderer::SpriteRenderer(GlApi::ProcLoader loader, std::string_view shaderHeader, const TextureAtlas& atlas,
                               int targetWidth, int targetHeight)
    : fAtlas(atlas), fTargetWidth(targetWidth), fTargetHeight(targetHeight) {
  const std::string missing = gl.load(loader);
  if (!missing.empty()) throw std::runtime_error("OpenGL: the driver lacks " + missing);
  createProgram(shaderHeader);
  createTarget();
  createVertexArray();
  gl.Disable(GL_BLEND);
  gl.Disable(GL_DEPTH_TEST);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  if (const GLenum error = gl.GetError(); error != GL_NO_ERROR) {
    throw std::runtime_error("OpenGL: setting up the renderer failed with error " + std::to_string(error));
  }
}

SpriteRenderer::~SpriteRenderer() {
  if (!fPageTextures.empty()) gl.DeleteTextures(static_cast<GLsizei>(fPageTextures.size()), fPageTextures.data());
  if (fVertexBuffer != 0) gl.DeleteBuffers(1, &fVertexBuffer);
  if (fVertexArray != 0) gl.DeleteVertexArrays(1, &fVertexArray);
  if (fFramebuffer != 0) gl.DeleteFramebuffers(1, &fFramebuffer);
  if (fTargetTexture != 0) gl.DeleteTextures(1, &fTargetTexture);
  if (fProgram != 0) gl.DeleteProgram(fProgram);
}

void SpriteRenderer::createProgram(std::string_view shaderHeader) {
  auto compile = [this, shaderHeader](GLenum kind, const char* source) {
    const GLuint shader = gl.CreateShader(kind);
    const std::array<const GLchar*, 2> parts{shaderHeader.data(), source};
    const std::array<GLint, 2> lengths{static_cast<GLint>(shaderHeader.size()), -1};
    gl.ShaderSource(shader, 2, parts.data(), lengths.data());
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
      std::string log(1024, '\0');
      gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
      gl.DeleteShader(shader);
      log.resize(std::strlen(log.c_str()));
      std::replace(log.begin(), log.end(), '\n', ' ');
      throw std::runtime_error("OpenGL: shader does not compile: " + log);
    }
    return shader;
  };
  const GLuint vertexShader = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
  const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
  fProgram = gl.CreateProgram();
  gl.AttachShader(fProgram, vertexShader);
  gl.AttachShader(fProgram, fragmentShader);
  gl.LinkProgram(fProgram);
  gl.DeleteShader(vertexShader);
  gl.DeleteShader(fragmentShader);
  GLint linked = 0;
  gl.GetProgramiv(fProgram, GL_LINK_STATUS, &linked);
  if (linked == 0) throw std::runtime_error("OpenGL: shader program does not link");

  gl.UseProgram(fProgram);
  gl.Uniform2f(gl.GetUniformLocation(fProgram, "uTargetSize"), static_cast<float>(fTargetWidth),
               static_cast<float>(fTargetHeight));
  gl.Uniform1i(gl.GetUniformLocation(fProgram, "uAtlas"), 0);
  fAtlasSizeUniform = gl.GetUniformLocation(fProgram, "uAtlasSize");
  gl.ActiveTexture(GL_TEXTURE0);
}

void SpriteRenderer::createTarget() {
  gl.GenTextures(1, &fTargetTexture);
  gl.BindTexture(GL_TEXTURE_2D, fTargetTexture);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fTargetWidth, fTargetHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.GenFramebuffers(1, &fFramebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, fFramebuffer);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fTargetTexture, 0);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("OpenGL: cannot draw into an offscreen picture");
  }
  bindTarget();
  gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
}

void SpriteRenderer::createVertexArray() {
  gl.GenVertexArrays(1, &fVertexArray);
  gl.BindVertexArray(fVertexArray);
  gl.GenBuffers(1, &fVertexBuffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, fVertexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                         reinterpret_cast<const void*>(offsetof(Vertex, red)));
}

void SpriteRenderer::bindTarget() {
  gl.BindFramebuffer(GL_FRAMEBUFFER, fFramebuffer);
  gl.Viewport(0, 0, fTargetWidth, fTargetHeight);
}

void SpriteRenderer::addQuad(const AtlasRegion& region, const std::array<ScreenPoint, 4>& corners, Tint tint,
                             bool nearest) {
  if (region.page < 0) return;
  if (region.page != fBatchPage) {
    flush();
    fBatchPage = region.page;
  }
  const auto left = static_cast<float>(region.x);
  const auto top = static_cast<float>(region.y);
  const auto right = static_cast<float>(region.x + region.width);
  const auto bottom = static_cast<float>(region.y + region.height);
  const uint8_t sharp = nearest ? 255 : 0;
  const Vertex topLeft{corners[0].x, corners[0].y, left, top, tint.red, tint.green, tint.blue, sharp};
  const Vertex topRight{corners[1].x, corners[1].y, right, top, tint.red, tint.green, tint.blue, sharp};
  const Vertex bottomRight{corners[2].x, corners[2].y, right, bottom, tint.red, tint.green, tint.blue, sharp};
  const Vertex bottomLeft{corners[3].x, corners[3].y, left, bottom, tint.red, tint.green, tint.blue, sharp};
  fVertices.insert(fVertices.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

void SpriteRenderer::usePage(int page) {
  const auto index = static_cast<size_t>(page);
  if (fPageTextures.size() <= index) {
    const size_t added = index + 1 - fPageTextures.size();
    fPageTextures.resize(index + 1, 0);
    fUploadedVersions.resize(index + 1, -1);
    gl.GenTextures(static_cast<GLsizei>(added), fPageTextures.data() + (index + 1 - added));
  }
  const TextureAtlas::Page& source = fAtlas.pages()[index];
  gl.BindTexture(GL_TEXTURE_2D, fPageTextures[index]);
  // Pages only grow while things load, so this uploads a few times at start and then never.
  if (fUploadedVersions[index] != source.version) {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width, source.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  source.rgba.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    fUploadedVersions[index] = source.version;
  }
  gl.Uniform2f(fAtlasSizeUniform, static_cast<float>(source.width), static_cast<float>(source.height));
}

void SpriteRenderer::flush() {
  if (fVertices.empty()) return;
  usePage(fBatchPage);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fVertices.size() * sizeof(Vertex)), fVertices.data(),
                GL_STREAM_DRAW);
  gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fVertices.size()));
  fVertices.clear();
}

void SpriteRenderer::showIn(int drawableWidth, int drawableHeight) {
  flush();
  const float scale = std::min(static_cast<float>(drawableWidth) / static_cast<float>(fTargetWidth),
                               static_cast<float>(drawableHeight) / static_cast<float>(fTargetHeight));
  const auto width = static_cast<GLint>(std::lround(static_cast<float>(fTargetWidth) * scale));
  const auto height = static_cast<GLint>(std::lround(static_cast<float>(fTargetHeight) * scale));
  const GLint x = (drawableWidth - width) / 2;
  const GLint y = (drawableHeight - height) / 2;

  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.Viewport(0, 0, drawableWidth, drawableHeight);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fFramebuffer);
  gl.BlitFramebuffer(0, 0, fTargetWidth, fTargetHeight, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                     GL_NEAREST);
  bindTarget();
}

std::vector<uint8_t> SpriteRenderer::readTarget() {
  flush();
  const size_t rowBytes = static_cast<size_t>(fTargetWidth) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(fTargetHeight));
  gl.ReadPixels(0, 0, fTargetWidth, fTargetHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  for (int row = 0; row < fTargetHeight; ++row) {
    std::memcpy(topDown.data() + static_cast<size_t>(row) * rowBytes,
                bottomUp.data() + static_cast<size_t>(fTargetHeight - 1 - row) * rowBytes, rowBytes);
  }
  return topDown;
}
