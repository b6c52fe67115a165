#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/prefs/preference_store_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Kiln {

// The persistent key-value preference store: 32-bit integers and texts under text keys, kept in
// one SQLite file. A key holds one kind at a time; every write is committed before it returns, so
// another store on the same file (in this process or another) reads it at once.
// Used from the main thread only. Failures throw PreferenceStoreError.
class PreferenceStore {
 public:
  // Opens the store in `file`, creating the file when it does not exist. An existing file that is
  // not a preference store is left untouched and reported.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Reads give the default when the key is missing or holds the other kind.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, int32_t value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::filesystem::path& File() const { return _file; }

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  explicit PreferenceStore(const std::filesystem::path& file);

  void Connect();
  bool ReadSchema();
  void Execute(const char* sql);
  Statement Prepare(const char* sql);
  // `action` names what was being done ("write preference \"K\"") in the error thrown.
  void Bind(const std::string& action, sqlite3_stmt* statement, int index, const std::string& text);
  // Binds `key` as the first parameter and steps; true when the statement gave a row.
  bool Read(sqlite3_stmt* statement, const std::string& key) const;
  // Runs the bound statements in one transaction and commits it, or rolls it back and throws.
  void Write(const std::string& action, std::initializer_list<sqlite3_stmt*> statements);
  [[noreturn]] void Fail(const std::string& action) const;
  [[noreturn]] void FailOpen(const std::string& action) const;

  std::filesystem::path _file;
  std::unique_ptr<sqlite3, CloseDatabase> _db;
  Statement _begin, _commit, _rollback;
  Statement _getInt, _getText, _hasKey;
  Statement _putInt, _putText, _deleteInt, _deleteText, _clearInts, _clearTexts;
};

}  // namespace Kiln
