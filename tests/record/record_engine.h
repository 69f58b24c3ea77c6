#pragma once
// The record the tests write to, on the engine this run is for: a SQLite file in a scratch folder,
// or, when VANTREL_RECORD_PG_STATE names the state file of the throw-away PostgreSQL server the
// test run started (scripts/pg_throwaway.sh), a fresh database on that server. A PostgreSQL run
// whose server cannot be reached fails; it never passes by testing nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "record/record_connection.h"
#include "record/record_location.h"
#include "support/qt_test_app.h"
#include "support/temp_folder.h"

namespace vantrel::testing_support {

inline bool onPostgres() { return std::getenv("VANTREL_RECORD_PG_STATE") != nullptr; }

class ScratchRecord {
 public:
  ScratchRecord() : folder_("record" + std::to_string(++instances_)) {
    qtTestApp();
    if (!onPostgres()) {
      location_.path = folder_.file("record.sqlite");
      return;
    }
    std::ifstream state(std::getenv("VANTREL_RECORD_PG_STATE"));
    std::string uri;
    std::getline(state, uri);
    const auto server = ParseRecordSpec(uri);
    if (!server.location) {
      ADD_FAILURE() << "no throw-away PostgreSQL server: " << std::getenv("VANTREL_RECORD_PG_STATE") << " gives \"" << uri << "\"";
      return;
    }
    static int counter = 0;
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    {
      QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "record-test-admin");
      admin.setHostName(QString::fromStdString(server.location->host));
      admin.setPort(server.location->port);
      admin.setUserName(QString::fromStdString(server.location->user));
      admin.setDatabaseName(QString::fromStdString(server.location->database));
      if (!admin.open()) {
        ADD_FAILURE() << "the throw-away PostgreSQL server cannot be reached: " << admin.lastError().text().toStdString();
      } else {
        QSqlQuery query(admin);
        // The name is made here from the process number and a counter, never from outside.
        if (!query.exec(QString::fromStdString("CREATE DATABASE " + name)))
          ADD_FAILURE() << "cannot make a test database: " << query.lastError().text().toStdString();
      }
      admin.close();
    }
    QSqlDatabase::removeDatabase("record-test-admin");
    location_ = *server.location;
    location_.database = name;
  }

  const RecordLocation& location() const { return location_; }
  const TempFolder& folder() const { return folder_; }

  std::unique_ptr<RecordConnection> open(int upToVersion = RecordSchemaVersion()) {
    std::string problem;
    auto record = RecordConnection::open(location_, problem, upToVersion);
    EXPECT_TRUE(record) << problem;
    return record;
  }

 private:
  static inline int instances_ = 0;
  TempFolder folder_;
  RecordLocation location_;
};

}  // namespace vantrel::testing_support
