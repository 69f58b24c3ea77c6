#pragma once
// The text that carries a grid between running copies: each cell followed by ETX (0x03), each
// row by EOT (0x04), the whole ended by NUL, in an area of 20000 bytes. There is no escaping, so
// the writer strips those three bytes from the cells and the reader never trusts the area's
// length or layout.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Rows of cells; row 0 is the heading row.
using LinkGrid = std::vector<std::vector<std::string>>;

inline constexpr std::size_t kLinkAreaSize = 20000;
inline constexpr char kCellEnd = '\x03';
inline constexpr char kRowEnd = '\x04';
// The transmitter publishes name, value, units, time and date.
inline constexpr int kTransmittedColumns = 5;
// The receiver adds its own enable mark in column 5.
inline constexpr int kReceiverColumns = 6;
inline constexpr int kReceiverMarkColumn = 5;

// The area's text for `grid`: `columns` cells per row (missing cells are empty), cut to
// kLinkAreaSize - 1 bytes, then NUL.
std::string EncodeLinkText(const LinkGrid& grid, int columns = kTransmittedColumns);

// Reception into a receiver grid of kReceiverColumns columns: blanks columns 1 to 4 of rows 1
// onwards, then writes the received cells of columns 0 to 4 (cells past column 4 are dropped so
// they never touch the enable mark). Only whole rows count: with three or more of them the grid
// takes their number; with fewer it keeps its row count. Reads at most kLinkAreaSize bytes, up to
// the first NUL.
void ReceiveLinkText(std::string_view area, LinkGrid& grid);

// Whether the area holds a whole row (an EOT before its first NUL, within kLinkAreaSize bytes).
// An area nothing was ever published into holds none: a notice over it carries no text.
bool LinkTextHasRow(std::string_view area);

}  // namespace vantrel
