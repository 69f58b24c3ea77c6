/*
 * Draws the "NoDevices" panel as a dark grey area with caption 22 in bold white, centred one line
 * high near its top.
 */
#include "app/qt/no_devices_panel.h"

#include <QPainter>

#include "base/app_state.h"
#include "base/text_tables.h"

namespace vantrel {

NoDevicesPanel::NoDevicesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NoDevices"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(WindowColour.r, WindowColour.g, WindowColour.b));
  setPalette(p);
}

// Caption 22 is looked up on every paint, so a loaded translation shows at the next repaint;
// fromLatin1 matches the tables' Latin-1 bytes.
void NoDevicesPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(80, 80, 80));
  QFont font = painter.font();
  font.setPointSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  const QFontMetrics metrics(font);
  painter.drawText(QRect(0, 10, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromLatin1(Caption(22)));
}

}  // namespace vantrel
