// The webcam window over a synthetic frame source: stamped stills saved whole as JPEG with their
// names, the thumbnail grid, "Error creating " when there is no picture or no file, the camera
// shared between windows and released only by its owner.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QLabel>
#include <QTableWidget>
#include <filesystem>
#include <memory>

#include "base/app_state.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "devices/framework/clock.h"
#include "devices/framework/date_time.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"
#include "synthetic_frames.h"
#include "webcam/qt/shared_camera.h"
#include "webcam/qt/video_window.h"

namespace vantrel {
namespace {

using testing_support::SyntheticCamera;
using Kind = ScriptedMessageBoxes::Kind;

// Each test starts from a fresh Qt application, a scratch program folder, reset app state and user
// formats, and scripted message boxes, so no setting or box carries over from an earlier test.
class VideoWindowTest : public ::testing::Test {
 protected:
  // The scoped boxes are installed last, so any box a window shows is recorded in boxes_.shown and
  // answered from boxes_.answers.
  void SetUp() override {
    testing_support::qtTestApp();
    scratch_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-webcam");
    appState() = AppState{};
    userFormats() = UserFormats{};
    FillDefaults();
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
  }
  // The box guard goes first and pending deletes are flushed before the camera check, so windows
  // closed or reset in the test are gone; a window still holding the camera then fails the test.
  // The scratch folder is removed only after that.
  void TearDown() override {
    guard_.reset();
    testing_support::flushDeletes();
    EXPECT_EQ(SharedCamera::instance().source(), nullptr) << "a window kept the camera";
    scratch_.reset();
  }
  // Every window reads the time from clock_, so still names change only when a test advances it.
  std::unique_ptr<TVideoWindow> makeWindow() {
    return std::make_unique<TVideoWindow>(QStringLiteral("Tevra Video Link on Webcam Video"),
                                          QStringLiteral("Webcam Video"), 3, nullptr, &clock_);
  }
  // Still names append the stamp straight to this base with no separator, as in
  // ".../Block12026_September_...".
  std::string base() const { return (scratch_->path() / "Block1").string(); }

  // 4 September 2026, 07:05:09.
  ManualClock clock_{encodeDateTime(2026, 9, 4, 7, 5, 9)};
  std::unique_ptr<testing_support::ScratchProgramFolder> scratch_;
  ScriptedMessageBoxes boxes_;
  // Held by pointer so TearDown can release it before flushing deletes.
  std::unique_ptr<ScopedMessageBoxes> guard_;
};

// Two frame sizes check that the still keeps the frame's whole size. Each pass advances the clock
// one second, so the second name ends in "10" rather than "09".
TEST_F(VideoWindowTest, AStillIsTheWholeFrameStampedAndSavedUnderItsTimeStamp) {
  const std::pair<QSize, const char*> cases[] = {{QSize(800, 600), "09"}, {QSize(160, 120), "10"}};
  for (const auto& [size, second] : cases) {
    // The window is declared after the camera, so it is destroyed first, before the camera clears
    // the factory.
    SyntheticCamera camera(size);
    auto window = makeWindow();
    EXPECT_EQ(window->statusText(), "Capture OFF");
    // No pressStart is needed: takeStill connects the camera itself, and the synthetic source has
    // a frame at once.
    window->takeStill(base(), "100.012");
    const std::string file = base() + "2026_September_04_07_05_" + second + ".jpg";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    ASSERT_EQ(window->images().names(), std::vector<std::string>{file});
    QImageReader reader(QString::fromStdString(file));
    // Checks that the contents are JPEG, not just the extension.
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage saved = reader.read();
    EXPECT_EQ(saved.size(), size);
    // The stamp's red box starts at (4, 1); the frame itself is blue.
    const QColor stamp = saved.pixelColor(5, 2);
    // Ranges rather than exact colours, because JPEG is lossy.
    EXPECT_GT(stamp.red(), 200);
    EXPECT_LT(stamp.green(), 70);
    EXPECT_LT(stamp.blue(), 70);
    // A pixel at the bottom centre, away from the stamp, must still show the synthetic blue (20,
    // 60, 200).
    const QColor below = saved.pixelColor(size.width() / 2, size.height() - 5);
    EXPECT_GT(below.blue(), 150);
    EXPECT_LT(below.red(), 70);
    EXPECT_TRUE(window->statusText().startsWith("Last Capture: "));
    EXPECT_TRUE(boxes_.shown.empty());
    std::filesystem::remove(file);
    clock_.advance(1000);
  }
}

// pressStart takes a still itself, so counting starts at 1. Steps 3, 6 and 7 stills expect 2, 2
// and 3 rows, as ThumbnailRows does.
TEST_F(VideoWindowTest, ThumbnailRowsGrowWithTheStillsAndStartEmptiesTheList) {
  SyntheticCamera camera;
  auto window = makeWindow();
  window->pressStart();
  EXPECT_TRUE(window->readyForStill());
  const std::pair<int, int> steps[] = {{3, 2}, {6, 2}, {7, 3}};
  int taken = 1;
  for (const auto& [images, rows] : steps) {
    while (taken < images) {
      // Each capture is one second later, so every still gets its own name.
      clock_.advance(1000);
      window->pressCapture();
      ++taken;
    }
    EXPECT_EQ(window->images().count(), images);
    EXPECT_EQ(window->thumbnails()->rowCount(), rows) << images << " images";
  }
  // The cell of the seventh still shows it; the large view shows the chosen one.
  EXPECT_NE(window->thumbnails()->item(2, 0), nullptr);
  // The seventh still fills row 2 column 0 alone; column 1 of that row is empty.
  EXPECT_EQ(window->thumbnails()->item(2, 1), nullptr);
  // Row 1 column 2 holds the sixth still; row 2 column 2 is empty, so the large view clears.
  window->selectThumbnail(1, 2);
  EXPECT_FALSE(window->largeView()->pixmap().isNull());
  window->selectThumbnail(2, 2);
  EXPECT_TRUE(window->largeView()->pixmap().isNull());

  clock_.advance(1000);
  // A second Start empties the list and takes one fresh still, selected at row 0.
  window->pressStart();
  EXPECT_EQ(window->images().count(), 1);
  EXPECT_EQ(window->images().selectedRow(), 0);
}

// Both stills share the clock's second, so they get the same name, and the list keeps both
// entries.
TEST_F(VideoWindowTest, TwoStillsInOneSecondShareTheNameAndTheListHoldsItTwice) {
  SyntheticCamera camera;
  auto window = makeWindow();
  window->takeStill(base(), "1");
  window->takeStill(base(), "2");
  ASSERT_EQ(window->images().count(), 2);
  EXPECT_EQ(window->images().names()[0], window->images().names()[1]);
}

TEST_F(VideoWindowTest, NoCameraSaysSoAndTheStillEndsWithErrorCreating) {
  SyntheticCamera camera({640, 480}, /*present=*/false);
  auto window = makeWindow();
  window->pressStart();
  // With no data folder, Start names its still after the program folder with the "TEST" prefix;
  // that name is what the box reports, and no file is written.
  const std::string file = scratch_->path().string() + "/TEST2026_September_04_07_05_09.jpg";
  EXPECT_EQ(window->statusText(), "No camera found");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].kind, Kind::Information);
  EXPECT_EQ(boxes_.shown[0].text.toStdString(), "Error creating " + file);
  EXPECT_EQ(window->images().count(), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(VideoWindowTest, AFileThatCannotBeWrittenEndsWithErrorCreatingAndAddsNothing) {
  SyntheticCamera camera;
  auto window = makeWindow();
  // The base lies in a folder that does not exist, so writing fails; the camera itself worked, so
  // the status is still "READY".
  window->takeStill((scratch_->path() / "no such folder" / "Block1").string(), "1");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith("Error creating "));
  EXPECT_EQ(window->images().count(), 0);
  EXPECT_EQ(window->statusText(), "READY");
}

TEST_F(VideoWindowTest, AStillWaitsForTheFirstPictureOfACameraJustConnected) {
  // The source is not immediate, so the still waits. It completes during deliver(), with no event
  // loop needed.
  SyntheticCamera camera({320, 240}, true, /*immediate=*/false);
  auto window = makeWindow();
  window->takeStill(base(), "1");
  EXPECT_EQ(window->statusText(), "READY");
  EXPECT_EQ(window->images().count(), 0);
  camera.last->deliver();
  EXPECT_EQ(window->images().count(), 1);

  // A camera that never sends a picture ends the still after the wait.
  window->setFirstFrameWaitMs(50);
  window.reset();
  window = makeWindow();
  // Set again on the new window; serveEventsUntil runs events until the 50 ms wait expires and the
  // error box appears.
  window->setFirstFrameWaitMs(50);
  window->takeStill(base(), "2");
  EXPECT_TRUE(testing_support::serveEventsUntil([&] { return !boxes_.shown.empty(); }));
  EXPECT_TRUE(boxes_.shown[0].text.startsWith("Error creating "));
}

TEST_F(VideoWindowTest, TheCameraIsSharedAndOnlyTheWindowThatConnectedItReleasesIt) {
  SyntheticCamera camera;
  auto first = makeWindow();
  auto second = makeWindow();
  first->takeStill(base(), "1");
  FrameSource* source = SharedCamera::instance().source();
  ASSERT_NE(source, nullptr);
  clock_.advance(1000);
  // The second window reuses the connected source: made stays at 1. Closing it leaves the source,
  // and only closing the first, which connected it, releases it.
  second->takeStill(base(), "2");
  EXPECT_EQ(camera.made, 1);
  EXPECT_EQ(second->images().count(), 1);
  second->close();
  EXPECT_EQ(SharedCamera::instance().source(), source);
  first->close();
  EXPECT_EQ(SharedCamera::instance().source(), nullptr);
  // The next still connects again, owned by the window that takes it.
  clock_.advance(1000);
  second->takeStill(base(), "3");
  EXPECT_EQ(camera.made, 2);
  EXPECT_EQ(SharedCamera::instance().owner(), second.get());
  // Destroys the window that now owns the camera before TearDown checks that the camera was
  // released.
  second.reset();
}

// No camera is needed. Answering No keeps the window shown; Yes hides it.
TEST_F(VideoWindowTest, RemoveAsksAndNoKeepsTheWindow) {
  auto window = makeWindow();
  window->show();
  boxes_.answers = {false};
  window->pressRemove();
  EXPECT_EQ(boxes_.shown.back().text, "Are you sure you wish to remove this instrument from the interface?");
  EXPECT_TRUE(window->isVisible());
  boxes_.answers = {true};
  window->pressRemove();
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace vantrel
