#pragma once
// The stores every server test runs on: SQLite always, PostgreSQL when HEARTLINE_TEST_POSTGRES
// holds a connection URI.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/data/TempDir.h"

namespace server {

// "Sqlite", plus "Postgres" when HEARTLINE_TEST_POSTGRES is set.
std::vector<std::string> TestStoreKinds();

// A database of that kind that no other test uses: a file in `dir`, or a fresh PostgreSQL schema.
std::string FreshStoreUri(const std::string& kind, const engine::TempDir& dir);

// "sqlite:" and the file heartline.db in `dir`, holding a few pages of saves, closed again.
std::string SqliteFileWithSaves(const engine::TempDir& dir);

// Damages every page after the first of an SQLite file, so that its quick check fails.
void DamageSqliteFile(const std::filesystem::path& file);

}  // namespace server
