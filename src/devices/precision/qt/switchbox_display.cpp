/*
 * Shows one square per possible channel, coloured by squareColour: grey beyond the box's count,
 * green for the selected channel and red otherwise. Below the squares are a "Test" button that
 * calls the box's test and the box's set-up help text. The box's selection observer repaints the
 * squares after each selection.
 */
#include "devices/precision/qt/switchbox_display.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "devices/framework/qt/device_window.h"
#include "devices/precision/switchbox.h"

namespace vantrel {

class SwitchboxDisplay::Squares final : public QWidget {
 public:
  explicit Squares(const SwitchboxDisplay& display, QWidget* parent) : QWidget(parent), display_(display) {
    setMinimumHeight(28);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The side is limited by the height and by the width shared among 16 squares, but is never
    // below 8. For example, at 400×28: 400/16−2 = 23 and 28−4 = 24, so the side is 23 and squares
    // start at x = 1, 26, 51, …
    const int side = std::max(8, std::min(height() - 4, width() / Switchbox::kMaxChannels - 2));
    for (int n = 1; n <= Switchbox::kMaxChannels; ++n) {
      const QRect square((n - 1) * (side + 2) + 1, 2, side, side);
      p.fillRect(square, display_.squareColour(n));
      p.drawRect(square);
    }
  }

 private:
  const SwitchboxDisplay& display_;
};

SwitchboxDisplay::SwitchboxDisplay(DeviceWindow& window, Switchbox& box) : box_(box) {
  setObjectName(QStringLiteral("SwitchboxDisplay"));
  auto* layout = new QVBoxLayout(this);
  squares_ = new Squares(*this, this);
  layout->addWidget(squares_);
  auto* test = new QPushButton(QStringLiteral("Test"), this);
  test->setObjectName(QStringLiteral("TestButton"));
  layout->addWidget(test);
  auto* help = new QLabel(QString::fromLatin1(box.setupHelp().c_str()), this);
  help->setWordWrap(true);
  layout->addWidget(help);
  layout->addStretch(1);
  connect(test, &QPushButton::clicked, this, [this] { box_.test(); });
  // The window frees its instrument before its pages: the observer checks that the squares live.
  box_.setSelectionObserver([squares = QPointer<Squares>(squares_)] {
    if (squares) squares->update();
  });
}

QColor SwitchboxDisplay::squareColour(int n) const {
  // On an 8-channel box, squares 9 to 16 are grey. selectedChannel is 0 before the first
  // selection, so no square is green until then.
  if (n > box_.channelCount()) return Qt::gray;
  return n == box_.selectedChannel() ? Qt::green : Qt::red;
}

}  // namespace vantrel
