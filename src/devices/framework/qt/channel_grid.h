#pragma once
// The 7-column channel grid. Columns 5 and 6 are owner-drawn: a tick on enabled rows and an
// arrow on the active channel (which column holds which depends on the instrument).
#include <QStringList>
#include <QTableWidget>

namespace vantrel {

class DeviceEngine;

class ChannelGrid final : public QTableWidget {
  Q_OBJECT
 public:
  ChannelGrid(DeviceEngine& engine, QWidget* parent = nullptr);
  void refresh();

 signals:
  void tickPressed(int row);
  void unitsReleased(int row);
  void valueReleased(int row);
  void commsRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  DeviceEngine& engine_;
  QStringList shownHeaders_;
};

}  // namespace vantrel
