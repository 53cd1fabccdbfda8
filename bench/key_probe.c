/* Times how soon a program answers a key, from outside it, under an X server with the XTest and
   DAMAGE extensions (Xvfb has both). It gives the window the focus, presses keys through XTest at
   random moments and waits without polling:
   - picture: on the X server's damage events for the window, until the pixels of a rectangle of
     it change. The first key (Space) must change the rectangle from how it looked at the start;
     the second (Escape) must bring that look back, and so on in turn. Print, one a line, the
     microseconds from each press to the first damage event that shows the change.
   - sound: on the writes of SDL's disk audio driver to its file (through inotify), until a sample
     of the press's sound arrives. Each press of the key (Z) must make a sound; it comes after a
     rest in which the program was silent.
     Prints, one a line, the microseconds from each press to the moment that sample plays: the
     time of the write that holds it, plus its place in that write at 44100 frames a second.
   A press that shows nothing within 5 s prints "timeout" and ends the round, as the program's
   state is then unknown (an Escape on the title screen would end the game). Keys are released
   before it ends in any case, so that the next program does not start with one held down. It is
   not part of the game.
   Usage: key_probe picture WINDOW PRESSES X Y WIDTH HEIGHT
          key_probe sound WINDOW PRESSES AUDIO_FILE */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#define TIMEOUT_US 5000000
#define AUDIO_RATE 44100
#define AUDIO_FRAME_BYTES 4
/* Louder than any trace of silence: the mix is 16-bit, and silence is exactly zero. */
#define AUDIO_THRESHOLD 200

static int64_t nowUs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

/* A wait of 300 to 700 ms, so that presses fall at every point of the programs' frames. */
static void restBetweenPresses(void) {
  const long us = 300000 + random() % 400000;
  usleep((useconds_t)us);
}

static void press(Display* display, KeySym key, Bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, CurrentTime);
  XFlush(display);
}

static const KeySym PRESSED_KEYS[] = {XK_space, XK_Escape, XK_z};

/* The window went away under the probe (the program ended): the keys are let go, on a connection
   of its own, and the round ends. */
static int windowGone(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  Display* own = XOpenDisplay(NULL);
  if (own != NULL) {
    for (size_t key = 0; key < sizeof PRESSED_KEYS / sizeof PRESSED_KEYS[0]; ++key) press(own, PRESSED_KEYS[key], False);
    XCloseDisplay(own);
  }
  fprintf(stderr, "key_probe: the window went away\n");
  exit(1);
}

/* Prints the time from the press to its answer; false when there was none. */
static int report(int64_t pressed, int64_t answered) {
  if (answered < 0) {
    puts("timeout");
  } else {
    printf("%lld\n", (long long)(answered - pressed));
  }
  fflush(stdout);
  return answered >= 0;
}

/* Waits for the display's connection to have something to read, until the deadline (us). */
static int waitReadable(int fd, int64_t deadline) {
  const int64_t left = deadline - nowUs();
  if (left <= 0) return 0;
  struct pollfd ready = {fd, POLLIN, 0};
  return poll(&ready, 1, (int)(left / 1000) + 1) > 0;
}

static unsigned char* grab(Display* display, Window window, int x, int y, int width, int height, size_t* size) {
  XImage* image = XGetImage(display, window, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (image == NULL) return NULL;
  *size = (size_t)image->bytes_per_line * (size_t)height;
  unsigned char* pixels = malloc(*size);
  memcpy(pixels, image->data, *size);
  XDestroyImage(image);
  return pixels;
}

static int pictureLatencies(Display* display, Window window, int presses, int x, int y, int width, int height) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
    fprintf(stderr, "key_probe: the X server has no DAMAGE extension\n");
    return 1;
  }
  const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  size_t size = 0;
  unsigned char* start = grab(display, window, x, y, width, height, &size);
  if (start == NULL) return 1;
  for (int i = 0; i < presses; ++i) {
    restBetweenPresses();
    const int leaving = i % 2 == 0;
    const KeySym key = leaving ? XK_space : XK_Escape;
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    while (XPending(display) > 0) {
      XEvent stale;
      XNextEvent(display, &stale);
    }
    const int64_t pressed = nowUs();
    press(display, key, True);
    int64_t answered = -1;
    while (answered < 0 && waitReadable(ConnectionNumber(display), pressed + TIMEOUT_US)) {
      while (answered < 0 && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XDamageNotify) continue;
        const int64_t seen = nowUs();
        XDamageSubtract(display, damage, None, None);
        size_t grabbed = 0;
        unsigned char* pixels = grab(display, window, x, y, width, height, &grabbed);
        if (pixels == NULL) continue;
        const int same = grabbed == size && memcmp(pixels, start, size) == 0;
        free(pixels);
        if (same != leaving) answered = seen;
      }
    }
    press(display, key, False);
    if (!report(pressed, answered)) break;
  }
  free(start);
  return 0;
}

/* Reads what was written since the last read: true when all of it is silence. */
static int quietSinceLastRead(FILE* audio) {
  int16_t samples[4096];
  size_t read = 0;
  int quiet = 1;
  while ((read = fread(samples, sizeof samples[0], 4096, audio)) > 0) {
    for (size_t sample = 0; sample < read; ++sample) quiet = quiet && abs(samples[sample]) <= AUDIO_THRESHOLD;
  }
  clearerr(audio);
  return quiet;
}

static int soundLatencies(Display* display, int presses, const char* audioFile) {
  const int watcher = inotify_init1(IN_CLOEXEC);
  FILE* audio = fopen(audioFile, "rb");
  if (watcher < 0 || audio == NULL || inotify_add_watch(watcher, audioFile, IN_MODIFY) < 0) {
    fprintf(stderr, "key_probe: cannot watch %s\n", audioFile);
    return 1;
  }
  fseek(audio, 0, SEEK_END);
  for (int i = 0; i < presses; ++i) {
    /* Each press comes after a rest that was silent, so the sound it finds is its own. */
    do restBetweenPresses();
    while (!quietSinceLastRead(audio));
    const int64_t pressed = nowUs();
    press(display, XK_z, True);
    int64_t answered = -1;
    while (answered < 0 && waitReadable(watcher, pressed + TIMEOUT_US)) {
      char events[4096];
      if (read(watcher, events, sizeof events) <= 0) break;
      const int64_t written = nowUs();
      int16_t samples[4096];
      size_t read = 0;
      size_t frame = 0;
      while (answered < 0 && (read = fread(samples, sizeof samples[0], 4096, audio)) > 0) {
        for (size_t sample = 0; sample < read; ++sample) {
          if (abs(samples[sample]) > AUDIO_THRESHOLD) {
            answered = written + (int64_t)((frame + sample / 2) * 1000000 / AUDIO_RATE);
            break;
          }
        }
        frame += read / 2;
      }
      clearerr(audio);
    }
    press(display, XK_z, False);
    if (!report(pressed, answered)) break;
  }
  fclose(audio);
  close(watcher);
  return 0;
}

int main(int argc, char** argv) {
  const int picture = argc == 8 && strcmp(argv[1], "picture") == 0;
  const int sound = argc == 5 && strcmp(argv[1], "sound") == 0;
  if (!picture && !sound) {
    fprintf(stderr,
            "usage: key_probe picture WINDOW PRESSES X Y WIDTH HEIGHT\n"
            "       key_probe sound WINDOW PRESSES AUDIO_FILE\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "key_probe: cannot open the display\n");
    return 1;
  }
  int unused = 0;
  if (!XTestQueryExtension(display, &unused, &unused, &unused, &unused)) {
    fprintf(stderr, "key_probe: the X server has no XTEST extension\n");
    return 1;
  }
  const Window window = (Window)strtoul(argv[2], NULL, 0);
  const int presses = atoi(argv[3]);
  srandom((unsigned)nowUs());
  XSetErrorHandler(windowGone);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  if (picture) {
    return pictureLatencies(display, window, presses, atoi(argv[4]), atoi(argv[5]), atoi(argv[6]), atoi(argv[7]));
  }
  return soundLatencies(display, presses, argv[4]);
}
