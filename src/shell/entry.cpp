#include "shell/entry.h"

#include "entities/constants.h"
#include "platform/platform.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_mode.h"
#include "shell/graphics_loader.h"

void openGameWindow() {
  // Pictures are decoded before the window exists, so a bad file stops the program at once.
  loadAllGraphics();
  platform().setWindowTitle("Quorvel");
  platform().openGraphics(TConstants::SCREEN_WIDTH, TConstants::SCREEN_HEIGHT, 0, 60);
}

int runQuorvel() {
  openGameWindow();
  platform().seedRandom(static_cast<uint32_t>(platform().millisecs()));

  FixedStepLoop loop({[] { TGameMode::init(); }, [] { return TGameMode::update(); }, [] { TGameMode::draw(); }});
  loop.start();
  while (loop.running()) loop.runFrame();
  return 0;
}
