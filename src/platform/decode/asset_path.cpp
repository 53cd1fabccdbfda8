/*
 * Resolves relative paths beside the running program and reads files whole; readWholeFile expects
 * a path that is already resolved.
 */
#include "platform/decode/asset_path.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/load_error.h"

const std::string& programFolder() {
  // Looked up on the first call and then kept; if the link cannot be read, paths become relative
  // to the working directory.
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

std::vector<uint8_t> readWholeFile(const std::string& path) {
  std::error_code error;
  // On Linux a folder can be opened as a stream and fails only when read, so it is refused first.
  if (std::filesystem::is_directory(path, error)) throw LoadError(path + ": is a folder, not a file");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw LoadError(path + ": cannot open file");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw LoadError(path + ": cannot read file");
  return bytes;
}
