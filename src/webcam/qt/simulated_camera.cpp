/*
 * Draws the simulated camera's pictures and keeps the newest one as the frame. start creates a
 * single timer that redraws from the wall clock every 100 ms and signals frameArrived; a later
 * start returns true without adding a second timer. drawFrame is static, so a picture can be drawn
 * for any chosen instant, such as one fixed by a test.
 */
#include "webcam/qt/simulated_camera.h"

#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <iterator>

namespace vantrel {
namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kFrameMs = 100;
// Seconds the disc takes to cross the picture.
constexpr double kCrossingSeconds = 8.0;

const QColor kBars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};

}  // namespace

SimulatedCamera::SimulatedCamera(QObject* parent) : FrameSource(parent) {}

bool SimulatedCamera::start() {
  if (timer_) return true;
  timer_ = new QTimer(this);
  timer_->setInterval(kFrameMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    frame_ = drawFrame(QDateTime::currentMSecsSinceEpoch());
    emit frameArrived();
  });
  timer_->start();
  // The first picture is there at once, as from a camera that is already running.
  frame_ = drawFrame(QDateTime::currentMSecsSinceEpoch());
  return true;
}

QString SimulatedCamera::description() const { return QStringLiteral("Simulated camera"); }

QImage SimulatedCamera::drawFrame(qint64 msecsSinceEpoch) {
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  QPainter p(&image);
  const int bars = int(std::size(kBars));
  // Each bar is one pixel wider than its share so integer division leaves no gap: with 7 bars,
  // 640/7 is 91, bar 6 starts at 3840/7 = 548 and, at 92 wide, reaches 640.
  for (int i = 0; i < bars; ++i) p.fillRect(i * kWidth / bars, 0, kWidth / bars + 1, kHeight * 2 / 3, kBars[i]);
  p.fillRect(0, kHeight * 2 / 3, kWidth, kHeight / 3, QColor(32, 32, 40));

  const double phase = std::fmod(double(msecsSinceEpoch) / 1000.0, kCrossingSeconds) / kCrossingSeconds;
  // The disc travels from 40 px left of the picture to 40 px past its right edge, so the 36 px
  // disc enters and leaves off-screen. At 12,000 ms the remainder modulo 8 s is 4 s, phase is 0.5,
  // and x = 0.5 × 720 − 40 = 320, the centre.
  const int x = int(phase * (kWidth + 80)) - 40;
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(20, 20, 20));
  p.setPen(QPen(Qt::white, 3));
  p.drawEllipse(QPoint(x, kHeight / 3), 36, 36);

  const QDateTime when = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
  QFont font = p.font();
  font.setPixelSize(56);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, kHeight * 2 / 3, kWidth, kHeight / 3), Qt::AlignCenter,
             when.toString(QStringLiteral("hh:mm:ss")));
  font.setPixelSize(18);
  font.setBold(false);
  p.setFont(font);
  p.drawText(QRect(8, kHeight - 28, kWidth - 16, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SIMULATED CAMERA"));
  return image;
}

}  // namespace vantrel
