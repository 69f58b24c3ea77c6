#pragma once
// The record's tables, the same for SQLite and PostgreSQL, as a list of forward migrations: step
// N brings a record of schema N-1 to N. A record made by an older program opens in a newer one;
// a step once released never changes, a new one is appended.
#include <string>
#include <vector>

#include "record/record_location.h"

namespace vantrel {

// The schema this program writes.
int RecordSchemaVersion();

// The statements of step `version` (from 1) for `engine`. Only the key column's type differs
// between the engines.
std::vector<std::string> RecordMigration(int version, RecordLocation::Engine engine);

}  // namespace vantrel
