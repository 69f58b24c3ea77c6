/*
 * Checks how the record's place is read: ParseRecordSpec turns a file path or a postgresql URI
 * into a RecordLocation with its engine, user, host, port, database and shown name, or refuses it
 * with a problem text. ResolveRecordLocation chooses between the command line's spec, the setting
 * file in the program folder and the default file.
 */
#include "record/record_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/scratch_program_folder.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

TEST(RecordLocation, ReadsFilesAndPostgresUris) {
  struct Case {
    const char* spec;
    bool ok;
    RecordLocation::Engine engine;
    const char* user;
    const char* host;
    int port;
    const char* database;
    const char* shown;
  };
  using E = RecordLocation::Engine;
  // Each row gives the spec, whether it parses and, on success, the fields expected; the other
  // fields of refused rows are not checked. The file rows expect port 5432 too, so a location
  // keeps that port when no URI sets one.
  const Case cases[] = {
      {"/srv/lab/record.sqlite", true, E::Sqlite, "", "", 5432, "", "/srv/lab/record.sqlite"},
      {"record.sqlite", true, E::Sqlite, "", "", 5432, "", "record.sqlite"},
      {"postgresql://lab@db.example:6543/calibrations", true, E::Postgres, "lab", "db.example", 6543, "calibrations",
       "postgresql://lab@db.example:6543/calibrations"},
      {"postgresql://lab@db.example/calibrations", true, E::Postgres, "lab", "db.example", 5432, "calibrations",
       "postgresql://lab@db.example:5432/calibrations"},
      {"postgresql://lab@[::1]:5433/rec", true, E::Postgres, "lab", "::1", 5433, "rec", "postgresql://lab@[::1]:5433/rec"},
      // A password in the URI would be stored in "record.txt" or a shell history: refused.
      {"postgresql://lab:secret@db/rec", false, E::Postgres, "", "", 0, "", ""},
      {"postgresql://db:5432/rec", false, E::Postgres, "", "", 0, "", ""},
      {"postgresql://lab@db:99999/rec", false, E::Postgres, "", "", 0, "", ""},
      {"postgresql://lab@db:54x/rec", false, E::Postgres, "", "", 0, "", ""},
      {"postgresql://lab@db:5432/", false, E::Postgres, "", "", 0, "", ""},
      {"postgresql://lab@db/rec?sslmode=disable", false, E::Postgres, "", "", 0, "", ""},
      {"mysql://lab@db/rec", false, E::Postgres, "", "", 0, "", ""},
      {"", false, E::Sqlite, "", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    const auto parse = ParseRecordSpec(c.spec);
    // An ASSERT inside the loop ends the whole test at the first row whose success differs from
    // the table, with SCOPED_TRACE naming that row's spec.
    ASSERT_EQ(parse.location.has_value(), c.ok) << parse.problem;
    if (!c.ok) {
      EXPECT_FALSE(parse.problem.empty());
      EXPECT_EQ(parse.problem.find("secret"), std::string::npos) << "a password is never repeated";
      continue;
    }
    EXPECT_EQ(parse.location->engine, c.engine);
    EXPECT_EQ(parse.location->user, c.user);
    EXPECT_EQ(parse.location->host, c.host);
    EXPECT_EQ(parse.location->port, c.port);
    EXPECT_EQ(parse.location->database, c.database);
    // The shown name carries the port, 5432 when the URI gave none, and puts an IPv6 host back in
    // brackets, so the host "::1" is shown as "[::1]".
    EXPECT_EQ(parse.location->displayName(), c.shown);
  }
}

// "record.txt" in the program folder names the record; without it the default file is used, and
// a pipe in its place is refused at once instead of holding the command up.
TEST(RecordLocation, TheProgramFoldersSettingIsReadWithABound) {
  testing_support::ScratchProgramFolder folder("vantrel-record-location");
  const std::string setting = (folder.path() / kRecordSettingFile).string();
  auto resolved = ResolveRecordLocation(std::nullopt);
  ASSERT_TRUE(resolved.location) << resolved.problem;
  EXPECT_TRUE(resolved.location->path.ends_with(kDefaultRecordFile));

  // Only the first line counts: its trailing space and carriage return are dropped, and the
  // "ignored" line after it does not change the result.
  testing_support::writeBytes(setting, "postgresql://lab@db.example:6543/calibrations \r\nignored\r\n");
  resolved = ResolveRecordLocation(std::nullopt);
  ASSERT_TRUE(resolved.location) << resolved.problem;
  EXPECT_EQ(resolved.location->displayName(), "postgresql://lab@db.example:6543/calibrations");
  // The command line's choice comes first.
  EXPECT_EQ(ResolveRecordLocation(std::string("/srv/other.sqlite")).location->path, "/srv/other.sqlite");

  std::filesystem::remove(setting);
  // A named pipe with no writer would hold up a plain read; the test expects a refusal naming the
  // setting's path instead.
  ASSERT_EQ(::mkfifo(setting.c_str(), 0600), 0);
  resolved = ResolveRecordLocation(std::nullopt);
  EXPECT_FALSE(resolved.location);
  EXPECT_NE(resolved.problem.find(setting), std::string::npos) << resolved.problem;
}

}  // namespace
}  // namespace vantrel
