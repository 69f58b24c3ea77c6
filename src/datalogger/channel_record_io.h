#pragma once
// The byte layout of a channel record in a temperature-data file (".ctd"): 10064 bytes in the
// current layout, 5560 in the earlier one that old files still hold. Integers are 32-bit
// little-endian, the time stamp a little-endian IEEE double, texts length-prefixed (one length
// byte, the characters, zeros up to the field's size).
#include <string>
#include <string_view>

#include "datalogger/channel_record.h"

namespace vantrel {

// Exactly kChannelRecordSize bytes. Texts longer than their field are cut to it; unused bytes
// of every field and all padding are zero.
std::string encodeChannelRecord(const ChannelRecord& record);

// Reads a record of the current layout. A length byte larger than its field is capped at the
// field; a buffer shorter than a record leaves the fields it does not reach at their defaults
// (empty texts, zero numbers, status -1). Never reads outside `bytes`.
ChannelRecord decodeChannelRecord(std::string_view bytes);

// Reads a record of the earlier 5560-byte layout into the current fields; fields that layout
// lacks stay empty or zero. Same safety rules as decodeChannelRecord.
ChannelRecord decodeOldChannelRecord(std::string_view bytes);

// Appends one encoded record to `fileName` (created when missing): open, seek to the end, write,
// flush, close. Returns an empty string on success, otherwise a message naming the file.
std::string appendChannelRecord(const std::string& fileName, const ChannelRecord& record);

// Whether a set-point can be kept in a record: a finite value whose fixed-point text with six
// decimals fits the record's 20-character field. A number such as 1e308 parses, but would be
// stored, shown and sent as the "-1000" the formatting falls back to.
bool SetpointFitsRecord(double value);

}  // namespace vantrel
