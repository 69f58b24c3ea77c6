#pragma once
// Certificate numbers from the record: the laboratory's pattern (`pattern=TC-{year}-{n:4}` in
// "laboratory.txt": the year of issue and a counter of at least 4 digits) filled from a counter
// row that every bench sharing the record takes its next value from inside its transaction. A
// number is never given twice, also when two benches issue at the same moment, and never reused:
// a counter only goes up. Issuing again for a calibration gives a new number that supersedes the
// earlier one.
#include <optional>
#include <string>

#include "record/record_connection.h"

namespace vantrel {

// The number for counter value `n` in the year `year`; nothing with `problem` set for a pattern
// without exactly one {n} or {n:D} (D from 1 to 9), or with another {...}.
std::optional<std::string> FormatCertificateNumber(const std::string& pattern, int year, long long n,
                                                   std::string* problem = nullptr);

struct IssuedNumber {
  long long certificateId = 0;
  std::string number;
  int revision = 1;
  std::string supersedes;  // the earlier certificate's number, "" for the first
};

// Takes the next number for `calibrationId` issued on `issued` (YYYY-MM-DD), in one transaction.
bool IssueCertificateNumber(RecordConnection& record, long long calibrationId, const std::string& pattern,
                            const std::string& issued, const std::string& authorisedBy, IssuedNumber& number,
                            std::string& problem);

// The customer a certificate of calibration `calibrationId` was issued to becomes its unit's owner
// (the latest certificate's customer, when they differ).
bool SetUnitOwner(RecordConnection& record, long long calibrationId, const std::string& owner, std::string& problem);

// Keeps the hash of the PDF written under the number.
bool SetCertificatePdfHash(RecordConnection& record, long long certificateId, const std::string& hash,
                           std::string& problem);

}  // namespace vantrel
