#pragma once
// Reference standards and their own certificates. A standard is known by its serial (the serial
// the reference coefficients and so every record name); recording a serial again adds its new
// certificate, and every earlier one is kept. A standard is overdue the day after its due date
// and due soon within 30 days of it.
#include <optional>
#include <string>
#include <vector>

#include "record/record_connection.h"

namespace vantrel {

inline constexpr int kDueSoonDays = 30;

struct StandardCertificate {
  std::string serial, model, number, lab, issued, due;  // dates YYYY-MM-DD
  std::string uncertainty;      // expanded U and k per range, as the certificate states them
  std::string coefficientsFile;
};

bool AddStandardCertificate(RecordConnection& record, const StandardCertificate& certificate, std::string& problem);

enum class DueState { Ok, DueSoon, Overdue };
// From two YYYY-MM-DD dates; a date that does not read counts as overdue, never as fine.
DueState DueStateOn(const std::string& due, const std::string& day);
// "ok", "due soon", "overdue".
std::string DueStateText(DueState state);

struct StandardLine {
  std::string serial, model, number, lab, issued, due;
  DueState state = DueState::Ok;
};

// Each standard with its latest certificate and its state on `today`, by serial.
bool ListStandards(RecordConnection& record, const std::string& today, std::vector<StandardLine>& lines,
                   std::string& problem);

// The certificate of standard `serial` in force on `day` (the latest issued on or before it):
// nothing when the record does not know the standard or it had no certificate by then.
bool StandardOn(RecordConnection& record, const std::string& serial, const std::string& day,
                std::optional<StandardLine>& line, std::string& problem);

// What Start says of the reference standard on `today`: "" when it is fine or unknown to the
// record; a warning for one due soon; a refusal (overdue = true) for one past its due date.
struct StartCheck {
  bool overdue = false;
  std::string message;
};
StartCheck CheckStandardAtStart(RecordConnection& record, const std::string& serial, const std::string& today,
                                std::string& problem);

// Today as YYYY-MM-DD (local time).
std::string TodayText();

}  // namespace vantrel
