#include "cli/cli_still.h"

#include <QEventLoop>
#include <QTimer>
#include <iostream>
#include <memory>

#include "base/program_folder.h"
#include "cli/cli_arguments.h"
#include "cli/headless_gui.h"
#include "devices/framework/clock.h"
#include "webcam/camera_setting.h"
#include "webcam/qt/camera_frame_source.h"
#include "webcam/qt/shared_camera.h"
#include "webcam/qt/simulated_camera.h"
#include "webcam/qt/still_writer.h"
#include "webcam/still_plan.h"

namespace vantrel::cli {
namespace {

// A camera needs a moment after it starts before its first picture.
constexpr int kFirstFrameWaitMs = 10000;

struct StillRequest {
  std::string base;
  std::string reference = "None";
  std::optional<std::string> camera;  // --camera: a name or "simulated"
};

bool parse(const std::vector<std::string>& args, StillRequest& request) {
  if (args.empty() || args[0].rfind("--", 0) == 0) return false;
  request.base = args[0];
  const auto options = CommandOptions::parse(args, 1, {{"--reference"}, {"--camera"}});
  if (!options) return false;
  request.reference = options->value("--reference").value_or(request.reference);
  request.camera = options->value("--camera");
  return true;
}

std::unique_ptr<FrameSource> chosenSource(const StillRequest& request) {
  if (!request.camera) return createConfiguredFrameSource();
  const CameraChoice choice = ParseCameraChoice(*request.camera);
  if (choice.simulated) return std::make_unique<SimulatedCamera>();
  return createCameraFrameSource(QString::fromStdString(choice.name));
}

// The first picture, served by the command's own event loop (the only loop it runs).
QImage firstFrame(FrameSource& source) {
  QImage frame = source.latestFrame();
  if (!frame.isNull()) return frame;
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&source, &FrameSource::frameArrived, &loop, [&] {
    if (!source.latestFrame().isNull()) loop.quit();
  });
  QObject::connect(&source, &FrameSource::failed, &loop, &QEventLoop::quit);
  limit.start(kFirstFrameWaitMs);
  loop.exec();
  return source.latestFrame();
}

}  // namespace

int runStill(const std::vector<std::string>& args) {
  StillRequest request;
  if (!parse(args, request)) return -1;
  // The GStreamer back end prints its own complaints about a machine without cameras on stderr;
  // the FFmpeg back end (V4L2 cameras on Linux) stays quiet, so a failure is one line.
  if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  const auto gui = headlessGui();
  const std::unique_ptr<FrameSource> source = chosenSource(request);
  if (!source || !source->start()) {
    std::cerr << "vantrel-cli still: no camera found"
              << (request.camera ? " named \"" + *request.camera + "\"" : std::string()) << '\n';
    return 1;
  }
  const QImage frame = firstFrame(*source);
  const StillPlan plan = planWebcamStill(request.base, programFolder(), SystemClock().now(), request.reference);
  const StillResult result = writeStill(frame, plan);
  if (!result.ok) {
    std::cerr << "vantrel-cli still: " << stillFailureText(plan.fileName) << ": " << result.detail << '\n';
    return 1;
  }
  std::cout << plan.fileName << '\n';
  return 0;
}

}  // namespace vantrel::cli
