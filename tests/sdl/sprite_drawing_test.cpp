// Pictures loaded in the background while the window opens end up exactly as pictures loaded at
// once, and a bad one is still reported, by name, before anything is drawn.
#include "platform/gl/sprite_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/load_error.h"

namespace {

const std::vector<std::string> PICTURES = {"graphics/background.png", "graphics/heli.png", "graphics/parachute.png",
                                           "graphics/ground.png"};

// Both drawings get the same calls in the same order, so an id stands for the same picture in each
// of them.
void loadPictures(SpriteDrawing& drawing) {
  for (const std::string& path : PICTURES) drawing.loadImage(path, IMAGE_DEFAULT);
  drawing.loadStrip("graphics/jumper.png", 10, 20, 1, 2, IMAGE_MASKED);
}

TEST(SpriteDrawingTest, PicturesLoadedInTheBackgroundMatchPicturesLoadedAtOnce) {
  SpriteDrawing direct;
  loadPictures(direct);
  SpriteDrawing background(SpriteDrawing::Loading::IN_BACKGROUND);
  loadPictures(background);
  // Sizes are answered while the pictures may still be decoding.
  for (int id = 0; id <= static_cast<int>(PICTURES.size()); ++id) {
    // The loop bound is inclusive: ids 0 to 3 are the entries of PICTURES and 4 is the strip
    // loaded after them.
    EXPECT_EQ(background.imageWidth(Image{id}), direct.imageWidth(Image{id})) << id;
    EXPECT_EQ(background.imageHeight(Image{id}), direct.imageHeight(Image{id})) << id;
  }
  background.finishLoading();
  // Stops here on a different page count, because the loop below indexes both lists with one page
  // number.
  ASSERT_EQ(background.atlas().pages().size(), direct.atlas().pages().size());
  for (size_t page = 0; page < direct.atlas().pages().size(); ++page) {
    // Compared with == inside EXPECT_TRUE, so that a mismatch prints the page number and not the
    // bytes of two whole pages.
    EXPECT_TRUE(background.atlas().pages()[page].rgba == direct.atlas().pages()[page].rgba) << "page " << page;
  }
}

TEST(SpriteDrawingTest, ABadPictureLoadedInTheBackgroundIsReportedByNameWhenLoadingFinishes) {
  SpriteDrawing drawing(SpriteDrawing::Loading::IN_BACKGROUND);
  drawing.loadImage("graphics/background.png", IMAGE_DEFAULT);
  const Image missing = drawing.loadImage("graphics/no_such_picture.png", IMAGE_DEFAULT);
  drawing.loadImage("graphics/ground.png", IMAGE_DEFAULT);
  // The second round checks that the error is thrown again and not used up by the first report.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      drawing.finishLoading();
      // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
      FAIL() << "the missing picture was not reported";
    } catch (const LoadError& error) {
      EXPECT_NE(std::string(error.what()).find("no_such_picture.png"), std::string::npos) << error.what();
    }
  }
  // Asking for the size of the bad picture throws as well, while its neighbours still answer.
  EXPECT_THROW(drawing.imageWidth(missing), LoadError);
  EXPECT_EQ(drawing.imageWidth(Image{0}), 800) << "the pictures before it are there";
}

}  // namespace
