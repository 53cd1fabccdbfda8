/* Preloaded into a program under measurement: appends the time of each presented frame (after
   each SDL_GL_SwapWindow, in nanoseconds of CLOCK_REALTIME, which the shell's `date +%s%N`
   shares) to the file PROBE_LOG, and ends the program after PROBE_STOP_AFTER swaps when that
   is set. The programs measured carry no measuring code of their own. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*) = NULL;
  static FILE* log = NULL;
  static long swaps = 0;
  if (real == NULL) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (log == NULL) log = fopen(getenv("PROBE_LOG"), "a");
  real(window);
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  fprintf(log, "%ld%09ld\n", (long)now.tv_sec, now.tv_nsec);
  fflush(log);
  const char* stop = getenv("PROBE_STOP_AFTER");
  if (stop != NULL && ++swaps >= atol(stop)) _exit(0);
}
