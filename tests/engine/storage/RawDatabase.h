#pragma once
// A plain SQLite connection to a store's file, for tests that look under the store or hold its locks.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace engine::storage_test {

class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        }
    }
    ~RawDatabase() { sqlite3_close(db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs every statement in `sql`; a failure fails the test.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : sqlite3_errmsg(db));
        }
        sqlite3_free(error);
    }

    // The first column of the first row, or SQLite's message when the statement fails.
    std::string First(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            result = sqlite3_errmsg(db);
        } else if (const int code = sqlite3_step(statement); code == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text ? text : "";
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* db = nullptr;  // owned
};

}  // namespace engine::storage_test
