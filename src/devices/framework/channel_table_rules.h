#pragma once
// How a device window's channels reach the datalogger's channel table: the label tag, which rows
// may serve as reference or set-point, whether it takes set-points from the table, and how its
// active-channel indicator marks a row. Declared with the instrument, read by the datalogger.
#include <array>
#include <string_view>

namespace vantrel {

// How the active-channel indicator marks a grid row. Row and IndexPlusOne both end up as "the
// grid row named by the indicator's integer": block-cycle windows show the row being read,
// scanning windows show activeChannel() + 1, and the adapters supply the text as shown.
enum class MarkerConvention {
  Row,
  IndexPlusOne,
  RowOrStarWhenNotInteger,  // a non-integer indicator marks every row
  AlwaysStar,
  Never,
};

enum class LabelForm {
  NumberTagNamePort,  // "3 Block  Proc Var COM4"
  NumberTagName,      // "3 ABlock  Proc Var" (no blank, no port)
  NameOnly,           // the channel name alone
};

using ReferenceRule = std::array<std::string_view, 3>;
// Sources: "Proc" rows may be reference.
inline constexpr ReferenceRule kProcRows{"Proc", "", ""};
inline constexpr ReferenceRule kProcOrIndicatorRows{"Proc", "Indicator", ""};
// Thermometers and readouts: every row may be reference.
inline constexpr ReferenceRule kEveryRow{"", "", ""};

struct DeviceKind {
  std::string_view windowClass = {};
  std::string_view tag = {};  // literal, blanks included
  // Substrings of the label that make a row eligible as reference. All empty: every row is.
  ReferenceRule referenceRule = kEveryRow;
  // Set-point kinds: rows whose label contains "Setpoint" are set-point rows (and win over the
  // reference rule); rows matching neither rule cannot be chosen.
  bool setpointKind = false;
  // The kind's set-point field and send operation take the current set-point.
  bool handsOver = false;
  MarkerConvention marker = MarkerConvention::Row;
  LabelForm label = LabelForm::NumberTagNamePort;

  bool everyRowIsReference() const { return referenceRule[0].empty(); }
};

}  // namespace vantrel
