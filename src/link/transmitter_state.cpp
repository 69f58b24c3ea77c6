/*
 * Keeps the transmitter's one selected serving option, or -1 for none, and a fixed-width copy of
 * the grid it publishes. setOption decides what the captions show, and copyGrid replaces the grid
 * that text() encodes.
 */
#include "link/transmitter_state.h"

#include "link/serving_devices.h"

namespace vantrel {

// Until a grid is copied, the transmitter holds 10 rows of kTransmittedColumns empty cells.
TransmitterState::TransmitterState() : grid_(10, std::vector<std::string>(kTransmittedColumns)) {}

void TransmitterState::setOption(int option, bool on) {
  // An option outside the caption list is ignored, so selected_ always indexes
  // ServingOptionCaptions() or is -1.
  if (option < 0 || option >= static_cast<int>(ServingOptionCaptions().size())) return;
  if (on) selected_ = option;
  else if (selected_ == option) selected_ = -1;
}

// The options exclude each other, so at most one is selected.
bool TransmitterState::serving() const { return selected_ >= 0; }

std::string TransmitterState::servingCaption() const {
  return serving() ? std::string(ServingOptionCaptions()[selected_]) : std::string();
}

std::string TransmitterState::mainCaption(const std::string& mainTitle) const {
  return serving() ? mainTitle + " Server: " + servingCaption() : mainTitle;
}

// Rows with more columns are cut to kTransmittedColumns, and shorter rows are padded with empty
// cells, so every row has the same width.
void TransmitterState::copyGrid(const LinkGrid& rows) {
  grid_.assign(rows.size(), std::vector<std::string>(kTransmittedColumns));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size() && c < kTransmittedColumns; ++c) grid_[r][c] = rows[r][c];
}

}  // namespace vantrel
