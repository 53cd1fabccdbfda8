#pragma once

// Screen and ground measures shared by everything that places things on the screen.
class TConstants {
 public:
  TConstants() = delete;
  static constexpr int SCREEN_WIDTH = 800;
  static constexpr int SCREEN_HEIGHT = 600;
  static constexpr int GROUND_HEIGHT = 36;
  static constexpr int GROUND_Y = SCREEN_HEIGHT - GROUND_HEIGHT;
};
