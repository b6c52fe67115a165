#include "platform/prefs/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Kiln {
namespace {

// Long enough to ride out another connection's commit or checkpoint, short enough not to freeze a frame
// for long when some other program holds the file.
constexpr int kBusyTimeoutMs = 1000;

// The stored statements are compared verbatim when a file is opened: a file with any other tables,
// indexes, views or triggers belongs to something else and is not touched. The checks keep stored
// values readable as what the store hands out, whatever else writes to the file.
constexpr const char* kIntsTable =
    "CREATE TABLE ints (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL CHECK (typeof(value) = "
    "'integer' AND value BETWEEN -2147483648 AND 2147483647)) WITHOUT ROWID";
constexpr const char* kTextsTable =
    "CREATE TABLE texts (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL CHECK (typeof(value) = "
    "'text')) WITHOUT ROWID";
constexpr const char* kSchemaQuery =
    "SELECT sql FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";

int CollectText(void* rows, int, char** values, char**) {
  static_cast<std::vector<std::string>*>(rows)->emplace_back(values[0] != nullptr ? values[0] : "");
  return 0;
}

// Resets a statement when leaving the scope, so that no read keeps a snapshot of the file open.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
  ~ResetOnExit() { sqlite3_reset(_statement); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* _statement;
};

// With its length, so texts holding "\0" keep all their bytes.
int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// Makes an empty file (SQLite takes it as a new database). SQLite retries a create that failed as
// a read-only open and keeps that attempt's reason, "No such file or directory" for a folder that
// is write-protected; creating the file here reports the reason the creation itself failed for.
void CreateEmptyFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw PreferenceStoreError("cannot create preference file " + file.string() + ": " + std::strerror(errno));
  ::close(fd);
}

}  // namespace

void PreferenceStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PreferenceStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(file));
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : _file(file) {
  Connect();
  // Nothing is written before the file has been recognised as empty or as a preference store.
  const bool empty = ReadSchema();
  std::vector<std::string> mode;
  if (sqlite3_exec(_db.get(), "PRAGMA journal_mode = WAL", CollectText, &mode, nullptr) != SQLITE_OK)
    FailOpen("cannot set up preference file");
  if (mode.empty() || mode.front() != "wal")
    throw PreferenceStoreError("preference file " + _file.string() + " cannot use a write-ahead journal");
  // A commit survives the game being killed at once; only a power cut can lose the last few
  // writes (the file stays intact). Waiting for the disk on every write would cost ten times more.
  Execute("PRAGMA synchronous = NORMAL");
  if (empty) {
    Execute("BEGIN IMMEDIATE");
    // Another process may have set the file up in the meantime.
    if (ReadSchema()) {
      Execute(kIntsTable);
      Execute(kTextsTable);
    }
    Execute("COMMIT");
  }

  _begin = Prepare("BEGIN IMMEDIATE");
  _commit = Prepare("COMMIT");
  _rollback = Prepare("ROLLBACK");
  _getInt = Prepare("SELECT value FROM ints WHERE key = ?1");
  _getText = Prepare("SELECT value FROM texts WHERE key = ?1");
  _hasKey = Prepare("SELECT EXISTS (SELECT 1 FROM ints WHERE key = ?1) OR EXISTS (SELECT 1 FROM texts WHERE key = ?1)");
  _putInt = Prepare("INSERT INTO ints (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  _putText = Prepare("INSERT INTO texts (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  _deleteInt = Prepare("DELETE FROM ints WHERE key = ?1");
  _deleteText = Prepare("DELETE FROM texts WHERE key = ?1");
  _clearInts = Prepare("DELETE FROM ints");
  _clearTexts = Prepare("DELETE FROM texts");
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Connect() {
  std::error_code ignored;
  const bool existed = std::filesystem::exists(_file, ignored);
  if (!existed) CreateEmptyFile(_file);
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  _db.reset(db);
  if (rc != SQLITE_OK) FailOpen(existed ? "cannot open preference file" : "cannot create preference file");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // SQLite falls back to reading only when the file is write-protected; every write would fail later.
  if (sqlite3_db_readonly(db, "main") == 1)
    throw PreferenceStoreError("preference file " + _file.string() + " is read-only");
}

// True when the file holds no tables yet; throws when it is not a preference store.
bool PreferenceStore::ReadSchema() {
  std::vector<std::string> tables;
  const int rc = sqlite3_exec(_db.get(), kSchemaQuery, CollectText, &tables, nullptr);
  if ((rc & 0xff) == SQLITE_NOTADB)
    throw PreferenceStoreError("preference file " + _file.string() + " is not an SQLite database");
  if (rc != SQLITE_OK) FailOpen("cannot read preference file");
  if (tables.empty()) return true;
  if (tables != std::vector<std::string>{kIntsTable, kTextsTable})
    throw PreferenceStoreError("preference file " + _file.string() +
                               " is an SQLite database with other tables than a preference store's");
  return false;
}

void PreferenceStore::Execute(const char* sql) {
  if (sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) FailOpen("cannot set up preference file");
}

PreferenceStore::Statement PreferenceStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
    FailOpen("cannot set up preference file");
  return Statement(statement);
}

void PreferenceStore::FailOpen(const std::string& action) const {
  std::string message = action + " " + _file.string() + ": " + (_db ? sqlite3_errmsg(_db.get()) : "out of memory");
  // The operating system's reason tells a missing folder from a denied one; it is only current for I/O failures.
  const int code = _db ? sqlite3_errcode(_db.get()) & 0xff : SQLITE_NOMEM;
  const int error = code == SQLITE_CANTOPEN || code == SQLITE_IOERR ? sqlite3_system_errno(_db.get()) : 0;
  if (error != 0) message += " (" + std::string(std::strerror(error)) + ")";
  throw PreferenceStoreError(message);
}

void PreferenceStore::Fail(const std::string& action) const {
  throw PreferenceStoreError("cannot " + action + " in " + _file.string() + ": " + sqlite3_errmsg(_db.get()));
}

void PreferenceStore::Bind(const std::string& action, sqlite3_stmt* statement, int index, const std::string& text) {
  if (BindText(statement, index, text) != SQLITE_OK) Fail(action);
}

bool PreferenceStore::Read(sqlite3_stmt* statement, const std::string& key) const {
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail("read preference " + Quoted(key));
}

void PreferenceStore::Write(const std::string& action, std::initializer_list<sqlite3_stmt*> statements) {
  int rc = sqlite3_step(_begin.get());
  for (sqlite3_stmt* statement : statements)
    if (rc == SQLITE_DONE) rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) rc = sqlite3_step(_commit.get());
  sqlite3_reset(_begin.get());
  sqlite3_reset(_commit.get());
  for (sqlite3_stmt* statement : statements) sqlite3_reset(statement);
  if (rc == SQLITE_DONE) return;

  const std::string message = sqlite3_errmsg(_db.get());
  if (sqlite3_get_autocommit(_db.get()) == 0) {
    sqlite3_step(_rollback.get());
    sqlite3_reset(_rollback.get());
  }
  throw PreferenceStoreError("cannot " + action + " in " + _file.string() + ": " + message);
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
  ResetOnExit reset(_getInt.get());
  return Read(_getInt.get(), key) ? sqlite3_column_int(_getInt.get(), 0) : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
  const std::string action = "write preference " + Quoted(key);
  Bind(action, _deleteText.get(), 1, key);
  Bind(action, _putInt.get(), 1, key);
  sqlite3_bind_int(_putInt.get(), 2, value);
  Write(action, {_deleteText.get(), _putInt.get()});
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  ResetOnExit reset(_getText.get());
  if (!Read(_getText.get(), key)) return defaultValue;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_getText.get(), 0));
  const int size = sqlite3_column_bytes(_getText.get(), 0);
  return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  const std::string action = "write preference " + Quoted(key);
  Bind(action, _deleteInt.get(), 1, key);
  Bind(action, _putText.get(), 1, key);
  Bind(action, _putText.get(), 2, value);
  Write(action, {_deleteInt.get(), _putText.get()});
}

bool PreferenceStore::HasKey(const std::string& key) const {
  ResetOnExit reset(_hasKey.get());
  return Read(_hasKey.get(), key) && sqlite3_column_int(_hasKey.get(), 0) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  const std::string action = "delete preference " + Quoted(key);
  Bind(action, _deleteInt.get(), 1, key);
  Bind(action, _deleteText.get(), 1, key);
  Write(action, {_deleteInt.get(), _deleteText.get()});
}

void PreferenceStore::DeleteAll() { Write("delete all preferences", {_clearInts.get(), _clearTexts.get()}); }

}  // namespace Kiln
