#pragma once
// Certificates whose numbers come from the lab's record: used when `--record WHERE` is given or
// "record.txt" names a record, for a final certificate without --number. Each unit's calibration
// is recorded (or found by its file's hash), its reference standard must not have been overdue on
// the calibration date, and the record's certificate of that standard is what the certificate
// states for traceability. Numbers are taken only once every unit's certificate can be made.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "record/certificate_numbers.h"
#include "record/record_connection.h"

namespace vantrel::cli {

bool CertificatesUseRecord(const std::optional<std::string>& spec);

struct UnitInRecord {
  long long calibrationId = 0;
  std::string standardCertificate;  // "K-200, Lab A, issued 2024-01-05, due 2025-01-05"; "" when unknown
  IssuedNumber number;
};

// Records (or finds) the calibration of `file` and checks its reference standard. Nothing, with
// the reason, when the certificate must be refused or the record fails.
std::optional<UnitInRecord> UnitFromRecord(RecordConnection& record, const std::string& file, std::string& refusal);

}  // namespace vantrel::cli
