#include "record/record_location.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(parse.location->displayName(), c.shown);
  }
}

}  // namespace
}  // namespace vantrel
