/*
 * Packs a grid into the link's shared-area text, with each cell ended by kCellEnd and each row by
 * kRowEnd, limited to kLinkAreaSize bytes including a closing NUL. It also unpacks that text into
 * a receiver's grid.
 */
#include "link/link_text.h"

#include <algorithm>

namespace vantrel {

namespace {

// These characters would split cells or rows, or end the text, so they are removed from cell text.
bool forbidden(char c) { return c == kCellEnd || c == kRowEnd || c == '\0'; }

void resizeRows(LinkGrid& grid, std::size_t rows) {
  grid.resize(rows);
  for (auto& row : grid) row.resize(kReceiverColumns);
}

}  // namespace

std::string EncodeLinkText(const LinkGrid& grid, int columns) {
  std::string text;
  for (const auto& row : grid) {
    for (int c = 0; c < columns; ++c) {
      if (static_cast<std::size_t>(c) < row.size())
        for (char ch : row[c])
          if (!forbidden(ch)) text.push_back(ch);
      text.push_back(kCellEnd);
    }
    text.push_back(kRowEnd);
    // Stops adding rows once the area is full; the cut just below drops any excess.
    if (text.size() >= kLinkAreaSize) break;
  }
  if (text.size() > kLinkAreaSize - 1) text.resize(kLinkAreaSize - 1);
  text.push_back('\0');
  return text;
}

void ReceiveLinkText(std::string_view area, LinkGrid& grid) {
  // At least two rows are kept: the heading row and one channel row.
  const std::size_t keptRows = std::max<std::size_t>(grid.size(), 2);
  resizeRows(grid, keptRows);
  // Row 0 and column 0 survive, so the heading row and the channel names stay between receptions;
  // only the transmitted values are cleared.
  for (std::size_t r = 1; r < grid.size(); ++r)
    for (int c = 1; c < kTransmittedColumns; ++c) grid[r][c].clear();

  // The area is read only up to its size limit and its first NUL.
  area = area.substr(0, std::min(area.size(), kLinkAreaSize));
  area = area.substr(0, area.find('\0'));
  std::string cell;
  std::size_t row = 0;
  int column = 0;
  for (char ch : area) {
    if (ch == kCellEnd) {
      // Cells past the transmitted columns are skipped, but the column count still rises.
      if (column < kTransmittedColumns) {
        if (row >= grid.size()) resizeRows(grid, row + 1);
        grid[row][column] = cell;
      }
      cell.clear();
      ++column;
    } else if (ch == kRowEnd) {
      ++row;
      column = 0;
      cell.clear();
    } else {
      cell.push_back(ch);
    }
  }
  // A row cut before its EOT is not counted; it was written only into rows the grid drops now.
  resizeRows(grid, row > 2 ? row : keptRows);
}

bool LinkTextHasRow(std::string_view area) {
  // A complete row needs at least one kRowEnd before the first NUL.
  area = area.substr(0, std::min(area.size(), kLinkAreaSize));
  area = area.substr(0, area.find('\0'));
  return area.find(kRowEnd) != std::string_view::npos;
}

}  // namespace vantrel
