#include "platform/sdl/startup_error.h"

#include <SDL.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

bool hasStandardError() {
#ifdef _WIN32
  // A console or a redirection gives the program a standard error; a double-click gives it none.
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  return error != nullptr && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN;
#else
  return true;
#endif
}

}  // namespace

void reportStartupError(const std::string& line) {
  if (hasStandardError()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  } else {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quorvel", line.c_str(), nullptr);
  }
}
