#pragma once
// The "NoDevices" panel: stays beside the device selector for the whole run and says, in the
// current caption 22, that no devices are connected.
#include <QWidget>

namespace vantrel {

class NoDevicesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit NoDevicesPanel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantrel
