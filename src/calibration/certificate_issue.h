#pragma once
// What makes a calibration certificate one a laboratory can issue (ISO/IEC 17025, 7.8.2 and
// 7.8.4) beyond the run's numbers: who calibrated (the laboratory), for whom (the customer), its
// unique number, the dates, the traceability of the reference standard and who authorised it.
//
// The laboratory comes from a small file, "laboratory.txt" in the program folder or named on the
// command line, one `key=value` a line in UTF-8 ("#" starts a comment line):
//   name=...           the laboratory's name                      (required)
//   address=...        its postal address on one line             (required)
//   country=DE         ISO 3166 two-letter country code           (required)
//   email=...          where the customer writes to               (required)
//   phone=...          optional
//   accreditation=...  the accreditation code, where accredited   (optional)
//   signer=...         who authorises certificates                (required, or --signer)
//   role=...           the signer's role                          (required, or --role)
//   pattern=...        how certificate numbers taken from the lab's record read, e.g.
//                      TC-{year}-{n:4} (year of issue, a counter of at least 4 digits) (optional)
// A line that does not read, an unknown key or a key given twice is refused by its line number.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

struct Laboratory {
  std::string name, address, country, email, phone, accreditation, signer, role;
  std::string pattern;  // certificate numbers from the record; "" when the laboratory gives none
};

struct LaboratoryLoad {
  bool ok = false;
  bool readable = false;  // the file could be read (a refusal is then about its content)
  Laboratory laboratory;
  int line = 0;           // the refused line (from 1)
  std::string message;    // "laboratory.txt line 3: ..." when refused
};
LaboratoryLoad ParseLaboratoryFile(std::string_view text, std::string_view name = "laboratory file");
LaboratoryLoad LoadLaboratoryFile(const std::string& path);
// "laboratory.txt": the file the program reads when none is named.
inline constexpr const char* kLaboratoryFileName = "laboratory.txt";

struct Customer {
  std::string name, address, email;
};

struct CertificateIssue {
  std::optional<Laboratory> laboratory;
  Customer customer;
  std::string number;        // unique among the laboratory's certificates
  std::string maker;         // who made the unit; the records do not say
  std::string received;      // YYYY-MM-DD the item was received; optional
  std::string issued;        // YYYY-MM-DD of issue (today)
  std::string signer, role;  // given on their own, they win over the laboratory file's
  bool draft = false;        // missing items are left blank and every page says "DRAFT"
};

// The signer and role that hold: those given on their own, else the laboratory file's.
std::pair<std::string, std::string> Authorisation(const CertificateIssue& issue);

// A date as YYYY-MM-DD of a real day; nothing for anything else.
std::optional<std::string> IsoDate(std::string_view text);

// The items a final certificate needs that `issue` lacks, each named as the operator supplies it
// ("the laboratory's name (laboratory file)", "the certificate number (--number)" ...).
std::vector<std::string> MissingIssueItems(const CertificateIssue& issue);

}  // namespace vantrel
