/*
 * Runs a recorded game inside FixedStepLoop through three callbacks that share the step count, the
 * frame count and the result. Init and draw move the clock by 16, 17 and 17 ms in turn, so three
 * frames last 50 ms. The step callback collects checkpoint lines and decides when to stop.
 */
#include "support/headless_recording.h"

#include "platform/headless/headless_audio.h"
#include "replay/check_lines.h"
#include "replay/recorded_game.h"

namespace {

// A window presenting at 60 frames per second sees frames of 16, 17 and 17 ms.
int32_t frameMilliseconds(uint64_t frame) { return frame % 3 == 0 ? 16 : 17; }

}  // namespace

HeadlessRecording recordHeadless(uint32_t seed, uint32_t every, const std::function<void(HeadlessPlatform&)>& beforeStep,
                                 const std::function<int(uint32_t steps)>& afterStep) {
  HeadlessPlatform headless;
  HeadlessAudio audio;
  // Any clock will do; this one differs from seed to seed like a real start-up time.
  headless.setClock(static_cast<int32_t>(seed * 7919u));
  RecordedGame recorded(headless, audio, seed);
  const FixedStepLoop::Game game = recorded.game();

  HeadlessRecording recording;
  uint32_t steps = 0;
  uint64_t frames = 0;
  FixedStepLoop loop({[&] {
                        game.init();
                        headless.advanceClock(frameMilliseconds(frames++));
                      },
                      [&] {
                        beforeStep(headless);
                        const int running = game.update();
                        ++steps;
                        // The count is already raised, so an interval of 100 writes after steps
                        // 100 and 200, and 0 writes none.
                        if (every > 0 && steps % every == 0) recording.lines += checkpointLine(steps);
                        // When the game stops itself, afterStep is not called for that step,
                        // though the step is counted.
                        recording.verdict = running == 0 ? 0 : afterStep(steps);
                        return running != 0 && recording.verdict == 0 ? 1 : 0;
                      },
                      [&] {
                        game.draw();
                        headless.clearDraws();
                        audio.clearCalls();
                        headless.advanceClock(frameMilliseconds(frames++));
                      }});
  loop.run();

  // Written after the loop, so the count includes the step that ended it.
  recording.lines += endLine(steps);
  recording.file = recorded.fileBytes();
  return recording;
}
