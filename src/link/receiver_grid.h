#pragma once
// The receiver window's grid apart from its widgets: received rows, the receiver's own enable
// marks in column 5, and the silence rule. Time is passed in (monotonic milliseconds) so that the
// rule can be tested without waiting.
#include <cstdint>
#include <string_view>

#include "link/link_text.h"

namespace vantrel {

// A receiver that has heard nothing for this long shows its values as invalid, so that its
// datalogger never logs a silent server's last values as current.
inline constexpr std::int64_t kLinkSilenceMs = 5000;
inline constexpr const char* kLinkInvalidValue = "-1000";

class ReceiverGrid {
 public:
  explicit ReceiverGrid(std::int64_t nowMs = 0);

  // Takes the area's text.
  void receive(std::string_view area, std::int64_t nowMs);
  // Marks every value invalid once nothing has arrived for kLinkSilenceMs; true when it did so
  // now (it does it once per silence).
  bool checkSilence(std::int64_t nowMs);
  bool silent() const { return silent_; }
  // Column 5 of `row` (1 onwards): "TRUE" <-> "".
  void toggleMark(int row);
  bool marked(int row) const;

  const LinkGrid& grid() const { return grid_; }
  int rowCount() const { return static_cast<int>(grid_.size()); }

 private:
  LinkGrid grid_;
  std::int64_t lastHeardMs_;
  bool silent_ = false;
};

}  // namespace vantrel
