/*
 * Saves a JPEG screen capture of the whole desktop with a caption on it. takeScreenCapture hides
 * the main window behind a wait cursor and waits for the desktop to repaint. It then grabs the
 * image through the injected grab function or the primary screen. The grab sits in an inner scope
 * holding a HiddenMainWindow, so the window and cursor come back before the image is checked,
 * converted, captioned, packed into rows and handed to writeJpegFile.
 */
#include "datalogger/qt/screen_capture.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <vector>

namespace vantrel {

namespace {

QImage grabPrimaryScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the result is a null image, which takeScreenCapture reports as a
  // screen that could not be copied.
  if (!screen) return {};
  return screen->grabWindow(0).toImage();
}

// Lets the desktop repaint where the main window was, without blocking the event loop.
void pause(int ms) {
  if (ms <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  // A local event loop keeps processing events during the wait so the desktop can repaint. A pause
  // of zero or less only processes the pending events once.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Restores the cursor and the main window however the capture ends.
class HiddenMainWindow {
 public:
  explicit HiddenMainWindow(QWidget* window) : window_(window) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (window_) window_->hide();
  }
  ~HiddenMainWindow() {
    if (window_) window_->show();
    QApplication::restoreOverrideCursor();
  }
  HiddenMainWindow(const HiddenMainWindow&) = delete;
  HiddenMainWindow& operator=(const HiddenMainWindow&) = delete;

 private:
  QWidget* window_;
};

}  // namespace

void drawCaptureCaption(QImage& image, const std::string& caption) {
  if (image.isNull()) return;
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPointSize(12);
  font.setBold(true);
  painter.setFont(font);
  const QString text = QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
  const QFontMetrics metrics(font);
  // The red box is exactly as wide and tall as the text, starting 4 pixels from the left and 1
  // from the top.
  const QRect box(4, 1, metrics.horizontalAdvance(text), metrics.height());
  painter.fillRect(box, Qt::red);
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

std::vector<std::uint8_t> packedRgbPixels(const QImage& rgb888) {
  const int width = rgb888.width(), height = rgb888.height();
  // Each pixel takes 3 bytes, so a 10 × 2 image gives 60 bytes; each scan line contributes exactly
  // width × 3 bytes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width * 3, rgb888.constScanLine(y),
                static_cast<std::size_t>(width) * 3);
  return pixels;
}

std::string takeScreenCapture(QWidget* mainWindow, const CapturePlan& plan,
                              const ScreenCaptureOptions& options) {
  QImage image;
  {
    HiddenMainWindow hidden(mainWindow);
    pause(options.pauseMs);
    image = options.grab ? options.grab() : grabPrimaryScreen();
  }
  // Checked before any conversion, since a null image has no pixels to caption or write.
  if (image.isNull()) return "Cannot save the screen capture " + plan.fileName + ": the screen could not be copied.";
  // packedRgbPixels assumes 3 bytes per pixel, so any grabbed format is converted to RGB888 first.
  image = image.convertToFormat(QImage::Format_RGB888);
  drawCaptureCaption(image, plan.caption);

  const std::vector<std::uint8_t> pixels = packedRgbPixels(image);
  return writeJpegFile(plan.fileName, pixels.data(), image.width(), image.height());
}

}  // namespace vantrel
