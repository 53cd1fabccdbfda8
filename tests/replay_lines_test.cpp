/*
 * Compares a fixed set of expected hash lines with several produced ones and checks the whole
 * report that firstDifference returns, which is empty when the two agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "replay/check_lines.h"

namespace {

TEST(ReplayCheckLinesTest, TheFirstDifferenceNamesItsStepAndTheLastStepThatAgreed) {
  const std::string good = "step 1000 hash aa\nstep 2000 hash bb\nend step 2500 state 2 hash cc\n";
  struct Case {
    const char* what;
    std::string produced;
    std::string difference;
  };
  // The step named is that of the produced line when there is one: a game that ended at 1500 is
  // reported there, although step 2000 was expected. With no produced line, the expected line
  // gives the step.
  const Case cases[] = {
      {"the same", good, ""},
      {"a later hash",
       "step 1000 hash aa\nstep 2000 hash xx\nend step 2500 state 2 hash cc\n",
       "at step 2000 (agreed up to step 1000)\n  expected: step 2000 hash bb\n  got:      step 2000 hash xx\n"},
      {"the first hash", "step 1000 hash zz\n",
       "at step 1000 (agreed up to the start)\n  expected: step 1000 hash aa\n  got:      step 1000 hash zz\n"},
      {"stopped early", "step 1000 hash aa\nend step 1500 state 0 hash dd\n",
       "at step 1500 (agreed up to step 1000)\n  expected: step 2000 hash bb\n  got:      end step 1500 state 0 hash dd\n"},
      {"nothing", "", "at step 1000 (agreed up to the start)\n  expected: step 1000 hash aa\n  got:      (nothing)\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(firstDifference(good, c.produced), c.difference) << c.what;
}

}  // namespace
