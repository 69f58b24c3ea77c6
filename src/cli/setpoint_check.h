#pragma once
// Set-points are checked where they enter (make-setup) and before a run starts, so that a text
// the number parser takes but no file or source can hold ("1e308") never becomes the "-1000" the
// formatting falls back to, sent to a bath as its set-point.
#include <cstddef>
#include <optional>
#include <string>

namespace vantrel {
class Instrument;
}

namespace vantrel::cli {

// Why `text` cannot be a set-point: not a plain decimal number (the only form a source is sent),
// longer than `fieldLength` (its field in the set-up file), too wide for the temperature-data
// record, or refused by `source` (its range or command length) when one is given. nullopt when
// it can.
std::optional<std::string> setpointProblem(const std::string& text, std::size_t fieldLength,
                                           const Instrument* source = nullptr);

}  // namespace vantrel::cli
