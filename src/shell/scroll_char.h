#pragma once

#include <memory>
#include <string>

#include "entities/entity.h"

// One character of the title screen's credits line: it drifts left at a constant speed and goes
// inactive once it has left the screen on the left.
class TScrollChar : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_SCROLL_CHAR;
  static constexpr float SPEED = 0.3f;

  std::string fText;
  void hashFields(StateHasher& hasher) const override;

  TScrollChar() : TEntity(KIND) {}

  // Every credits character draws with this font.
  static int setFont(Font font);
  static std::shared_ptr<TScrollChar> Create(float x, float y, const std::string& text);

  void update() override;
  void think() override;
  void draw() override;
  void move() override;

 private:
  static Font charFont;
};
