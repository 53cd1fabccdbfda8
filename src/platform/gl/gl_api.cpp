#include "platform/gl/gl_api.h"

std::string GlApi::load(ProcLoader loader) {
  std::string missing;
#define QUORVEL_GL_FETCH(member, function)                        \
  member = reinterpret_cast<decltype(member)>(loader(#function)); \
  if (member == nullptr && missing.empty()) missing = #function;
  QUORVEL_GL_FUNCTIONS(QUORVEL_GL_FETCH)
#undef QUORVEL_GL_FETCH
  return missing;
}
