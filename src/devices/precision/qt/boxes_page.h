#pragma once
// The "Boxes" page of a thermometer that drives switchboxes: per input the port and kind of a
// new master box with its "Add" button, the master box list and the slave box list with its
// "Select" button. The rules are SwitchboxChoices'; the page shows their messages.
#include <QWidget>
#include <vector>

class QComboBox;

namespace vantrel {

class DeviceWindow;
class SwitchboxDirectory;
class SwitchboxUser;

class BoxesPage final : public QWidget {
  Q_OBJECT
 public:
  BoxesPage(DeviceWindow& window, SwitchboxUser& user, SwitchboxDirectory& directory);

  // Fills the lists from the open boxes and the current choices.
  void refresh();
  // The page's actions, as its buttons and lists run them.
  void add(int input);
  void chooseMaster(int input, const QString& caption);
  void selectSlave(int input, const QString& slave);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct InputControls {
    QComboBox* port = nullptr;
    QComboBox* kind = nullptr;
    QComboBox* master = nullptr;
    QComboBox* slave = nullptr;
  };

  DeviceWindow& window_;
  SwitchboxUser& user_;
  SwitchboxDirectory& directory_;
  std::vector<InputControls> inputs_;
};

}  // namespace vantrel
