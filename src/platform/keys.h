#pragma once

// Virtual key codes the game reads; the platform maps its own key events onto these.
namespace Key {
constexpr int ESCAPE = 27;
constexpr int SPACE = 32;
constexpr int LEFT = 37;
constexpr int UP = 38;
constexpr int RIGHT = 39;
constexpr int F = 70;
constexpr int M = 77;
constexpr int Y = 89;
constexpr int Z = 90;
constexpr int COUNT = 256;
}  // namespace Key
