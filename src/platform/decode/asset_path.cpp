#include "platform/decode/asset_path.h"

#include <filesystem>
#include <system_error>

const std::string& programFolder() {
  static const std::string folder = [] {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
  }();
  return folder;
}

std::string assetPath(const std::string& relativePath) {
  if (!relativePath.empty() && relativePath.front() == '/') return relativePath;
  return programFolder() + "/" + relativePath;
}
