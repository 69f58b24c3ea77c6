#pragma once
// Names of the temperature-data files (".ctd"): base + "-" + (p + 1) + "-" + label + "-" + serial
// + ".ctd" for the channel record p.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Replaces every \ / : * ? " < > | by "_" so the text can be part of a file name.
std::string cleanFileNamePart(std::string_view text);
bool hasFileNameCharacters(std::string_view text);

// The serial of record p: the "Serial Number" cell of units-under-test row p + 1 (`unitSerials`
// entry p), or " None" when there is no such row. Not cleaned.
std::string unitSerialOfRecord(const std::vector<std::string>& unitSerials, std::size_t p);

// The temperature-data file of record p. The label is cut to the record's 20 characters; label
// and serial are cleaned of path characters (a port name such as /dev/ttyUSB0 can be part of a
// label).
std::string ctdFileName(const std::string& storeFileBase, std::size_t p, std::string_view label,
                        std::string_view serial);

// The information text shown at Start for a serial that the file name will change.
std::string serialChangeNotice(std::string_view serial);
// One notice per non-empty serial that holds such characters, in row order.
std::vector<std::string> serialChangeNotices(const std::vector<std::string>& unitSerials);

}  // namespace vantrel
