#pragma once
// Which database holds the lab's record: a SQLite file (nothing to set up) or a PostgreSQL
// server that several benches share. Named by `--record WHERE` on a command, else by the first
// line of "record.txt" in the program folder, else "vantrel-record.sqlite" in the data folder.
// A password is never part of a spec: the PostgreSQL client library takes it from the user's
// ~/.pgpass or PGPASSWORD.
#include <optional>
#include <string>

namespace vantrel {

inline constexpr const char* kRecordSettingFile = "record.txt";
inline constexpr const char* kDefaultRecordFile = "vantrel-record.sqlite";

struct RecordLocation {
  enum class Engine { Sqlite, Postgres };
  Engine engine = Engine::Sqlite;
  std::string path;  // the SQLite file
  std::string user, host, database;
  int port = 5432;

  // What the program and the command line say when they name the record: the file, or the URI.
  std::string displayName() const;
};

struct RecordLocationParse {
  std::optional<RecordLocation> location;
  std::string problem;  // why the spec names no record
};

// A file path, or `postgresql://USER@HOST:PORT/DATABASE` (the port may be left out). A URI with a
// password, query options or missing parts is refused.
RecordLocationParse ParseRecordSpec(const std::string& spec);

// The spec given on the command line, else "record.txt", else the default file.
RecordLocationParse ResolveRecordLocation(const std::optional<std::string>& commandLineSpec);

}  // namespace vantrel
