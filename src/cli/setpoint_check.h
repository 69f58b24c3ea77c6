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

// A set-point in force keeps two decimals (the test records it so and hands it to the source so):
// why `text` has more, naming the value it would become; nullopt when it has two or fewer.
std::optional<std::string> setpointDecimalsProblem(const std::string& text);

// Why a test's spread tolerance or offset limit can never be met: a spread must be above 0 (the
// spread of the readings is compared "below the tolerance"), an offset limit at least 0. nullopt
// when it can be met; `text` is known to be a plain decimal.
std::optional<std::string> spreadToleranceProblem(const std::string& text);
std::optional<std::string> offsetLimitProblem(const std::string& text);

}  // namespace vantrel::cli
