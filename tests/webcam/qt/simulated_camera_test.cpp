// The simulated camera of the demonstration: chosen by the setting file, a picture at once, and
// a picture that moves with the time.
#include <gtest/gtest.h>

#include <QColor>
#include <fstream>
#include <memory>

#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"
#include "webcam/camera_setting.h"
#include "webcam/qt/shared_camera.h"
#include "webcam/qt/simulated_camera.h"

namespace vantrel {
namespace {

TEST(SimulatedCamera, TheSettingChoosesItAndItHasAPictureAtOnce) {
  testing_support::qtTestApp();
  testing_support::ScratchProgramFolder folder("vantrel-simcam");
  std::ofstream(folder.path() / kCameraSettingFile) << "simulated\n";
  const std::unique_ptr<FrameSource> source = createConfiguredFrameSource();
  ASSERT_NE(dynamic_cast<SimulatedCamera*>(source.get()), nullptr);
  ASSERT_TRUE(source->start());
  EXPECT_EQ(source->latestFrame().size(), QSize(640, 480));
  int frames = 0;
  QObject::connect(source.get(), &FrameSource::frameArrived, [&] { ++frames; });
  EXPECT_TRUE(testing_support::serveEventsUntil([&] { return frames >= 2; }));
}

TEST(SimulatedCamera, ThePictureMovesWithTheTime) {
  testing_support::qtTestApp();
  const qint64 t = 1'765'612'800'000;  // a whole minute
  const QImage a = SimulatedCamera::drawFrame(t);
  const QImage b = SimulatedCamera::drawFrame(t + 1500);
  EXPECT_NE(a, b);
  // The disc has moved along its line; the colour bars stay where they are.
  bool discMoved = false;
  for (int x = 0; x < a.width() && !discMoved; x += 4)
    discMoved = a.pixelColor(x, 160) != b.pixelColor(x, 160);
  EXPECT_TRUE(discMoved);
  EXPECT_EQ(a.pixelColor(45, 20), QColor(Qt::white));
  EXPECT_EQ(b.pixelColor(45, 20), QColor(Qt::white));
}

}  // namespace
}  // namespace vantrel
