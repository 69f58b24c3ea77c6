/*
 * Builds the webcam window and carries each still from request to file. pressCapture gathers the
 * datalogger's store-file base and reference from a sibling MDI window. takeStill, also called by
 * the datalogger, borrows the shared camera (connecting it when none is open). It then either
 * saves the latest frame at once or waits up to firstFrameWaitMs_ for the first frameArrived.
 * finishStill names the file from the clock, writes it, and on success adds it to the image list
 * and refreshes the last capture, thumbnails and large view. LivePanel polls the watched source on
 * its own timer.
 */
#include "webcam/qt/video_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/app_state.h"
#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"
#include "base/text_tables.h"
#include "datalogger/qt/datalogger_window.h"
#include "devices/framework/date_time.h"
#include "webcam/qt/frame_source.h"
#include "webcam/qt/shared_camera.h"
#include "webcam/qt/still_writer.h"

namespace vantrel {
namespace {

const QSize kLiveSize(267, 209);
const QSize kCaptureFrame(337, 249);
// The picture area inside the last-capture frame, 4 px smaller each way for its sunken border.
// Thumbnail cells are a quarter of this size.
const QSize kCaptureSize(333, 245);
constexpr int kPreviewMs = 100;

QString local(const std::string& path) { return QString::fromLocal8Bit(path); }

// The picture scaled into `size`, keeping its proportions.
QPixmap fitted(const QImage& image, const QSize& size) {
  // A null image gives a null pixmap, so a label given it simply shows nothing.
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The hourglass cursor for as long as the object lives, however the scope is left.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

LivePanel::LivePanel(QWidget* parent) : QWidget(parent) {
  setFixedSize(kLiveSize);
  refresh_ = new QTimer(this);
  refresh_->setInterval(kPreviewMs);
  connect(refresh_, &QTimer::timeout, this, [this] {
    // The QPointer becomes null once the source is destroyed. The timer then stops itself and
    // drops the picture, so the panel returns to its prompt.
    if (!source_) {
      refresh_->stop();
      shown_ = QImage();
    } else {
      shown_ = source_->latestFrame();
    }
    update();
  });
}

void LivePanel::setSource(FrameSource* source) {
  source_ = source;
  // A null source does not stop the timer here; the next tick sees it and stops.
  if (source_) refresh_->start();
}

void LivePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (shown_.isNull()) {
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Click Start Button To Activate"));
    return;
  }
  // Fast scaling because this runs on every 100 ms tick; saved stills and thumbnails use smooth
  // scaling through fitted instead.
  const QImage scaled = shown_.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
  // Centred: a 640×480 frame fits 267×209 as 267×200, so it is drawn at (0, 4).
  p.drawImage((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

// ---------------------------------------------------------------------------------------------

TVideoWindow::TVideoWindow(const QString& caption, const QString& portName, int deviceNumber, QWidget* parent,
                           const Clock* clock)
    : QWidget(parent), clock_(clock), deviceNumber_(deviceNumber) {
  // Without an injected clock the window owns a SystemClock. ownClock_ keeps it alive for the
  // window's life while clock_ points at whichever clock is used.
  if (!clock_) clock_ = (ownClock_ = std::make_unique<SystemClock>()).get();
  setObjectName(QStringLiteral("VideoWindow"));
  setWindowClassName(this, QStringLiteral("TVideoWindow"));
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Tevra Quilla Webcam Interface") : caption);
  setProperty("portName", portName);
  buildUi();
  setStatus(QString::fromLatin1(kCaptureOff));
  firstFrameTimer_ = new QTimer(this);
  // Single-shot: armed for each still that waits in takeStill, and stopped by the first frame or
  // the window's close.
  firstFrameTimer_->setSingleShot(true);
  connect(firstFrameTimer_, &QTimer::timeout, this, &TVideoWindow::firstFrameTimedOut);
}

// Qt sends no close event when a widget is only destroyed, so release is repeated here. It changes
// nothing for a window that is not the owner or was already released.
TVideoWindow::~TVideoWindow() { SharedCamera::instance().release(this); }

void TVideoWindow::buildUi() {
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("CamLabel"));
  status_->setMinimumWidth(220);
  start_ = new QPushButton(QStringLiteral("Start"), this);
  start_->setObjectName(QStringLiteral("StartBtn"));
  capture_ = new QPushButton(QStringLiteral("Capture"), this);
  capture_->setObjectName(QStringLiteral("CaptureBtn"));
  remove_ = new QPushButton(QStringLiteral("Remove"), this);
  remove_->setObjectName(QStringLiteral("RemoveBtn"));
  connect(start_, &QPushButton::clicked, this, &TVideoWindow::pressStart);
  connect(capture_, &QPushButton::clicked, this, &TVideoWindow::pressCapture);
  connect(remove_, &QPushButton::clicked, this, &TVideoWindow::pressRemove);
  auto* bar = new QHBoxLayout;
  bar->addWidget(status_, 1);
  bar->addWidget(start_);
  bar->addWidget(capture_);
  bar->addWidget(remove_);

  pages_ = new QTabWidget(this);
  auto* interfacePage = new QWidget;
  interfacePage->setObjectName(QStringLiteral("InterfaceSheet"));
  live_ = new LivePanel(interfacePage);
  live_->setObjectName(QStringLiteral("LivePanel"));
  lastCapture_ = new QLabel(interfacePage);
  lastCapture_->setObjectName(QStringLiteral("LastCapture"));
  lastCapture_->setFixedSize(kCaptureFrame);
  lastCapture_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lastCapture_->setAlignment(Qt::AlignCenter);
  auto* liveHeading = new QLabel(QStringLiteral("Live"), interfacePage);
  liveHeading->setObjectName(QStringLiteral("LiveLabel"));
  auto* captureHeading = new QLabel(QStringLiteral("Last Capture"), interfacePage);
  captureHeading->setObjectName(QStringLiteral("LastCaptureLabel"));
  auto* interfaceLayout = new QVBoxLayout(interfacePage);
  interfaceLayout->addWidget(liveHeading);
  interfaceLayout->addWidget(live_);
  interfaceLayout->addWidget(captureHeading);
  interfaceLayout->addWidget(lastCapture_);
  interfaceLayout->addStretch();

  auto* imagesPage = new QWidget;
  imagesPage->setObjectName(QStringLiteral("ImagesSheet"));
  thumbnails_ = new QTableWidget(imagesPage);
  thumbnails_->setObjectName(QStringLiteral("Thumbnails"));
  thumbnails_->setColumnCount(kThumbnailColumns);
  thumbnails_->setRowCount(1);
  thumbnails_->horizontalHeader()->hide();
  thumbnails_->verticalHeader()->hide();
  // Cells are a quarter of the large view, 333/4 = 83 by 245/4 = 61 px, and icons are 4 px smaller
  // (79 by 57) so they sit inside the grid lines.
  thumbnails_->horizontalHeader()->setDefaultSectionSize(kCaptureSize.width() / 4);
  thumbnails_->verticalHeader()->setDefaultSectionSize(kCaptureSize.height() / 4);
  thumbnails_->setIconSize(QSize(kCaptureSize.width() / 4 - 4, kCaptureSize.height() / 4 - 4));
  thumbnails_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  thumbnails_->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: gray; }"));
  thumbnails_->setShowGrid(true);
  connect(thumbnails_, &QTableWidget::cellClicked, this, &TVideoWindow::selectThumbnail);
  largeView_ = new QLabel(imagesPage);
  largeView_->setObjectName(QStringLiteral("LargeView"));
  largeView_->setFixedSize(kCaptureSize);
  largeView_->setAlignment(Qt::AlignCenter);
  auto* imagesLayout = new QVBoxLayout(imagesPage);
  imagesLayout->addWidget(thumbnails_, 1);
  imagesLayout->addWidget(largeView_);

  pages_->addTab(interfacePage, QStringLiteral("Interface"));
  pages_->addTab(imagesPage, QStringLiteral("Images"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(pages_, 1);
  setMinimumWidth(kCaptureFrame.width() + 40);
}

QString TVideoWindow::statusText() const { return status_->text(); }

void TVideoWindow::setStatus(const QString& text) {
  status_->setText(text);
  // repaint rather than update, so the text shows at once even while a blocking camera connect or
  // file write keeps the event loop from running.
  status_->repaint();
}

// ---------------------------------------------------------------------------------------------

void TVideoWindow::pressStart() {
  // The list is emptied before the first still, so the new capture starts a fresh set. started_
  // makes readyForStill true, so the datalogger asks this window for stills from now on.
  images_.clear();
  started_ = true;
  showThumbnails();
  showLargeView();
  pressCapture();
}

void TVideoWindow::pressCapture() {
  std::string base, reference;
  // Both stay empty when no datalogger window is found; planWebcamStill then names the still after
  // the program folder and TEST.
  storeFileContext(base, reference);
  takeStill(base, reference);
}

// The datalogger's store-file base and reference reading, when a datalogger window exists.
void TVideoWindow::storeFileContext(std::string& base, std::string& reference) const {
  // Found only when this window sits in an MDI sub-window; the first datalogger window in the
  // area's list supplies both values.
  const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
  if (!frame || !frame->mdiArea()) return;
  for (QMdiSubWindow* child : frame->mdiArea()->subWindowList())
    if (auto* logger = qobject_cast<TDataloggerWindow*>(child->widget())) {
      base = logger->datalogger().StoreFileBase();
      reference = logger->datalogger().CaptureReferenceText();
      return;
    }
}

FrameSource* TVideoWindow::connectCamera() {
  // A connection that already exists, whoever owns it, is reused without the wait cursor or the
  // loading status.
  if (FrameSource* source = SharedCamera::instance().source()) return source;
  WaitCursor wait;
  setStatus(QString::fromLatin1(kCameraLoading));
  // This window becomes the owner only if this call creates the source.
  return SharedCamera::instance().connect(this);
}

void TVideoWindow::watch(FrameSource* source) {
  // For the same source nothing is rewired, so frameArrived is never connected twice to
  // firstFrameArrived.
  if (watched_ == source) return;
  // Drops every connection from the old source to this window before switching.
  if (watched_) disconnect(watched_, nullptr, this, nullptr);
  watched_ = source;
  live_->setSource(source);
  if (source) connect(source, &FrameSource::frameArrived, this, &TVideoWindow::firstFrameArrived);
}

void TVideoWindow::takeStill(const std::string& storeFileBase, const std::string& referenceText) {
  // The strings are copied into the pending still so they outlive the caller's arguments while a
  // first frame is awaited.
  const PendingStill still{storeFileBase, referenceText};
  FrameSource* source = connectCamera();
  watch(source);
  if (!source) {
    setStatus(QString::fromLatin1(kNoCamera));
    // A missing camera still goes through finishStill, so the user is told and stillFailed is
    // emitted just as for a failed write.
    finishStill(still, QImage());
    return;
  }
  setStatus(QString::fromLatin1(kStillReady));
  const QImage frame = source->latestFrame();
  if (!frame.isNull()) {
    finishStill(still, frame);
    return;
  }
  // A camera just connected has no picture yet: the still is taken with its first one.
  pending_ = still;
  firstFrameTimer_->start(firstFrameWaitMs_);
}

void TVideoWindow::firstFrameArrived() {
  // This slot stays connected for as long as the source is watched, so frames arriving with no
  // still pending are ignored.
  if (!pending_ || !watched_) return;
  const QImage frame = watched_->latestFrame();
  // A signal without a usable picture leaves the still waiting until the timer fires.
  if (frame.isNull()) return;
  firstFrameTimer_->stop();
  const PendingStill still = *pending_;
  // Cleared before finishing, so a later frame or timeout finds nothing pending and cannot save
  // the same still again.
  pending_.reset();
  finishStill(still, frame);
}

void TVideoWindow::firstFrameTimedOut() {
  if (!pending_) return;
  const PendingStill still = *pending_;
  pending_.reset();
  // A null frame makes writeStill fail, so a timeout is reported as a failed still.
  finishStill(still, QImage());
}

void TVideoWindow::finishStill(const PendingStill& still, const QImage& frame) {
  // One clock reading feeds both the file name and the caption, so the two agree.
  const double stamp = clock_->now();
  const StillPlan plan = planWebcamStill(still.storeFileBase, programFolder(), stamp, still.referenceText);
  StillResult result;
  {
    WaitCursor wait;
    // Encoding and writing run on the GUI thread under the hourglass, and the scope restores the
    // cursor before any message or view update.
    result = writeStill(frame, plan);
  }
  if (!result.ok) {
    // Stills are taken at the end of a test point, inside the datalogger's cycle: the box does not
    // hold the cycle up.
    messageBoxes().notify(this, local(stillFailureText(plan.fileName)), false);
    emit stillFailed(local(plan.fileName));
    return;
  }
  lastCapture_->setPixmap(fitted(result.stamped, kCaptureSize));
  images_.add(plan.fileName);
  showThumbnails();
  showLargeView();
  // The clock is read again, so the status time can be later than the stamp in the file name.
  setStatus(QString::fromLatin1(kLastCapture) + QString::fromLatin1(longTimeText(clock_->now())));
  emit stillTaken(local(plan.fileName));
}

// ---------------------------------------------------------------------------------------------

void TVideoWindow::showThumbnails() {
  // Rebuilt from images_ after every change: contents cleared, rows resized to the list, and each
  // file reloaded from disk.
  thumbnails_->clearContents();
  thumbnails_->setRowCount(images_.rows());
  for (int r = 0; r < images_.rows(); ++r)
    for (int c = 0; c < kThumbnailColumns; ++c) {
      const auto name = images_.at(r, c);
      if (!name) continue;
      // A still whose file has gone is left out without a word.
      const QImage image(local(*name));
      if (image.isNull()) continue;
      auto* item = new QTableWidgetItem;
      // Icons are scaled from the saved file, so they show the caption as it was written.
      item->setIcon(QIcon(fitted(image, thumbnails_->iconSize())));
      item->setToolTip(local(*name));
      thumbnails_->setItem(r, c, item);
    }
}

void TVideoWindow::selectThumbnail(int row, int column) {
  images_.select(row, column);
  showLargeView();
}

void TVideoWindow::showLargeView() {
  const auto name = images_.selected();
  // The selected file is reloaded from disk; a missing or unreadable one gives a null image and so
  // an empty view.
  largeView_->setPixmap(name ? fitted(QImage(local(*name)), kCaptureSize) : QPixmap());
}

void TVideoWindow::pressRemove() {
  if (!messageBoxes().confirm(this, QString::fromLatin1(Message(MessageId::RemoveInstrumentQuestion)))) return;
  // Inside an MDI area the sub-window frame is closed; a free-standing window closes itself.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
  else close();
}

void TVideoWindow::closeEvent(QCloseEvent* event) {
  // The timer and pending still are dropped first so no still finishes after closing.
  // watch(nullptr) then cuts the frameArrived connection and takes the source from the live panel.
  firstFrameTimer_->stop();
  pending_.reset();
  watch(nullptr);
  // Only the window whose still connected the camera lets it go.
  SharedCamera::instance().release(this);
  QWidget::closeEvent(event);
}

}  // namespace vantrel
