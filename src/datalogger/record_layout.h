#pragma once
// The two layouts of a temperature-data file's records (".ctd": the current 10064-byte one and
// the earlier 5560-byte one) and how to tell which one a file holds. A file has no header, so
// its size tells the layout, unless a torn last record makes the size fit the other one or
// neither: then the first record's content decides.
#include <cstdint>
#include <string>
#include <string_view>

#include "datalogger/channel_record.h"

namespace vantrel {

enum class RecordLayout { Current, Earlier };

// Where the fields used to recognise and summarise a record lie in a layout.
struct LayoutPlaces {
  std::size_t size;
  std::size_t referenceMean;  // entry 0 of each array
  std::size_t channelMean;
  std::size_t setpoint;
  std::size_t label;
  std::size_t meanCount;
  std::size_t deviceType;
  std::size_t timeStamp;
};

const LayoutPlaces& placesOf(RecordLayout layout);

// The summary and recognition texts are string[20].
inline constexpr std::size_t kRecordTextWidth = 20;

// The string[20] at `offset` of `bytes`: its length byte is capped to the field and nothing past
// `bytes` is read.
std::string recordTextAt(std::string_view bytes, std::size_t offset);

// The layout of a file of `size` bytes whose first bytes are `head` (at least one record of each
// layout when the file has it). A size that fits both (0, or a multiple of 695 current records)
// or neither (a torn last record) is decided by which reading of the first record looks like one
// the program writes, the current layout on a tie. A size that fits only one layout decides
// unless the first record is a written one in the other layout and reads better there: a torn
// file whose size happens to fit the other layout.
RecordLayout chooseLayout(std::uint64_t size, std::string_view head);

// Whether the first record, read in `layout`, looks like one the program writes. A file whose
// first record does not is not trusted: its other records would be shown as garbage.
bool looksWritten(std::string_view head, RecordLayout layout);

}  // namespace vantrel
