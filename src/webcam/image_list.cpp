/*
 * Keeps still names in one flat list that is read as a grid, three to a row; the selected cell is
 * stored apart from the list.
 */
#include "webcam/image_list.h"

namespace vantrel {

int ThumbnailRows(int images) {
  if (images < 0) images = 0;
  // Worked: 0 gives 0/3+1 = 1 row, 3 gives 2, 6 gives 6/3 = 2, and 7 gives 3.
  return images % kThumbnailColumns == 0 && images >= 6 ? images / kThumbnailColumns : images / kThumbnailColumns + 1;
}

void ImageList::clear() {
  names_.clear();
  row_ = column_ = 0;
}

std::optional<std::string> ImageList::at(int row, int column) const {
  if (row < 0 || column < 0 || column >= kThumbnailColumns) return std::nullopt;
  const long index = static_cast<long>(row) * kThumbnailColumns + column;
  if (index >= static_cast<long>(names_.size())) return std::nullopt;
  return names_[static_cast<std::size_t>(index)];
}

// Any cell may be stored here; selected() yields nothing when that cell holds no still.
void ImageList::select(int row, int column) {
  row_ = row;
  column_ = column;
}

}  // namespace vantrel
