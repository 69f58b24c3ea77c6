#pragma once
// Temperature-data files a finished test has still to record. A test writes its files to this
// list before it tries the record and takes them off once they are in it, so a record that
// cannot be reached, or a program that dies half-way, leaves them here for `record sync`; the
// record finds a file it already has by its hash, so nothing is recorded twice.
// The list is "record-pending.txt" in the per-user data folder, one absolute path a line.
#include <string>
#include <vector>

namespace vantrel {

inline constexpr const char* kPendingRecordsFile = "record-pending.txt";

std::string PendingRecordsPath();

// Each change takes a lock file beside the list and rewrites it atomically, so two programs
// changing it at once lose nothing.
bool AddPendingRecords(const std::string& listPath, const std::vector<std::string>& files, std::string& problem);
bool RemovePendingRecords(const std::string& listPath, const std::vector<std::string>& files, std::string& problem);
std::vector<std::string> PendingRecords(const std::string& listPath);

}  // namespace vantrel
