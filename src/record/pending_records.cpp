/*
 * Keeps a plain text list of files, one absolute path per line. Every change goes through
 * changeList, which takes a lock file beside the list, reads the list, changes it in memory and
 * writes it back whole and atomically. Two programs changing the list at once therefore take
 * turns. Paths are made absolute and normalised both when added and when removed, so a file named
 * relatively or absolutely matches one entry.
 */
#include "record/pending_records.h"

#include <QLockFile>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {

namespace {

// Another program's lock is waited for up to 10 s before the change is given up as held.
constexpr int kLockWaitMs = 10000;
// A change holds the lock for a few milliseconds. A lock file older than this was left by a
// program that died, possibly before it wrote its process number into it (which would let the
// next one see at once that its holder is gone).
constexpr int kStaleLockMs = 3000;

std::vector<std::string> readList(const std::string& listPath) {
  std::vector<std::string> files;
  std::ifstream in(listPath, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Drops the carriage return of a CRLF line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Empty lines are skipped and a repeated path is kept once, in first-seen order. A list that
    // does not exist reads as empty, because the stream fails and the loop never runs.
    if (!line.empty() && std::find(files.begin(), files.end(), line) == files.end()) files.push_back(line);
  }
  return files;
}

std::string absolute(const std::string& file) {
  std::error_code ec;
  const auto path = std::filesystem::absolute(file, ec);
  // When the path cannot be made absolute, it is kept as given.
  return ec ? file : path.lexically_normal().string();
}

template <class Change>
bool changeList(const std::string& listPath, Change change, std::string& problem) {
  std::error_code ec;
  const auto folder = std::filesystem::path(listPath).parent_path();
  // The folder is created first so that the lock and the list can be made in a new data folder. A
  // failure here is ignored; it shows up as a lock or write problem instead.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  QLockFile lock(QString::fromStdString(listPath + ".lock"));
  // A lock file older than 3 s is treated as stale and may be taken over by tryLock.
  lock.setStaleLockTime(kStaleLockMs);
  if (!lock.tryLock(kLockWaitMs)) {
    problem = "the list of files still to record, " + listPath + ", is held by another program";
    return false;
  }
  std::vector<std::string> files = readList(listPath);
  change(files);
  std::string bytes;
  for (const std::string& f : files) bytes += f + '\n';
  std::string error;
  if (!writeFileAtomically(listPath, bytes, &error)) {
    problem = "the list of files still to record cannot be written: " + error;
    return false;
  }
  return true;
}

}  // namespace

std::string PendingRecordsPath() { return userDataFolder() + kPendingRecordsFile; }

bool AddPendingRecords(const std::string& listPath, const std::vector<std::string>& files, std::string& problem) {
  return changeList(
      listPath,
      [&](std::vector<std::string>& list) {
        for (const std::string& f : files)
          if (const std::string a = absolute(f); std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
      },
      problem);
}

bool RemovePendingRecords(const std::string& listPath, const std::vector<std::string>& files, std::string& problem) {
  return changeList(
      listPath,
      [&](std::vector<std::string>& list) {
        // Paths are compared in the same absolute form that AddPendingRecords stores, so every
        // entry equal to that form is removed.
        for (const std::string& f : files) list.erase(std::remove(list.begin(), list.end(), absolute(f)), list.end());
      },
      problem);
}

std::vector<std::string> PendingRecords(const std::string& listPath) { return readList(listPath); }

}  // namespace vantrel
