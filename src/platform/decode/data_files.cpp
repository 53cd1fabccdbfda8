/*
 * Locates the game's data folder and reads files from it into memory. Each platform has its own
 * way to find the program's folder, from which findDataFolder tries two candidates. assetPath
 * builds on the result, which dataFolder keeps, while readWholeFile takes its path as given and
 * must be handed a resolved one.
 */
#include "platform/decode/data_files.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/load_error.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// Under node the program is the script that node runs; a page has its files at the root of
// the memory file system that it unpacks them into.
EM_JS(void, webProgramFolder, (char* folder, int size), {
  const path = ENVIRONMENT_IS_NODE ? require("path").dirname(require("fs").realpathSync(process.argv[1])) : "";
  stringToUTF8(path, folder, size);
});

std::filesystem::path programFolder() {
  std::string path(4096, '\0');
  webProgramFolder(path.data(), static_cast<int>(path.size()));
  // Cuts the buffer at the zero that stringToUTF8 writes after the text; otherwise the path would
  // carry thousands of zero characters.
  path.resize(path.find('\0'));
  return path;
}
#elif defined(_WIN32)
std::filesystem::path programFolder() {
  std::wstring program(32768, L'\0');  // the longest path Windows has
  const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  // A returned length equal to the buffer size means that the path was cut off, so it is not used.
  if (length == 0 || length == program.size()) return ".";
  program.resize(length);
  return std::filesystem::path(program).parent_path();
}
#else
std::filesystem::path programFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : program.parent_path();
}
#endif

// All three folders must be there. With the error code, a folder that cannot be examined counts as
// absent instead of throwing.
bool holdsData(const std::filesystem::path& folder) {
  std::error_code error;
  for (const char* name : {"graphics", "sound", "music"}) {
    if (!std::filesystem::is_directory(folder / name, error)) return false;
  }
  return true;
}

std::string findDataFolder() {
  const std::filesystem::path beside = programFolder();
  // Folds the ".." by text alone: /opt/bin with ../share/quorvel becomes /opt/share/quorvel.
  const std::filesystem::path installed = (beside / QUORVEL_DATA_FROM_PROGRAM).lexically_normal();
  // Data beside the program wins over installed data.
  for (const std::filesystem::path& folder : {beside, installed}) {
    if (holdsData(folder)) return folder.string();
  }
  throw LoadError("the game's data (graphics, sound, music) is neither in " + beside.string() + " nor in " +
                  installed.string());
}

}  // namespace

const std::string& dataFolder() {
  // If the search throws, nothing is kept and the next call searches again.
  static const std::string folder = findDataFolder();
  return folder;
}

std::string assetPath(const std::string& relativePath) {
  if (!relativePath.empty() && relativePath.front() == '/') return relativePath;
  return dataFolder() + "/" + relativePath;
}

std::vector<uint8_t> readWholeFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw LoadError(path + ": is a folder, not a file");
  // C's streams rather than iostreams, whose locales would be most of the page's C++ library.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (file == nullptr) throw LoadError(path + ": cannot open file");
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> chunk(size_t{1} << 16);
  // Only the bytes just read are appended: a file of 70000 bytes arrives as 65536 and then 4464.
  // Zero ends the loop both at the end of the file and on an error, which ferror tells apart
  // below.
  while (const size_t read = std::fread(chunk.data(), 1, chunk.size(), file.get())) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(read));
  }
  if (std::ferror(file.get()) != 0) throw LoadError(path + ": cannot read file");
  return bytes;
}
