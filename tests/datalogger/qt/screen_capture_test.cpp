/*
 * Checks that takeScreenCapture calls the injected grab, stamps the caption on the image, saves it
 * as a JPEG and returns an empty string, or else an error naming the file. The fixture shows a
 * 200x100 window before each test, and a pause of 0 keeps the capture from waiting. During the
 * grab the window must be hidden and an override cursor set. Whether the capture succeeds or
 * fails, the window must be shown again, the cursor override removed, and no file left behind
 * after a failure.
 */
#include "datalogger/qt/screen_capture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "support/qt_test_app.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::qtTestApp;
using testing_support::TempFolder;

class ScreenCapture : public testing::Test {
 protected:
  void SetUp() override {
    qtTestApp();
    window_ = std::make_unique<QWidget>();
    window_->resize(200, 100);
    window_->show();
  }
  TempFolder folder_{"vantrel-screen"};
  std::unique_ptr<QWidget> window_;
};

TEST_F(ScreenCapture, SavesTheGrabWithItsCaptionAndBringsTheWindowBack) {
  bool hiddenWhileGrabbing = false;
  ScreenCaptureOptions options;
  options.pauseMs = 0;
  // Records the window and cursor state at the moment of the grab, then returns a 320x120 image
  // filled with navy (blue 160) so the caption's red box stands out from it.
  options.grab = [&] {
    hiddenWhileGrabbing = !window_->isVisible() && QApplication::overrideCursor() != nullptr;
    QImage screen(320, 120, QImage::Format_RGB32);
    screen.fill(QColor(0, 0, 160));
    return screen;
  };
  const CapturePlan plan{folder_.file("run Screen Capture.jpg"), "   07/March/2024 14:05:09  Reference: 25.013"};
  ASSERT_EQ(takeScreenCapture(window_.get(), plan, options), "");

  EXPECT_TRUE(hiddenWhileGrabbing);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QImage saved;
  ASSERT_TRUE(saved.load(QString::fromStdString(plan.fileName), "JPG"));
  EXPECT_EQ(saved.size(), QSize(320, 120));
  // The caption's red box starts at (4, 1); the rest of the screen is untouched.
  const QColor box = saved.pixelColor(5, 2);
  EXPECT_GT(box.red(), 180);
  EXPECT_LT(box.blue(), 90);
  EXPECT_LT(saved.pixelColor(2, 60).red(), 60);
  EXPECT_GT(saved.pixelColor(300, 110).blue(), 120);
}

// Covers two failing cases, an empty image from the grab and a target in a folder that does not
// exist; in each case the error must contain the file name and the window and cursor must be
// restored.
TEST_F(ScreenCapture, FailuresStillRestoreTheWindowAndCursor) {
  ScreenCaptureOptions options;
  options.pauseMs = 0;
  const struct {
    const char* what;
    std::function<QImage()> grab;
    std::string file;
  } cases[] = {
      {"nothing grabbed", [] { return QImage(); }, folder_.file("a.jpg")},
      {"unwritable folder", [] { return QImage(10, 10, QImage::Format_RGB32); }, folder_.file("missing/b.jpg")},
  };
  for (const auto& c : cases) {
    options.grab = c.grab;
    const std::string error = takeScreenCapture(window_.get(), {c.file, "caption"}, options);
    EXPECT_NE(error.find(c.file), std::string::npos) << c.what;
    EXPECT_TRUE(window_->isVisible()) << c.what;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
    EXPECT_FALSE(std::filesystem::exists(c.file)) << c.what;
  }
}

}  // namespace
}  // namespace vantrel
