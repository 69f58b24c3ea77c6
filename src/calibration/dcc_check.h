#pragma once
// Reading a Digital Calibration Certificate back: checked against the DCC schema (3.1.2) and the
// D-SI schema it imports (2.1.0) with libxml2, offline, then its results table taken out, so that a
// lab can check what it sends and what it receives. The schemas are the program's unchanged copies
// in its "dcc" folder ("dcc.xsd", "SI_Format.xsd" and the catalog that maps the import to the
// local copy: nothing is fetched).
#include <string>
#include <vector>

namespace vantrel {

// The program's schema folder: "dcc/" in the program folder, or the installed data folder's.
std::string DccSchemaFolder();

struct DccQuantity {
  std::string result;    // the result's name ("Test point 3", "Fitted coefficients: ...")
  std::string quantity;  // the quantity's refType ("setpoint", "reference", "reading", "error", "coefficient")
  std::string name;      // its name ("Error", "A" ...)
  std::string value, unit, uncertainty, coverageFactor, coverageProbability;
};

struct DccCheck {
  bool valid = false;
  // The schema's own messages, "line N: element ...: ...", when the file fails it; or why it
  // could not be checked at all (unreadable file, missing schema).
  std::vector<std::string> messages;
  std::string uniqueIdentifier;
  std::vector<DccQuantity> quantities;  // in document order
};

// Checks the DCC in `xml` (the file's bytes; `name` for the messages) against the schemas in
// `schemaFolder`.
DccCheck CheckDcc(const std::string& xml, const std::string& name, const std::string& schemaFolder);

}  // namespace vantrel
