#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

// Every drawing operation leaves the state as it found it: colour white, rotation 0, scale 1.
inline void expectRestingDrawState(const HeadlessPlatform& platform) {
  EXPECT_EQ(platform.colorRed(), 255);
  EXPECT_EQ(platform.colorGreen(), 255);
  EXPECT_EQ(platform.colorBlue(), 255);
  EXPECT_EQ(platform.rotation(), 0.0f);
  EXPECT_EQ(platform.scaleX(), 1.0f);
  EXPECT_EQ(platform.scaleY(), 1.0f);
}
