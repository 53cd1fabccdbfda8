/* Waits for a window of the given name to be mapped on the display and prints when, in
   microseconds of the real-time clock, then exits. It sleeps on the X server's MapNotify events
   instead of asking again and again, so that watching takes no processor time from the program
   being timed. It prints "ready" once it listens. bare_window.sh starts one before each program.
   Usage: map_watch NAME */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: map_watch NAME\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "map_watch: cannot open the display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  puts("ready");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify) continue;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char* name = NULL;
    if (XFetchName(display, event.xmap.window, &name) == 0 || name == NULL) continue;
    const int named = strcmp(name, argv[1]) == 0;
    XFree(name);
    if (named) {
      printf("%lld\n", (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000);
      return 0;
    }
  }
}
