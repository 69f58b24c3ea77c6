// The webcam window in the program: made by dropping "Tevra Video Link" on "Webcam Video", gone
// from the tree when it closes, and taking the datalogger's still at a test point's end only once
// it has been started.
#include <filesystem>

#include "base/qt/still_camera.h"
#include "interface/qt/selector_window_fixture.h"
#include "synthetic_frames.h"
#include "webcam/qt/shared_camera.h"
#include "webcam/qt/video_window.h"
#include "webcam/qt/webcam_registration.h"

namespace vantrel {
namespace {

using testing_support::SyntheticCamera;

class WebcamInMainForm : public SelectorWindowTest {
 protected:
  void SetUp() override {
    static const bool registered = (registerWebcamWindow(), true);
    (void)registered;
    SelectorWindowTest::SetUp();
    startUp();
  }
  TVideoWindow* videoWindow(int index) const {
    QList<TVideoWindow*> windows;
    for (QMdiSubWindow* child : form_->childWindows())
      if (auto* w = qobject_cast<TVideoWindow*>(child->widget())) windows.append(w);
    return index < windows.size() ? windows[index] : nullptr;
  }
  int stillFiles() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) n += entry.path().extension() == ".jpg";
    return n;
  }
};

TEST_F(WebcamInMainForm, DroppingTheVideoLinkOnTheWebcamPortMakesTheWindowAndClosingRemovesItsNode) {
  ASSERT_NE(selector_->palette()->icon("Tevra Video Link"), nullptr);
  dropOn("Tevra Video Link", "Webcam Video");
  TVideoWindow* window = videoWindow(0);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(captions().contains("Tevra Video Link on Webcam Video"));
  EXPECT_EQ(window->statusText(), "Capture OFF");
  const NodeId webcam = port("Webcam Video");
  EXPECT_EQ(selector_->selector().tree().node(webcam)->children.size(), 1u);
  window->pressRemove();  // the boxes answer Yes
  settle();
  EXPECT_FALSE(captions().contains("Tevra Video Link on Webcam Video"));
  EXPECT_TRUE(selector_->selector().tree().node(webcam)->children.empty());
}

TEST_F(WebcamInMainForm, TheDataloggersCaptureTakesOneStillPerStartedWebcamWindow) {
  SyntheticCamera camera;
  dropOn("Tevra Video Link", "Webcam Video");
  // A second webcam window beside the first (the port takes one node).
  auto* second = new TVideoWindow(QStringLiteral("Second webcam"), QStringLiteral("Webcam Video"), 9);
  form_->addChild(second, QStringLiteral("Second webcam"), true)->show();
  ASSERT_EQ(videoWindow(1), second);
  EXPECT_EQ(TakeStillsInReadyCameras(form_->childWindows(), file("Block1"), "100.0"), 0);
  videoWindow(0)->pressStart();
  ASSERT_EQ(stillFiles(), 1);  // the program folder's "TEST" still of Start
  EXPECT_EQ(TakeStillsInReadyCameras(form_->childWindows(), file("Block1"), "100.0"), 1);
  EXPECT_EQ(stillFiles(), 2);
  EXPECT_EQ(videoWindow(0)->images().count(), 2);
  EXPECT_EQ(videoWindow(1)->images().count(), 0);
  EXPECT_TRUE(videoWindow(0)->images().names().back().rfind(file("Block1"), 0) == 0);
}

}  // namespace
}  // namespace vantrel
