/*
 * Pins down which entities of the world list are updated, drawn, removed or visited, and in what
 * order. makeProbe puts active probes in the shared list, and the tests run the passes by hand,
 * then read update counts, the list or the recorded draws. A probe can carry a step supplied by
 * the test, which allows the list or a flag to change in the middle of updateAll(). Clearing the
 * active flag and leaving the list are separate events, and several tests look at the time between
 * them.
 */
#include <functional>

#include "entities/entity.h"
#include "support/headless_fixture.h"
#include "support/world_passes.h"

namespace {

// A plain entity whose step is given by the test.
class TProbe : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_PARTICLE;
  TProbe() : TEntity(KIND) {}
  void update() override {
    ++fUpdates;
    // The step is optional, and calling an empty std::function would throw.
    if (fOnUpdate) fOnUpdate(*this);
  }
  void think() override {}
  int fUpdates = 0;
  std::function<void(TProbe&)> fOnUpdate;
};

class TOtherProbe : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_BULLET;
  TOtherProbe() : TEntity(KIND) {}
  void update() override {}
  void think() override {}
};

std::shared_ptr<TProbe> makeProbe(float x = 0, float y = 0, int w = 0, int h = 0) {
  auto probe = TEntity::construct<TProbe>();
  // init() makes the probe active. It runs before the fields are set, so it cannot overwrite them.
  probe->init();
  probe->fX = x;
  probe->fY = y;
  probe->fW = w;
  probe->fH = h;
  return probe;
}

class WorldListTest : public HeadlessTest {};

TEST_F(WorldListTest, BoxTestIsInclusiveOnEveryEdgeAndCorner) {
  struct Case {
    float x, y;
    int w, h;
    int expected;
  };
  // Against a 10 x 10 box at (0, 0).
  const Case cases[] = {
      {10, 0, 5, 5, 1},    // touches the right edge
      {-5, 0, 5, 5, 1},    // touches the left edge
      {0, 10, 5, 5, 1},    // touches the bottom edge
      {10, 10, 5, 5, 1},   // touches the bottom-right corner
      {10.01f, 0, 5, 5, 0},
      {0, -5.01f, 5, 5, 0},
      {5, 10, 0, 0, 1},    // a point on the border
      {5, 5, 0, 0, 1},     // a point inside
  };
  // The near misses also show that the test works on untruncated floats: 10.01 cut to 10 would
  // touch the right edge, and -5.01 cut to -5 would put the lower edge at 0 and touch the top.
  auto box = makeProbe(0, 0, 10, 10);
  for (const Case& c : cases) {
    auto other = makeProbe(c.x, c.y, c.w, c.h);
    EXPECT_EQ(box->collidesWith(*other), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(other->collidesWith(*box), c.expected) << "symmetric at " << c.x << "," << c.y;
  }
}

TEST_F(WorldListTest, CoordinatesTruncateTowardZero) {
  // The negative value tells truncation from rounding down, which would give -1.
  auto probe = makeProbe(-0.7f, 12.9f);
  EXPECT_EQ(probe->getX(), 0);
  EXPECT_EQ(probe->getY(), 12);
}

TEST_F(WorldListTest, EntityCreatedDuringUpdateIsUpdatedInTheSamePass) {
  std::shared_ptr<TProbe> child;
  auto parent = makeProbe();
  parent->fOnUpdate = [&](TProbe&) {
    // The guard lets the parent create one child only. The child joins the end of the list while
    // updateAll() is walking it, so the walk has to cope with growth.
    if (!child) child = makeProbe();
  };
  TEntity::updateAll();
  ASSERT_TRUE(child);
  EXPECT_EQ(child->fUpdates, 1);
  EXPECT_EQ(TEntity::list().back(), child);
}

TEST_F(WorldListTest, EntityDeactivatedEarlierInThePassIsSkippedThenRemoved) {
  auto first = makeProbe();
  auto second = makeProbe();
  // The first probe was created earlier, so its step runs before the turn of the second.
  first->fOnUpdate = [&](TProbe&) { second->fActive = 0; };
  TEntity::updateAll();
  EXPECT_EQ(second->fUpdates, 0);
  TEntity::removeInactive();
  ASSERT_EQ(TEntity::list().size(), 1u);
  EXPECT_EQ(TEntity::list().front(), first);
}

TEST_F(WorldListTest, ConstructedWithoutInitStaysInactiveAndIsRemoved) {
  auto never = TEntity::construct<TProbe>();
  // The live probe proves that the pass ran, so the 0 of the other means it was skipped.
  auto live = makeProbe();
  worldPasses(1);
  EXPECT_EQ(never->fUpdates, 0);
  EXPECT_EQ(live->fUpdates, 1);
  ASSERT_EQ(TEntity::list().size(), 1u);
}

TEST_F(WorldListTest, RemovalKeepsCreationOrderAndDrawIgnoresTheActiveFlag) {
  auto a = makeProbe(1);
  auto b = makeProbe(2);
  auto c = makeProbe(3);
  auto d = makeProbe(4);
  // b loses its flag before the removal and c after it, so b is gone and c is still listed when
  // drawing starts. The x values identify the probes in the draws.
  b->fActive = 0;
  TEntity::removeInactive();
  c->fActive = 0;
  TEntity::drawAll();
  ASSERT_EQ(fPlatform.draws().size(), 3u);
  EXPECT_EQ(fPlatform.draws()[0].x, 1);
  EXPECT_EQ(fPlatform.draws()[1].x, 3);  // inactive but still listed, so still drawn
  EXPECT_EQ(fPlatform.draws()[2].x, 4);
}

TEST_F(WorldListTest, RemoveAllEmptiesTheListAndIsHarmlessWhenEmpty) {
  makeProbe();
  TEntity::removeAll();
  TEntity::removeAll();
  TEntity::drawAll();
  EXPECT_TRUE(TEntity::list().empty());
  EXPECT_TRUE(fPlatform.draws().empty());
}

TEST_F(WorldListTest, ClassPassesFindOnlyTheirClass) {
  makeProbe();
  // This probe never had init() called and is inactive, yet it is counted below, so forEach does
  // not look at the active flag.
  auto other = TEntity::construct<TOtherProbe>();
  makeProbe();
  int probes = 0;
  int others = 0;
  TEntity::forEach<TProbe>([&](TProbe&) { ++probes; });
  TEntity::forEach<TOtherProbe>([&](TOtherProbe&) { ++others; });
  EXPECT_EQ(probes, 2);
  EXPECT_EQ(others, 1);
  EXPECT_EQ(TEntity::as<TProbe>(other.get()), nullptr);
}

}  // namespace
