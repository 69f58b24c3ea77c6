#pragma once
// The webcam window (`TVideoWindow`), made by dropping "Tevra Video Link" on "Webcam Video": the
// live picture, the last still, a thumbnail grid of the stills with a large view, and the
// "Start", "Capture" and "Remove" buttons. Stills are stamped and saved as JPEG (still_writer.h);
// the datalogger asks every started window for one at the end of each test point.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "base/qt/still_camera.h"
#include "devices/framework/clock.h"
#include "webcam/image_list.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace vantrel {

class FrameSource;
class LivePanel;

// Status texts of the window.
inline constexpr const char* kCaptureOff = "Capture OFF";
inline constexpr const char* kCameraLoading = "Please wait for the camera to load";
inline constexpr const char* kStillReady = "READY";
inline constexpr const char* kLastCapture = "Last Capture: ";
inline constexpr const char* kNoCamera = "No camera found";

class TVideoWindow : public QWidget, public StillCamera {
  Q_OBJECT
 public:
  // `clock` stamps the stills (the system clock when null).
  TVideoWindow(const QString& caption, const QString& portName, int deviceNumber, QWidget* parent = nullptr,
               const Clock* clock = nullptr);
  ~TVideoWindow() override;

  int deviceNumber() const { return deviceNumber_; }
  QString statusText() const;

  // "Start": empties the image list, selects the first thumbnail and takes a still.
  void pressStart() override;
  // "Capture": one still named after the datalogger's store-file base.
  void pressCapture();
  // "Remove": asks message 15, then closes the window.
  void pressRemove();
  // A click on a thumbnail cell: the large view shows that still.
  void selectThumbnail(int row, int column);

  // StillCamera: a window that has been started takes the datalogger's stills.
  bool readyForStill() const override { return started_; }
  void takeStill(const std::string& storeFileBase, const std::string& referenceText) override;

  // How long a still waits for the camera's first picture before it fails.
  void setFirstFrameWaitMs(int ms) { firstFrameWaitMs_ = ms; }

  const ImageList& images() const { return images_; }
  QPushButton* startButton() const { return start_; }
  QPushButton* captureButton() const { return capture_; }
  QPushButton* removeButton() const { return remove_; }
  QTabWidget* pages() const { return pages_; }
  QTableWidget* thumbnails() const { return thumbnails_; }
  QLabel* lastCaptureView() const { return lastCapture_; }
  QLabel* largeView() const { return largeView_; }
  LivePanel* livePanel() const { return live_; }

 signals:
  // A still was saved (its file name) or failed.
  void stillTaken(const QString& fileName);
  void stillFailed(const QString& fileName);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct PendingStill {
    std::string storeFileBase, referenceText;
  };

  void buildUi();
  FrameSource* connectCamera();
  void watch(FrameSource* source);
  void finishStill(const PendingStill& still, const QImage& frame);
  void firstFrameArrived();
  void firstFrameTimedOut();
  void setStatus(const QString& text);
  void showThumbnails();
  void showLargeView();
  void storeFileContext(std::string& base, std::string& reference) const;

  const Clock* clock_;
  std::unique_ptr<Clock> ownClock_;
  int deviceNumber_;
  bool started_ = false;
  ImageList images_;
  std::optional<PendingStill> pending_;
  QPointer<FrameSource> watched_;
  int firstFrameWaitMs_ = 5000;

  QLabel* status_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* capture_ = nullptr;
  QPushButton* remove_ = nullptr;
  QTabWidget* pages_ = nullptr;
  LivePanel* live_ = nullptr;
  QLabel* lastCapture_ = nullptr;
  QTableWidget* thumbnails_ = nullptr;
  QLabel* largeView_ = nullptr;
  QTimer* firstFrameTimer_ = nullptr;
};

// The live picture: the camera's newest frame scaled into the panel every 100 ms, or "Click
// Start Button To Activate" while there is none.
class LivePanel : public QWidget {
  Q_OBJECT
 public:
  explicit LivePanel(QWidget* parent = nullptr);
  void setSource(FrameSource* source);
  bool showingPicture() const { return !shown_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<FrameSource> source_;
  QTimer* refresh_ = nullptr;
  QImage shown_;
};

}  // namespace vantrel
