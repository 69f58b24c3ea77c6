#pragma once
// What the transmitter window holds apart from its widgets: the serving option chosen by a
// device window and the grid it publishes.
#include <string>

#include "link/link_text.h"

namespace vantrel {

class TransmitterState {
 public:
  TransmitterState();

  // A serving device window's box: on selects `option` (clearing any other), off clears it when
  // it is the one selected.
  void setOption(int option, bool on);
  int selectedOption() const { return selected_; }
  bool serving() const;
  // Caption of the selected option, "" when none.
  std::string servingCaption() const;
  // The main window's caption for `mainTitle`.
  std::string mainCaption(const std::string& mainTitle) const;

  // Takes the serving window's grid: as many rows, its first kTransmittedColumns columns.
  void copyGrid(const LinkGrid& rows);
  const LinkGrid& grid() const { return grid_; }
  std::string text() const { return EncodeLinkText(grid_); }

 private:
  int selected_ = -1;
  LinkGrid grid_;
};

}  // namespace vantrel
