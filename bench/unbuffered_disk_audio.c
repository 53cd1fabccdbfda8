/* Preloaded into a program whose sound goes to SDL's disk driver: the file that SDL_DISKAUDIOFILE
   names is opened unbuffered, so that each device buffer reaches the file as the driver hands it
   over, instead of whenever C's stream buffer fills. key_probe.c then sees each buffer at the
   moment a device would have been given it. The programs measured carry no measuring code. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static FILE* unbuffered(FILE* file, const char* path) {
  const char* audio = getenv("SDL_DISKAUDIOFILE");
  if (file != NULL && audio != NULL && strcmp(path, audio) == 0) setvbuf(file, NULL, _IONBF, 0);
  return file;
}

FILE* fopen(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*) = NULL;
  if (real == NULL) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
  return unbuffered(real(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*) = NULL;
  if (real == NULL) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
  return unbuffered(real(path, mode), path);
}
