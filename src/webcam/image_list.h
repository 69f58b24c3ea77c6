#pragma once
// The stills a webcam window has taken since it was created or last started, laid out three to a
// row in its thumbnail grid, and the thumbnail chosen for the large view.
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

inline constexpr int kThumbnailColumns = 3;

// Rows of the thumbnail grid for `images` stills: 1 or 2 give 1 row, 3 to 6 give 2, 7 to 9 give 3.
int ThumbnailRows(int images);

class ImageList {
 public:
  void add(const std::string& fileName) { names_.push_back(fileName); }
  // Empties the list and selects row 0, column 0 ("Start").
  void clear();
  int count() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& names() const { return names_; }
  int rows() const { return ThumbnailRows(count()); }
  // The still in a grid cell, if there is one.
  std::optional<std::string> at(int row, int column) const;

  void select(int row, int column);
  int selectedRow() const { return row_; }
  int selectedColumn() const { return column_; }
  std::optional<std::string> selected() const { return at(row_, column_); }

 private:
  std::vector<std::string> names_;
  int row_ = 0, column_ = 0;
};

}  // namespace vantrel
