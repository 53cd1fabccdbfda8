/* The least an SDL2 + OpenGL program does to show the game's window: open 800 x 600 with an
   OpenGL 3.3 core context, clear it, present once, then wait for the close request. Start-up
   time is compared against this (see bare_window.sh); it is not part of the game. */
#include <SDL.h>
#include <SDL_opengl.h>

typedef void(APIENTRY* PFNGLCLEARCOLORPROC)(GLfloat, GLfloat, GLfloat, GLfloat);
typedef void(APIENTRY* PFNGLCLEARPROC)(GLbitfield);

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("Quorvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                        SDL_WINDOW_OPENGL);
  if (window == NULL) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == NULL) return 1;
  PFNGLCLEARCOLORPROC clearColor = (PFNGLCLEARCOLORPROC)SDL_GL_GetProcAddress("glClearColor");
  PFNGLCLEARPROC clear = (PFNGLCLEARPROC)SDL_GL_GetProcAddress("glClear");
  clearColor(0.2f, 0.3f, 0.5f, 1.0f);
  clear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
