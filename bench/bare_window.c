/* The least an SDL2 + OpenGL program does to draw the title screen's work: an 800 x 600 window
   with an OpenGL 3.3 core context that draws, 60 times a second, a textured 800 x 600 sky and the
   800 x 36 ground strip (nearest sampling, opaque) and 70 alpha-tested 8 x 16 textured glyphs,
   from one vertex buffer filled once, and shows the window with the first of them. The pace is
   kept by sleeping to each frame's deadline: first, so that each frame reads its keys, draws and
   shows them at once; or, given --read-early, between drawing and showing, so that the keys read
   wait out the sleep before they are seen. Space hides the glyphs, as a game leaves its title
   screen, and Escape brings them back.
   bare_window.sh and key_latency.sh run it beside the game; it is not part of the game.
   Usage: bare_window [--read-early] [X Y]   X Y: the window's place, centred when not given */
#include <SDL.h>
#include <SDL_opengl.h>
#include <stdlib.h>
#include <string.h>

#define WIDTH 800
#define HEIGHT 600
#define GROUND_HEIGHT 36
#define GLYPHS 70
#define GLYPH_WIDTH 8
#define GLYPH_HEIGHT 16
#define GLYPH_SHAPES 16
#define QUADS (2 + GLYPHS)

/* The entry points beyond OpenGL 1.1, looked up at run time as a program on any driver must. */
#define GL_FUNCTIONS(X)                                                                      \
  X(GLuint, CreateShader, (GLenum))                                                          \
  X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))               \
  X(void, CompileShader, (GLuint))                                                           \
  X(GLuint, CreateProgram, (void))                                                           \
  X(void, AttachShader, (GLuint, GLuint))                                                    \
  X(void, LinkProgram, (GLuint))                                                             \
  X(void, UseProgram, (GLuint))                                                              \
  X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                      \
  X(void, Uniform1i, (GLint, GLint))                                                         \
  X(void, GenVertexArrays, (GLsizei, GLuint*))                                               \
  X(void, BindVertexArray, (GLuint))                                                         \
  X(void, GenBuffers, (GLsizei, GLuint*))                                                    \
  X(void, BindBuffer, (GLenum, GLuint))                                                      \
  X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                             \
  X(void, EnableVertexAttribArray, (GLuint))                                                 \
  X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))     \
  X(void, GenTextures, (GLsizei, GLuint*))                                                   \
  X(void, BindTexture, (GLenum, GLuint))                                                     \
  X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
  X(void, TexParameteri, (GLenum, GLenum, GLint))                                            \
  X(void, DrawArrays, (GLenum, GLint, GLsizei))                                              \
  X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))

#define DECLARE(result, name, arguments) result(APIENTRY* name) arguments;
static struct {
  GL_FUNCTIONS(DECLARE)
} gl;

static int loadFunctions(void) {
#define LOAD(result, name, arguments)                                    \
  gl.name = (result(APIENTRY*) arguments)SDL_GL_GetProcAddress("gl" #name); \
  if (gl.name == NULL) return 0;
  GL_FUNCTIONS(LOAD)
  return 1;
}

static const char* VERTEX_SHADER =
    "#version 330 core\n"
    "layout(location = 0) in vec2 aPosition;\n"
    "layout(location = 1) in vec2 aTexel;\n"
    "out vec2 vTexel;\n"
    "void main() {\n"
    "  vTexel = aTexel;\n"
    "  gl_Position = vec4(aPosition.x / 400.0 - 1.0, 1.0 - aPosition.y / 300.0, 0.0, 1.0);\n"
    "}\n";
static const char* OPAQUE_SHADER =
    "#version 330 core\n"
    "in vec2 vTexel;\n"
    "uniform sampler2D uPicture;\n"
    "out vec4 colour;\n"
    "void main() { colour = texture(uPicture, vTexel); }\n";
static const char* ALPHA_TESTED_SHADER =
    "#version 330 core\n"
    "in vec2 vTexel;\n"
    "uniform sampler2D uPicture;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "  colour = texture(uPicture, vTexel);\n"
    "  if (colour.a < 0.5) discard;\n"
    "}\n";

static GLuint program(const char* fragmentSource) {
  GLuint vertex = gl.CreateShader(GL_VERTEX_SHADER);
  gl.ShaderSource(vertex, 1, &VERTEX_SHADER, NULL);
  gl.CompileShader(vertex);
  GLuint fragment = gl.CreateShader(GL_FRAGMENT_SHADER);
  gl.ShaderSource(fragment, 1, &fragmentSource, NULL);
  gl.CompileShader(fragment);
  GLuint linked = gl.CreateProgram();
  gl.AttachShader(linked, vertex);
  gl.AttachShader(linked, fragment);
  gl.LinkProgram(linked);
  gl.UseProgram(linked);
  gl.Uniform1i(gl.GetUniformLocation(linked, "uPicture"), 0);
  return linked;
}

static GLuint texture(int width, int height, const unsigned char* rgba) {
  GLuint name;
  gl.GenTextures(1, &name);
  gl.BindTexture(GL_TEXTURE_2D, name);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

/* Pictures with some texture to them, so that sampling is real work. */
static GLuint skyTexture(void) {
  unsigned char* rgba = malloc((size_t)WIDTH * HEIGHT * 4);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      unsigned char* pixel = rgba + ((size_t)y * WIDTH + x) * 4;
      pixel[0] = (unsigned char)(20 + y / 8 + ((x * 7 + y * 13) % 5));
      pixel[1] = (unsigned char)(30 + y / 5);
      pixel[2] = (unsigned char)(90 + y / 4);
      pixel[3] = 255;
    }
  }
  GLuint name = texture(WIDTH, HEIGHT, rgba);
  free(rgba);
  return name;
}

static GLuint groundTexture(void) {
  unsigned char rgba[WIDTH * GROUND_HEIGHT * 4];
  for (int y = 0; y < GROUND_HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      unsigned char* pixel = rgba + (y * WIDTH + x) * 4;
      pixel[0] = (unsigned char)(60 + (x * 31 + y * 17) % 40);
      pixel[1] = (unsigned char)(45 + (x * 11 + y * 29) % 30);
      pixel[2] = 30;
      pixel[3] = 255;
    }
  }
  return texture(WIDTH, GROUND_HEIGHT, rgba);
}

/* Sixteen glyph shapes side by side, each about half covered. */
static GLuint glyphTexture(void) {
  unsigned char rgba[GLYPH_SHAPES * GLYPH_WIDTH * GLYPH_HEIGHT * 4];
  for (int y = 0; y < GLYPH_HEIGHT; ++y) {
    for (int x = 0; x < GLYPH_SHAPES * GLYPH_WIDTH; ++x) {
      unsigned char* pixel = rgba + (y * GLYPH_SHAPES * GLYPH_WIDTH + x) * 4;
      const int shape = x / GLYPH_WIDTH;
      const int covered = ((x % GLYPH_WIDTH) + y + shape) % 3 != 0 && y > 2 && y < 13;
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = covered ? 255 : 0;
    }
  }
  return texture(GLYPH_SHAPES * GLYPH_WIDTH, GLYPH_HEIGHT, rgba);
}

/* Two triangles; texels in [0, 1]. */
static float* quad(float* out, float x, float y, float width, float height, float u0, float u1) {
  const float corners[6][4] = {{x, y, u0, 0},          {x + width, y, u1, 0},          {x + width, y + height, u1, 1},
                               {x, y, u0, 0},          {x + width, y + height, u1, 1}, {x, y + height, u0, 1}};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 4; ++j) *out++ = corners[i][j];
  }
  return out;
}

/* Sleeps to the deadline, and sets the one after it: a frame that ran late starts the rhythm
   again from now rather than rushing. */
static void sleepToDeadline(Uint64* deadline, Uint64 period, Uint64 frequency) {
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now < *deadline) SDL_Delay((Uint32)((*deadline - now) * 1000 / frequency));
  *deadline = now > *deadline + period ? now + period : *deadline + period;
}

int main(int argc, char** argv) {
  const int readEarly = argc > 1 && strcmp(argv[1], "--read-early") == 0;
  argc -= readEarly;
  argv += readEarly;
  const int x = argc == 3 ? atoi(argv[1]) : (int)SDL_WINDOWPOS_CENTERED;
  const int y = argc == 3 ? atoi(argv[2]) : (int)SDL_WINDOWPOS_CENTERED;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  /* Shown with its first frame, as the game shows its own, so that neither is timed by a window
     still unpainted. */
  SDL_Window* window =
      SDL_CreateWindow("Quorvel bare window", x, y, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == NULL) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == NULL || !loadFunctions()) return 1;
  SDL_GL_SetSwapInterval(0);

  const GLuint opaque = program(OPAQUE_SHADER);
  const GLuint alphaTested = program(ALPHA_TESTED_SHADER);
  const GLuint sky = skyTexture();
  const GLuint ground = groundTexture();
  const GLuint glyphs = glyphTexture();

  static float vertices[QUADS * 6 * 4];
  float* end = quad(vertices, 0, 0, WIDTH, HEIGHT, 0, 1);
  end = quad(end, 0, HEIGHT - GROUND_HEIGHT, WIDTH, GROUND_HEIGHT, 0, 1);
  for (int i = 0; i < GLYPHS; ++i) {
    /* The title's lines of text: 70 glyphs in rows of 35. */
    const float u0 = (float)(i % GLYPH_SHAPES) / GLYPH_SHAPES;
    end = quad(end, 260.0f + (float)(i % 35) * GLYPH_WIDTH, 290.0f + (float)(i / 35) * 20.0f, GLYPH_WIDTH,
               GLYPH_HEIGHT, u0, u0 + 1.0f / GLYPH_SHAPES);
  }
  GLuint vertexArray;
  GLuint buffer;
  gl.GenVertexArrays(1, &vertexArray);
  gl.BindVertexArray(vertexArray);
  gl.GenBuffers(1, &buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)sizeof(vertices), vertices, GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), (const void*)0);
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), (const void*)(2 * sizeof(float)));
  gl.Viewport(0, 0, WIDTH, HEIGHT);

  int shown = 0;
  int glyphsShown = 1;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 period = frequency / 60;
  Uint64 deadline = SDL_GetPerformanceCounter() + period;
  for (;;) {
    if (!readEarly && shown) sleepToDeadline(&deadline, period, frequency);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) goto done;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_SPACE) glyphsShown = 0;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) glyphsShown = 1;
    }
    gl.UseProgram(opaque);
    gl.BindTexture(GL_TEXTURE_2D, sky);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    gl.BindTexture(GL_TEXTURE_2D, ground);
    gl.DrawArrays(GL_TRIANGLES, 6, 6);
    if (glyphsShown) {
      gl.UseProgram(alphaTested);
      gl.BindTexture(GL_TEXTURE_2D, glyphs);
      gl.DrawArrays(GL_TRIANGLES, 12, GLYPHS * 6);
    }
    if (readEarly && shown) sleepToDeadline(&deadline, period, frequency);
    if (!shown) {
      SDL_ShowWindow(window);
      shown = 1;
    }
    SDL_GL_SwapWindow(window);
  }
done:
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
