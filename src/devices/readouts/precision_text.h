#pragma once
// What the precision readouts add to the precision family's texts: the line end of their
// replies, their unit texts and commands. Standards, settings lists, configuration strings and
// the reading rule are the family's (devices/precision).
#include <string>
#include <string_view>

namespace vantrel {

// "C", "F", "K", "Probe" for unit codes 0..3; empty otherwise.
std::string unitText(int unitCode);
// "SENSE:TEMP:UNIT C\n" ... for codes 0..2, empty for probe output.
std::string unitCommand(int unitCode);

// The reply without a trailing CR and/or LF; nothing else is cut.
std::string_view withoutLineEnd(std::string_view reply);
// The reading of a "MEASURE:CHANNEL?" reply: the text after the first ",", "-1000"
// without one, for a non-number or for more than 11 characters.
std::string readingAfterComma(std::string_view reply);
// The reading of a "FETCH" reply: as above, or the whole reply when it is a bare number.
std::string fetchedReading(std::string_view reply);

}  // namespace vantrel
