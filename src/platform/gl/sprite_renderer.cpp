#include "platform/gl/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Both shaders follow the platform's header line that names the GLSL dialect and the variant's
// defines. Atlas pages are powers of two in size, so texture coordinates divided by them stay
// exact and every pixel samples the texel it did when the division was done per pixel.
constexpr const char* VERTEX_SHADER = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
uniform vec2 uTargetSize;
uniform vec2 uAtlasSize;
out vec2 vTexel;
void main() {
  vTexel = aTexel / uAtlasSize;
  // Screen pixels have y down; clip space has y up.
  gl_Position = vec4(aPosition.x * 2.0 / uTargetSize.x - 1.0, 1.0 - aPosition.y * 2.0 / uTargetSize.y, 0.0, 1.0);
}
)";

// Pixels less than half opaque are skipped; the rest are drawn opaque, times the tint. The tint
// is one per batch rather than one per vertex: every variant then interpolates the same single
// input, and a software rasterizer builds its triangle set-up code for that only once.
constexpr const char* FRAGMENT_SHADER = R"(in vec2 vTexel;
#if TINTED
uniform vec3 uTint;
#endif
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() {
  vec4 colour = texture(uAtlas, vTexel);
#if ALPHA_TESTED
  if (colour.a < 0.5) discard;
#endif
#if TINTED
  fragColour = vec4(colour.rgb * uTint, 1.0);
#elif ALPHA_TESTED
  fragColour = vec4(colour.rgb, 1.0);
#else
  fragColour = colour;
#endif
}
)";

}  // namespace

SpriteRenderer::SpriteRenderer(GlApi::ProcLoader loader, std::string_view shaderHeader, const TextureAtlas& atlas,
                               int targetWidth, int targetHeight)
    : fShaderHeader(shaderHeader), fAtlas(atlas), fTargetWidth(targetWidth), fTargetHeight(targetHeight) {
  const std::string missing = gl.load(loader);
  if (!missing.empty()) throw std::runtime_error("OpenGL: the driver lacks " + missing);
  for (int variant = 0; variant < PROGRAM_COUNT; ++variant) startProgram(variant);
  createSamplers();
  createVertexArray();
  gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_DEPTH_TEST);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  // The driver starts on the shaders now rather than with the first frame.
  gl.Flush();
}

SpriteRenderer::~SpriteRenderer() {
  if (!fPageTextures.empty()) gl.DeleteTextures(static_cast<GLsizei>(fPageTextures.size()), fPageTextures.data());
  if (fVertexBuffer != 0) gl.DeleteBuffers(1, &fVertexBuffer);
  if (fVertexArray != 0) gl.DeleteVertexArrays(1, &fVertexArray);
  if (fFramebuffer != 0) gl.DeleteFramebuffers(1, &fFramebuffer);
  if (fTargetTexture != 0) gl.DeleteTextures(1, &fTargetTexture);
  if (fNearestSampler != 0) gl.DeleteSamplers(1, &fNearestSampler);
  if (fLinearSampler != 0) gl.DeleteSamplers(1, &fLinearSampler);
  for (const Program& program : fPrograms) {
    if (program.vertexShader != 0) gl.DeleteShader(program.vertexShader);
    if (program.fragmentShader != 0) gl.DeleteShader(program.fragmentShader);
    if (program.name != 0) gl.DeleteProgram(program.name);
  }
}

const SpriteRenderer::Program& SpriteRenderer::program(int variant) {
  Program& program = fPrograms[static_cast<size_t>(variant)];
  if (program.ready) return program;
  // Nothing of the set-up was waited for until the first frame needs its first shader: asking
  // the driver anything waits for all it was given so far.
  const bool first = std::none_of(fPrograms.begin(), fPrograms.end(), [](const Program& p) { return p.ready; });
  if (first) {
    if (const GLenum error = gl.GetError(); error != GL_NO_ERROR) {
      throw std::runtime_error("OpenGL: setting up the renderer failed with error " + std::to_string(error));
    }
  }
  finishProgram(program);
  return program;
}

void SpriteRenderer::startProgram(int variant) {
  const std::string defines = std::string("#define ALPHA_TESTED ") + ((variant & ALPHA_TESTED) != 0 ? "1" : "0") +
                              "\n#define TINTED " + ((variant & TINTED) != 0 ? "1" : "0") + "\n";
  auto compile = [this, &defines](GLenum kind, const char* source) {
    const GLuint shader = gl.CreateShader(kind);
    const std::array<const GLchar*, 3> parts{fShaderHeader.data(), defines.data(), source};
    const std::array<GLint, 3> lengths{static_cast<GLint>(fShaderHeader.size()), static_cast<GLint>(defines.size()),
                                       -1};
    gl.ShaderSource(shader, 3, parts.data(), lengths.data());
    gl.CompileShader(shader);
    return shader;
  };
  Program& program = fPrograms[static_cast<size_t>(variant)];
  program.vertexShader = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
  program.fragmentShader = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
  program.name = gl.CreateProgram();
  gl.AttachShader(program.name, program.vertexShader);
  gl.AttachShader(program.name, program.fragmentShader);
  gl.LinkProgram(program.name);
}

void SpriteRenderer::finishProgram(Program& program) {
  // Each question waits for the driver, so the shaders are asked about only when the link failed.
  GLint linked = 0;
  gl.GetProgramiv(program.name, GL_LINK_STATUS, &linked);
  if (linked == 0) {
    for (const GLuint shader : {program.vertexShader, program.fragmentShader}) {
      GLint compiled = 0;
      gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
      if (compiled != 0) continue;
      std::string log(1024, '\0');
      gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
      log.resize(std::strlen(log.c_str()));
      std::replace(log.begin(), log.end(), '\n', ' ');
      throw std::runtime_error("OpenGL: shader does not compile: " + log);
    }
    throw std::runtime_error("OpenGL: shader program does not link");
  }
  // The program keeps what it needs of its shaders.
  gl.DeleteShader(program.vertexShader);
  gl.DeleteShader(program.fragmentShader);
  program.vertexShader = 0;
  program.fragmentShader = 0;

  gl.UseProgram(program.name);
  gl.Uniform2f(gl.GetUniformLocation(program.name, "uTargetSize"), static_cast<float>(fTargetWidth),
               static_cast<float>(fTargetHeight));
  gl.Uniform1i(gl.GetUniformLocation(program.name, "uAtlas"), 0);
  program.atlasSize = gl.GetUniformLocation(program.name, "uAtlasSize");
  program.tint = gl.GetUniformLocation(program.name, "uTint");
  program.ready = true;
}

void SpriteRenderer::createSamplers() {
  for (auto [sampler, filter] : {std::pair{&fNearestSampler, GL_NEAREST}, std::pair{&fLinearSampler, GL_LINEAR}}) {
    gl.GenSamplers(1, sampler);
    gl.SamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, filter);
    gl.SamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, filter);
    gl.SamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.SamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

GLuint SpriteRenderer::target() {
  if (fFramebuffer != 0) return fFramebuffer;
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
  return fFramebuffer;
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
}

void SpriteRenderer::beginFrame(int drawableWidth, int drawableHeight) {
  // The offscreen picture and its copy into the window are needed only when the sizes differ.
  fDirect = drawableWidth == fTargetWidth && drawableHeight == fTargetHeight;
  gl.BindFramebuffer(GL_FRAMEBUFFER, fDirect ? 0 : target());
  gl.Viewport(0, 0, fTargetWidth, fTargetHeight);
}

void SpriteRenderer::clear() {
  drawBatches();
  gl.Clear(GL_COLOR_BUFFER_BIT);
  ++fWork.fullWindowPasses;
}

void SpriteRenderer::addQuad(const AtlasRegion& region, const std::array<ScreenPoint, 4>& corners, Tint tint,
                             bool nearest) {
  if (region.page < 0) return;
  const int program = (region.opaque ? 0 : ALPHA_TESTED) | (tint.white() ? 0 : TINTED);
  if (fBatches.empty() || fBatches.back().page != region.page || fBatches.back().program != program ||
      fBatches.back().nearest != nearest || fBatches.back().tint != tint) {
    fBatches.push_back(Batch{region.page, program, nearest, tint, static_cast<GLint>(fVertices.size()), 0});
  }
  fBatches.back().count += 6;
  const auto left = static_cast<float>(region.x);
  const auto top = static_cast<float>(region.y);
  const auto right = static_cast<float>(region.x + region.width);
  const auto bottom = static_cast<float>(region.y + region.height);
  const Vertex topLeft{corners[0].x, corners[0].y, left, top};
  const Vertex topRight{corners[1].x, corners[1].y, right, top};
  const Vertex bottomRight{corners[2].x, corners[2].y, right, bottom};
  const Vertex bottomLeft{corners[3].x, corners[3].y, left, bottom};
  fVertices.insert(fVertices.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

void SpriteRenderer::usePage(int page) {
  const auto index = static_cast<size_t>(page);
  if (fPageTextures.size() <= index) {
    const size_t added = index + 1 - fPageTextures.size();
    fPageTextures.resize(index + 1, 0);
    fUploadedVersions.resize(index + 1, -1);
    fUploadedHeights.resize(index + 1, 0);
    fUploadedRows.resize(index + 1, 0);
    gl.GenTextures(static_cast<GLsizei>(added), fPageTextures.data() + (index + 1 - added));
  }
  const TextureAtlas::Page& source = fAtlas.pages()[index];
  gl.BindTexture(GL_TEXTURE_2D, fPageTextures[index]);
  // Pages grow while pictures load and as glyphs are first drawn. A texture of a new height gets
  // the whole page; after that only the rows that may have changed go up, so a new glyph costs a
  // few rows rather than the page.
  if (fUploadedVersions[index] != source.version) {
    if (fUploadedHeights[index] != source.height) {
      gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width, source.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    source.rgba.data());
      fUploadedHeights[index] = source.height;
    } else {
      const int first = fUploadedRows[index];
      const uint8_t* rows = source.rgba.data() + static_cast<size_t>(first) * static_cast<size_t>(source.width) * 4;
      gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, source.width, source.rowsInUse() - first, GL_RGBA,
                       GL_UNSIGNED_BYTE, rows);
    }
    // Regions only ever join the open shelf or go below it, so the rows above it are final.
    fUploadedRows[index] = source.shelfY;
    fUploadedVersions[index] = source.version;
    ++fWork.textureUploads;
  }
}

void SpriteRenderer::drawBatches() {
  if (fBatches.empty()) return;
  // Asking after a program waits for all the driver was given before, so the shaders are settled
  // before any picture goes up.
  for (const Batch& batch : fBatches) program(batch.program);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fVertices.size() * sizeof(Vertex)), fVertices.data(),
                GL_STREAM_DRAW);
  ++fWork.bufferUploads;
  for (const Batch& batch : fBatches) {
    usePage(batch.page);
    const Program& used = program(batch.program);
    const TextureAtlas::Page& page = fAtlas.pages()[static_cast<size_t>(batch.page)];
    gl.UseProgram(used.name);
    gl.Uniform2f(used.atlasSize, static_cast<float>(page.width), static_cast<float>(page.height));
    if ((batch.program & TINTED) != 0) {
      auto channel = [](uint8_t value) { return static_cast<float>(value) / 255.0f; };
      gl.Uniform3f(used.tint, channel(batch.tint.red), channel(batch.tint.green), channel(batch.tint.blue));
    }
    gl.BindSampler(0, batch.nearest ? fNearestSampler : fLinearSampler);
    gl.DrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++fWork.drawCalls;
  }
  fVertices.clear();
  fBatches.clear();
}

void SpriteRenderer::markPaused() {
  drawBatches();
  // Blending multiplies what is there by the constant colour and takes nothing of the quad's own,
  // so any program and texture will do: the atlas's first page is always there, and never the
  // picture being drawn into.
  const auto right = static_cast<float>(fTargetWidth);
  const auto bottom = static_cast<float>(fTargetHeight);
  const std::array<Vertex, 6> quad{
      {{0, 0, 0, 0}, {right, 0, 0, 0}, {right, bottom, 0, 0}, {0, 0, 0, 0}, {right, bottom, 0, 0}, {0, bottom, 0, 0}}};
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(quad)), quad.data(), GL_STREAM_DRAW);
  usePage(0);
  gl.UseProgram(program(0).name);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_ZERO, GL_CONSTANT_COLOR);
  gl.BlendColor(PAUSED_BRIGHTNESS, PAUSED_BRIGHTNESS, PAUSED_BRIGHTNESS, 1.0f);
  gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quad.size()));
  gl.Disable(GL_BLEND);
  ++fWork.drawCalls;
  ++fWork.bufferUploads;
  ++fWork.fullWindowPasses;

  // The bars are cleared to white inside scissor boxes, in the middle of the picture; GL counts
  // rows from the bottom.
  const int left = (fTargetWidth - 2 * PAUSE_BAR_WIDTH - PAUSE_BAR_GAP) / 2;
  const int bottomRow = (fTargetHeight - PAUSE_BAR_HEIGHT) / 2;
  gl.Enable(GL_SCISSOR_TEST);
  gl.ClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  for (const int barLeft : {left, left + PAUSE_BAR_WIDTH + PAUSE_BAR_GAP}) {
    gl.Scissor(barLeft, bottomRow, PAUSE_BAR_WIDTH, PAUSE_BAR_HEIGHT);
    gl.Clear(GL_COLOR_BUFFER_BIT);
  }
  gl.Disable(GL_SCISSOR_TEST);
  gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void SpriteRenderer::finishFrame(int drawableWidth, int drawableHeight) {
  if (fDirect && (drawableWidth != fTargetWidth || drawableHeight != fTargetHeight)) {
    // The window changed size since this frame began: the frame goes through the offscreen
    // picture, as the next ones will. What was drawn into the window so far is copied there, and
    // the quads still waiting are drawn there whole, where a smaller window would cut them off.
    // The picture is made first, since making it binds it for reading as well as drawing.
    const GLuint offscreen = target();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, offscreen);
    gl.BlitFramebuffer(0, 0, fTargetWidth, fTargetHeight, 0, 0, fTargetWidth, fTargetHeight, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    ++fWork.fullWindowPasses;
    fDirect = false;
  }
  drawBatches();
  if (!fDirect) showScaled(drawableWidth, drawableHeight);
  // The driver starts on the frame now, while the caller goes on with the rest of its frame (the
  // page reads its sound files after drawing).
  gl.Flush();
  fLastFrame = fWork;
  fWork = FrameWork{};
}

void SpriteRenderer::showScaled(int drawableWidth, int drawableHeight) {
  const float scale = std::min(static_cast<float>(drawableWidth) / static_cast<float>(fTargetWidth),
                               static_cast<float>(drawableHeight) / static_cast<float>(fTargetHeight));
  const auto width = static_cast<GLint>(std::lround(static_cast<float>(fTargetWidth) * scale));
  const auto height = static_cast<GLint>(std::lround(static_cast<float>(fTargetHeight) * scale));
  const GLint x = (drawableWidth - width) / 2;
  const GLint y = (drawableHeight - height) / 2;

  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Only the bars beside the picture need their black; a picture that fills the window needs none.
  if (width != drawableWidth || height != drawableHeight) {
    gl.Viewport(0, 0, drawableWidth, drawableHeight);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    ++fWork.fullWindowPasses;
  }
  // The picture goes in as one textured quad, which software rasterizers spread over every core,
  // where they scale a blit pixel by pixel on one. Its rows are stored bottom up.
  const auto right = static_cast<float>(fTargetWidth);
  const auto bottom = static_cast<float>(fTargetHeight);
  const std::array<Vertex, 6> quad{{{0, 0, 0, bottom},
                                    {right, 0, right, bottom},
                                    {right, bottom, right, 0},
                                    {0, 0, 0, bottom},
                                    {right, bottom, right, 0},
                                    {0, bottom, 0, 0}}};
  gl.Viewport(x, y, width, height);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(quad)), quad.data(), GL_STREAM_DRAW);
  const Program& used = program(0);
  gl.UseProgram(used.name);
  gl.Uniform2f(used.atlasSize, right, bottom);
  gl.BindTexture(GL_TEXTURE_2D, fTargetTexture);
  // Shrunk, nearest sampling would drop whole rows and columns (a bullet, a parachute's line, a
  // letter's stroke); filtering blends every one of them into the picture instead.
  gl.BindSampler(0, scale < 1.0f ? fLinearSampler : fNearestSampler);
  gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quad.size()));
  ++fWork.drawCalls;
  ++fWork.bufferUploads;
  ++fWork.fullWindowPasses;
}

std::vector<uint8_t> SpriteRenderer::readTarget() {
  drawBatches();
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
