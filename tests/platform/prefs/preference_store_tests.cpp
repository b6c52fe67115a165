/*
 * Runs a preference store against real SQLite files in a temporary folder and checks what its
 * callers may rely on: ints and texts come back unchanged, a key holds one kind at a time, and a
 * write is in the file once the call returns. Persistence is checked through a second store, a
 * reopened one or a forked child, so that nothing held in memory can pass for stored data. Other
 * tests hand the store foreign files, unusable folders or a locked database, and compare the error
 * text and what is left behind.
 */
#include "platform/prefs/preference_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace {

using Kiln::PreferenceStore;
using Kiln::PreferenceStoreError;

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // directory_iterator gives no fixed order; unsorted, two listings of an unchanged folder could
  // differ.
  std::sort(names.begin(), names.end());
  return names;
}

// Runs SQL on its own connection, as another program working on the file would.
class RawDatabase {
 public:
  // ASSERT macros need a function returning void, which a constructor is not, hence EXPECT. SQLite
  // creates the file if it is missing.
  explicit RawDatabase(const std::filesystem::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK); }
  ~RawDatabase() { sqlite3_close(_db); }
  // A failing statement ends only this method: the test is marked failed but its caller goes on.
  void Run(const char* sql) { ASSERT_EQ(sqlite3_exec(_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(_db); }

 private:
  sqlite3* _db = nullptr;
};

class PreferenceStoreTest : public testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(_file); }

  TestSupport::TempDir _dir;
  // Must stay below _dir, since members are initialised in the order they are declared.
  std::filesystem::path _file = _dir / "prefs.db";
};

// No value here is 99, the default the round-trip test passes, so a lost key cannot pass for a
// stored one. Quotes, SQL and the empty string must work as plain keys.
const std::vector<std::pair<std::string, int32_t>> kInts = {
    {"level_index", 0}, {"player_score", INT32_MAX}, {"APP_SESSION/NUMBER", INT32_MIN}, {"level_stars_3", -1},
    {"it's \"quoted\"; DROP TABLE ints; --", 7}, {"", 12}};
// The length 4 keeps both NUL bytes of the "nul" value; built from the bare literal it would end
// after "a". The empty value must read back as empty, not as the caller's default.
const std::vector<std::pair<std::string, std::string>> kTexts = {
    {"AF_ATTRIBUTION_CACHE", R"({"af_status":"Organic"})"},
    {"@KESTREL_SDK/PRISM/FC", ""},
    {"ключ/日本", "ünïcødé ✓ 日本語 🎈"},
    {"nul", std::string("a\0b\0", 4)},
    {"sql", "'); DELETE FROM texts; --"}};

TEST_F(PreferenceStoreTest, ValuesRoundTripAndSurviveReopening) {
  {
    auto store = Open();
    for (const auto& [key, value] : kInts) store->SetInt(key, value);
    for (const auto& [key, value] : kTexts) store->SetString(key, value);
    for (const auto& [key, value] : kInts) EXPECT_EQ(store->GetInt(key, 99), value) << key;
  }
  // The first store closed with its block, so what is read from here on comes from the file.
  auto store = Open();
  for (const auto& [key, value] : kInts) {
    EXPECT_EQ(store->GetInt(key, 99), value) << key;
    EXPECT_TRUE(store->HasKey(key)) << key;
  }
  for (const auto& [key, value] : kTexts) {
    EXPECT_EQ(store->GetString(key, "default"), value) << key;
    EXPECT_TRUE(store->HasKey(key)) << key;
  }
}

TEST_F(PreferenceStoreTest, MissingKeysReadTheDefault) {
  auto store = Open();
  store->SetInt("other", 5);
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", -8), -8);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store->HasKey("missing"));
  // A prefix of the stored key "other" must not match it.
  EXPECT_FALSE(store->HasKey("othe"));
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneKindAtATime) {
  auto store = Open();
  store->SetString("SETTINGS/FLAGS", "text");
  store->SetInt("SETTINGS/FLAGS", 5);
  EXPECT_EQ(store->GetString("SETTINGS/FLAGS", "none"), "none");
  EXPECT_EQ(store->GetInt("SETTINGS/FLAGS"), 5);

  store->SetString("SETTINGS/FLAGS", "again");
  // The new store opens before the assignment closes the old one, so both are briefly on the file
  // together.
  store = Open();
  EXPECT_EQ(store->GetInt("SETTINGS/FLAGS", -1), -1);
  EXPECT_EQ(store->GetString("SETTINGS/FLAGS"), "again");
  EXPECT_TRUE(store->HasKey("SETTINGS/FLAGS"));
}

TEST_F(PreferenceStoreTest, DeletingRemovesEitherKindAndPersists) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->SetInt("c", 3);
  store->DeleteKey("a");
  store->DeleteKey("b");
  // Deleting a key that does not exist must pass without an exception.
  store->DeleteKey("never written");
  store = Open();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetInt("c"), 3);

  store->SetString("d", "four");
  store->DeleteAll();
  store = Open();
  for (const char* key : {"a", "b", "c", "d"}) EXPECT_FALSE(store->HasKey(key)) << key;
  store->SetInt("c", 30);
  EXPECT_EQ(store->GetInt("c"), 30);
}

TEST_F(PreferenceStoreTest, AnotherStoreOnTheFileSeesEachWriteAtOnce) {
  auto first = Open();
  auto second = Open();
  first->SetInt("level_index", 4);
  EXPECT_EQ(second->GetInt("level_index"), 4);
  second->SetString("level_index", "replaced");
  // The first store wrote 4 itself, yet must notice that the second replaced it with a text: the
  // int is gone and the default comes back.
  EXPECT_EQ(first->GetInt("level_index", -1), -1);
  EXPECT_EQ(first->GetString("level_index"), "replaced");
}

// The child ends without closing its store, as a killed game would: what it wrote must already be in the file.
TEST_F(PreferenceStoreTest, AnotherProcessReadsWhatWasWritten) {
  // This temporary store closes at the end of the statement, so no SQLite connection is carried
  // across the fork, which SQLite does not allow.
  Open()->SetString("from_parent", "hello");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    int code = 0;
    try {
      auto store = Open();
      if (store->GetString("from_parent") != "hello") code = 2;
      store->SetInt("from_child", 42);
      store->SetString("from_parent", "answered");
      // _exit runs no destructors, so the store stays unclosed, and the child never returns into
      // the test runner.
      _exit(code);
    } catch (...) {
      _exit(1);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read, so this comes before WEXITSTATUS.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "1: the child could not use the store, 2: it did not read the parent's text";
  auto store = Open();
  EXPECT_EQ(store->GetInt("from_child"), 42);
  EXPECT_EQ(store->GetString("from_parent"), "answered");
}

// One kind of file the store must refuse: make writes it at the given path, and cause is the text
// expected right after that path in the error.
struct ForeignFile {
  const char* name;
  void (*make)(const std::filesystem::path& file);
  const char* cause;
};

const ForeignFile kForeignFiles[] = {
    {"text", [](const std::filesystem::path& f) { WriteBytes(f, "player_score=12\n"); }, " is not an SQLite database"},
    {"binary", [](const std::filesystem::path& f) { WriteBytes(f, std::string(8192, '\x5a')); },
     " is not an SQLite database"},
    {"damaged preference store",
     [](const std::filesystem::path& f) {
       PreferenceStore::Open(f)->SetInt("kept", 1);
       std::string bytes = ReadBytes(f);
       // Overwrites bytes 100 to 3099 and keeps the length. The 100-byte SQLite header survives,
       // so the file still passes as a database and the damage shows only when its pages are read.
       bytes.replace(100, 3000, 3000, '\x01');
       WriteBytes(f, bytes);
     },
     ": database disk image is malformed"},
    {"other program's database",
     [](const std::filesystem::path& f) {
       RawDatabase(f).Run("CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('ada');");
     },
     " is an SQLite database with other tables than a preference store's"},
    {"preference store with an extra table",
     [](const std::filesystem::path& f) {
       PreferenceStore::Open(f)->SetInt("kept", 1);
       // Besides adding the table, this switches to a rollback journal that is deleted after each
       // transaction, so the folder is left with the database file alone.
       RawDatabase(f).Run("PRAGMA journal_mode = DELETE; CREATE TABLE extra (x);");
     },
     " is an SQLite database with other tables than a preference store's"},
};

TEST_F(PreferenceStoreTest, FilesOfOtherKindsAreReportedAndLeftUntouched) {
  for (const auto& foreign : kForeignFiles) {
    SCOPED_TRACE(foreign.name);
    TestSupport::TempDir dir;
    const auto file = dir / "prefs.db";
    foreign.make(file);
    const std::string before = ReadBytes(file);
    // Listed as well as the bytes, to catch journals or other side files that a refused open might
    // leave.
    const auto entries = FolderEntries(dir.Path());
    try {
      PreferenceStore::Open(file);
      // ADD_FAILURE neither throws nor returns, so the comparisons after the try block still run.
      ADD_FAILURE() << "opened";
    } catch (const PreferenceStoreError& error) {
      EXPECT_NE(std::string(error.what()).find("preference file " + file.string() + foreign.cause), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FolderEntries(dir.Path()), entries);
  }
}

TEST_F(PreferenceStoreTest, AMissingOrUnusableFolderIsReported) {
  WriteBytes(_dir / "not_a_folder", "x");
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {_dir / "missing" / "prefs.db", "No such file or directory"},
      {_dir / "not_a_folder" / "prefs.db", "Not a directory"},
  };
  for (const auto& [file, cause] : cases) {
    try {
      PreferenceStore::Open(file);
      ADD_FAILURE() << "opened " << file;
    } catch (const PreferenceStoreError& error) {
      const std::string message = error.what();
      // rfind with position 0 can match only at the start, so this checks the prefix; the system's
      // reason may follow in any form that contains the cause.
      EXPECT_EQ(message.rfind("cannot create preference file " + file.string() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(cause), std::string::npos) << message;
    }
  }
  // The missing folder must not have been created on the way to the error.
  EXPECT_EQ(FolderEntries(_dir.Path()), std::vector<std::string>{"not_a_folder"});
}

TEST_F(PreferenceStoreTest, AWriteProtectedFolderIsReportedAsDenied) {
  using std::filesystem::perms;
  // Mode 0555: anyone may list and enter the folder, but its modes let nobody create a file in it.
  const perms readable = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                         perms::others_read | perms::others_exec;
  const std::filesystem::path folder = _dir / "read_only";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, readable);
  // Mode 0755 lets another user pass through to the inner folder, while the owner can still change
  // entries here.
  std::filesystem::permissions(_dir.Path(), readable | perms::owner_write);
  // Root writes into any folder: the store is opened by a user whom the folder's modes hold back.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        try {
          // A root process has by now dropped its groups first and its user last, as after setuid
          // it could no longer change groups. Exit code 3 means that failed, 0 that the store
          // opened, 1 that it was refused.
          PreferenceStore::Open(folder / "prefs.db");
        } catch (const PreferenceStoreError& error) {
          // EXPECT_EXIT matches its pattern against the child's stderr, so the message has to be
          // written there.
          std::fputs(error.what(), stderr);
          _exit(1);
        }
        _exit(0);
      },
      testing::ExitedWithCode(1), "^cannot create preference file [^ ]*/read_only/prefs.db: Permission denied$");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{});
}

// Another program holding the write lock makes writes fail; reads go on and the store works once it is let go.
TEST_F(PreferenceStoreTest, AFailedWriteNamesTheKeyAndChangesNothing) {
  auto store = Open();
  store->SetInt("APP_SESSION/NUMBER", 1);
  // The key holds a text, so the failing SetInt below would have to change its kind; a write done
  // by halves would lose this text.
  store->SetString("level_index", "text");
  RawDatabase other(_file);
  // IMMEDIATE takes the write lock at once, without a write; a plain BEGIN would take no lock yet.
  other.Run("BEGIN IMMEDIATE");
  try {
    store->SetInt("level_index", 2);
    ADD_FAILURE() << "written";
  } catch (const PreferenceStoreError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot write preference \"level_index\" in " + _file.string() + ": database is locked");
  }
  EXPECT_EQ(store->GetInt("APP_SESSION/NUMBER"), 1);
  EXPECT_EQ(store->GetString("level_index"), "text");

  other.Run("ROLLBACK");
  store->SetInt("level_index", 2);
  // Read through a new store, to show that the retried write reached the file.
  EXPECT_EQ(Open()->GetInt("level_index"), 2);
}

}  // namespace
