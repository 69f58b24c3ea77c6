#include "app/text_tables.h"
// Placeholder until the tables land.
namespace vantrel {
namespace { const std::string kEmpty; }
const std::string& Message(int) { return kEmpty; }
const std::string& Caption(int) { return kEmpty; }
const std::string& PropertyCaption(int) { return kEmpty; }
const std::string& BalloonTip(int) { return kEmpty; }
}  // namespace vantrel
