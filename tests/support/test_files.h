#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Absolute path of a file in the folder.
  std::string file(const std::string& name) const { return fPath + "/" + name; }
  // Writes the bytes to a file in the folder and returns its absolute path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::string fPath;
};

// A PNG of the given pixels: RGBA when withAlpha, else RGB (the alpha bytes are then ignored).
std::vector<uint8_t> pngBytes(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha);
// A PNG of one colour.
std::vector<uint8_t> solidPng(int width, int height, uint8_t red, uint8_t green, uint8_t blue, bool withAlpha);
// A PNG whose header claims width x height but that holds only a few bytes of pixel data.
std::vector<uint8_t> pngClaimingSize(uint32_t width, uint32_t height);
// The file's bytes.
std::vector<uint8_t> readBytes(const std::string& path);
