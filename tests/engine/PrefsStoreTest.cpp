/*
 * Saves values through a PrefsStore, opens a second store on the same folder and checks what came
 * back, what lies on disk and what was logged. Inner blocks end one store's life before the next
 * one opens, so later reads can come only from the file. The fixture gives each test its own
 * temporary folder and a log capture that starts empty, which is what lets tests expect exact
 * error counts. Stores built without a folder cover the rules that need no disk.
 */
#include "engine/PrefsStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace nt {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as it is, so results can be compared with what was written. A file
// that cannot be opened gives an empty string, just like an empty file.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier content. The stream is flushed and closed on return, so a store opened on
// the next line sees the whole text.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Finds files a store has moved aside, by name prefix, whatever follows it. Directory order is
// unspecified, so callers index the result only after checking that it holds exactly one path.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with("prefs.json.corrupt-")) found.push_back(e.path());
  }
  return found;
}

// Joins prefix and number, so Key('i', 3) gives "i3". Different prefixes keep values of different
// kinds apart in one store, where a key holds a single entry.
std::string Key(char prefix, size_t i) {
  std::string k(1, prefix);
  k += std::to_string(i);
  return k;
}

// Owns the folder and log capture of one test. GoogleTest builds a new fixture object for each
// test, so neither is shared between tests.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the template must be a writable string;
    // afterwards it holds the real folder name.
    std::string tmpl = (fs::temp_directory_path() / "nt-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    log_ = std::make_shared<CaptureLogSink>();
    GlobalLog().AddSink(log_);
  }
  void TearDown() override {
    // The global log outlives the test, so the sink is taken out again; otherwise sinks of
    // finished tests would pile up in it.
    GlobalLog().RemoveSink(log_.get());
    // With an error code, a failed cleanup does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return dir_ / "prefs.json"; }

  fs::path dir_;
  std::shared_ptr<CaptureLogSink> log_;
};

// The defaults 42 and "?" are not among the stored values, so a lost entry cannot pass as a match.
// Floats are compared exactly: their text in the file must parse back to the same value.
TEST_F(PrefsStoreTest, EveryKindRoundTripsThroughTheFile) {
  const int32_t ints[] = {0, 1, -1, INT32_MAX, INT32_MIN};
  // Covers both ends of the range, the smallest subnormal and values with no exact decimal form.
  // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 when the
  // store gets it.
  const float floats[] = {0.0f, 0.1f, -3.25f, 1e-30f, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, 16777217.0f, 1.0f / 3.0f};
  const std::string texts[] = {"", "plain", "quote \" backslash \\ tab \t nl \n", "h\u00e9llo \u30cd\u30aa\u30f3",
                               "v41Od/kYd9+4tIP+QfkETWQ/z+O/yTUBT+McC9+AEBI="};
  {
    PrefsStore store(dir_);
    for (size_t i = 0; i < std::size(ints); ++i) store.SetInt(Key('i', i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat(Key('f', i), floats[i]);
    for (size_t i = 0; i < std::size(texts); ++i) store.SetString(Key('s', i), texts[i]);
    ASSERT_TRUE(store.Save());
  }
  PrefsStore again(dir_);
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(again.GetInt(Key('i', i), 42), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(again.GetFloat(Key('f', i), 42), floats[i]);
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(again.GetString(Key('s', i), "?"), texts[i]);
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(PrefsStoreTest, FileHasTheDocumentedShape) {
  {
    PrefsStore store(dir_);
    store.SetInt("level", 7);
    store.SetFloat("ratio", 0.1f);
    store.SetString("name", "abc");
    ASSERT_TRUE(store.Save());
  }
  const std::string text = ReadFile(file());
  const auto j = nlohmann::json::parse(text);
  // Comparing parsed documents ignores key order and layout. Numbers compare as doubles, so 0.1f
  // written out as a widened double, 0.100000001..., would not equal 0.1 here.
  EXPECT_EQ(j, nlohmann::json::parse(R"({"version": 1, "entries": {
      "level": {"type": "int", "value": 7},
      "ratio": {"type": "float", "value": 0.1},
      "name": {"type": "string", "value": "abc"}}})"));
  EXPECT_NE(text.find("0.1"), std::string::npos);
  EXPECT_EQ(text.find("0.100000001"), std::string::npos) << "floats are written in their shortest form";
  // A finished commit leaves no temporary file behind.
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
}

// Getters never convert between kinds: the text "1234" is not read as an int, nor the int 5 as a
// float. A key of another kind acts like a missing one.
TEST_F(PrefsStoreTest, MissingKeysAndWrongKindsGiveTheDefault) {
  PrefsStore store;
  EXPECT_EQ(store.GetInt("nope", -1), -1);
  EXPECT_EQ(store.GetFloat("nope", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("nope", "dflt"), "dflt");
  EXPECT_FALSE(store.HasKey("nope"));

  store.SetString("text", "1234");
  store.SetInt("number", 5);
  EXPECT_EQ(store.GetInt("text", -1), -1);
  EXPECT_EQ(store.GetFloat("number", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("number", "d"), "d");
}

// The kind is replaced along with the value, so after the second set the int getter falls back to
// its default, -9.
TEST_F(PrefsStoreTest, SettingAKeyAgainReplacesItsOneEntry) {
  PrefsStore store;
  store.SetInt("k", 1);
  store.SetString("k", "two");
  EXPECT_EQ(store.size(), 1u);
  EXPECT_EQ(store.GetString("k", ""), "two");
  EXPECT_EQ(store.GetInt("k", -9), -9);
  store.DeleteKey("k");
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_EQ(store.size(), 0u);
}

// JSON has no form for NaN or infinity. Each refused set logs one error and leaves the earlier
// value, 1.0, in place.
TEST_F(PrefsStoreTest, NonFiniteFloatsAreRefused) {
  PrefsStore store;
  store.SetFloat("f", 1.0f);
  store.SetFloat("f", NAN);
  store.SetFloat("f", INFINITY);
  EXPECT_EQ(store.GetFloat("f", 0), 1.0f);
  EXPECT_EQ(log_->Count(LogLevel::Error), 2);
}

TEST_F(PrefsStoreTest, WritesOnlyOnCommitAndCreatesTheFolder) {
  const fs::path nested = dir_ / "a" / "b";
  PrefsStore store(nested);
  // The constructor alone creates the folder, missing parents included; the file appears only with
  // Save.
  EXPECT_TRUE(fs::is_directory(nested));
  store.SetInt("k", 3);
  EXPECT_FALSE(fs::exists(nested / "prefs.json"));
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::exists(nested / "prefs.json"));
  EXPECT_EQ(store.filePath(), nested / "prefs.json");
}

TEST_F(PrefsStoreTest, InMemoryStoreNeverTouchesTheDisk) {
  PrefsStore store;
  store.SetInt("k", 1);
  EXPECT_FALSE(store.persistent());
  // Save reports success with nothing to write, so callers need not ask first whether the store is
  // persistent.
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrefsStoreTest, CommitInterruptedAfterTheTemporaryFileLeavesTheOldSave) {
  {
    PrefsStore store(dir_);
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
  }
  {
    PrefsStore store(dir_);
    store.SetInt("k", 2);
    // The callback is asked at each commit step, and returning false stops the commit there. Here
    // that leaves the new temporary file beside the untouched old save.
    store.commitInterruptForTest = [](PrefsStore::CommitStep step) {
      return step != PrefsStore::CommitStep::TempWritten;
    };
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json.tmp")) << "the cut came after the temporary file was written";
  }
  {
    PrefsStore store(dir_);
    // The leftover temporary file, holding 2, is neither loaded nor treated as damage.
    EXPECT_EQ(store.GetInt("k", -1), 1);
    EXPECT_TRUE(CorruptCopies(dir_).empty());
    // The next commit goes through despite the leftover temporary file.
    store.SetInt("k", 3);
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store(dir_);
  EXPECT_EQ(store.GetInt("k", -1), 3);
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
}

TEST_F(PrefsStoreTest, TheWrittenHookHearsOnlyCommitsThatReachedTheFile) {
  PrefsStore store(dir_);
  std::vector<std::string> seen;  // the file as the hook finds it
  AtomicFile::SetWrittenHook([&](const fs::path& path) {
    EXPECT_EQ(path, file());
    seen.push_back(ReadFile(file()));
  });
  store.SetInt("k", 1);
  ASSERT_TRUE(store.Save());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("\"k\""), std::string::npos) << "the new save is in place when the hook runs";
  store.SetInt("k", 2);
  // Cuts the commit at a later step than the test above; even there the hook must stay silent.
  store.commitInterruptForTest = [](PrefsStore::CommitStep step) { return step != PrefsStore::CommitStep::Renamed; };
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(seen.size(), 1u) << "a cut commit is not announced";

  PrefsStore memory;
  EXPECT_TRUE(memory.Save());
  EXPECT_EQ(seen.size(), 1u) << "nothing reached a file";
  // The hook is static while its lambda refers to locals of this test, so it is taken out before
  // they go.
  AtomicFile::SetWrittenHook(nullptr);
}

// A fault in the document as a whole refuses all of it. Several texts hold a valid entry k = 5,
// yet the default -1 must come back, not 5.
TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndDefaultsLoad) {
  const std::string damaged[] = {
      "",
      "{",
      "not json at all",
      "[]",
      "\x01\x02\xff\xfe",
      R"({"version": 2, "entries": {}})",
      R"({"version": "1", "entries": {}})",
      R"({"entries": {"k": {"type": "int", "value": 5}}})",
      R"({"version": 1})",
      R"({"version": 1, "entries": []})",
      R"({"version": 1, "entries": {"k": {"type": "int", "value": 5}}} trailing)",
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    // Copies and log lines of the previous round are cleared, so the counts below belong to this
    // text alone.
    for (const auto& p : CorruptCopies(dir_)) fs::remove(p);
    WriteFile(file(), text);
    log_->Clear();
    {
      PrefsStore store(dir_);
      EXPECT_EQ(store.size(), 0u);
      EXPECT_EQ(store.GetInt("k", -1), -1);
      EXPECT_GE(log_->Count(LogLevel::Error), 1);
      EXPECT_TRUE(log_->Contains("moved to"));
      const auto copies = CorruptCopies(dir_);
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(ReadFile(copies[0]), text) << "the player's data is kept byte for byte";
      EXPECT_FALSE(fs::exists(file()));
      store.SetInt("k", 9);
      ASSERT_TRUE(store.Save());
    }
    // A store that met a damaged file must still be able to save; this one reads the 9 written
    // after the move.
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("k", -1), 9);
  }
}

TEST_F(PrefsStoreTest, FileOverTheSizeLimitIsMovedAsideUnread) {
  // A valid document padded with blanks up to the limit still loads; one
  // byte more and it is refused as damaged, kept byte for byte.
  const std::string doc = R"({"version": 1, "entries": {"k": {"type": "int", "value": 5}}})";
  const size_t limit = PrefsStore::kMaxFileBytes;
  struct Case {
    size_t size;
    bool loads;
  };
  for (const Case& c : {Case{limit, true}, Case{limit + 1, false}}) {
    SCOPED_TRACE(c.size);
    for (const auto& p : CorruptCopies(dir_)) fs::remove(p);
    // JSON allows blanks after the document, so padding changes the size without making the text
    // invalid.
    const std::string text = doc + std::string(c.size - doc.size(), ' ');
    WriteFile(file(), text);
    log_->Clear();
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("k", -1), c.loads ? 5 : -1);
    const auto copies = CorruptCopies(dir_);
    if (c.loads) {
      EXPECT_TRUE(copies.empty());
      EXPECT_EQ(log_->Count(LogLevel::Error), 0);
    } else {
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(fs::file_size(copies[0]), c.size);
      // Size is the only complaint: one error in all, with no parse error beside it.
      EXPECT_EQ(log_->Count(LogLevel::Error), 1);
      EXPECT_TRUE(log_->Contains("too large"));
      EXPECT_FALSE(fs::exists(file()));
    }
  }
}

TEST_F(PrefsStoreTest, ManyEntriesRoundTrip) {
  constexpr int kEntries = 60000;
  {
    PrefsStore store(dir_);
    for (int i = 0; i < kEntries; ++i) {
      if (i % 2) {
        store.SetString(Key('k', static_cast<size_t>(i)), "value" + std::to_string(i));
      } else {
        store.SetInt(Key('k', static_cast<size_t>(i)), i);
      }
    }
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store(dir_);
  ASSERT_EQ(store.size(), static_cast<size_t>(kEntries));
  // Samples both ends and the middle. Even numbers were stored as ints and odd ones as strings, so
  // both kinds are checked.
  for (int i : {0, 1, 12345, 59998, 59999}) {
    const std::string key = Key('k', static_cast<size_t>(i));
    if (i % 2) {
      EXPECT_EQ(store.GetString(key, ""), "value" + std::to_string(i));
    } else {
      EXPECT_EQ(store.GetInt(key, -1), i);
    }
  }
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(PrefsStoreTest, ASaveNeverWritesAFileTheNextStartWouldRefuse) {
  // Laid out, these entries pass the size limit; without layout they fit.
  constexpr int kEntries = 150000;
  {
    PrefsStore store(dir_);
    for (int i = 0; i < kEntries; ++i) store.SetInt(Key('k', static_cast<size_t>(i)), i);
    // Makes sure the case is real: the laid-out text is over the limit, so the Save below succeeds
    // only by writing a more compact form.
    ASSERT_GT(store.ToText().size(), PrefsStore::kMaxFileBytes);
    ASSERT_TRUE(store.Save());
    EXPECT_LE(fs::file_size(file()), PrefsStore::kMaxFileBytes);
  }
  {
    PrefsStore store(dir_);
    EXPECT_EQ(store.size(), static_cast<size_t>(kEntries));
    EXPECT_EQ(store.GetInt(Key('k', 149999), -1), 149999);
    EXPECT_TRUE(CorruptCopies(dir_).empty());
    // Too large even without layout: not written, the old save stays whole.
    store.SetString("huge", std::string(PrefsStore::kMaxFileBytes, 'x'));
    // The string alone is as long as the limit, so with its key and quotes no form can fit.
    // Clearing the log leaves only the failed Save to be counted.
    log_->Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log_->Count(LogLevel::Error), 1);
  }
  PrefsStore store(dir_);
  EXPECT_EQ(store.size(), static_cast<size_t>(kEntries));
  EXPECT_FALSE(store.HasKey("huge"));
}

TEST_F(PrefsStoreTest, AFolderThatTakesNoSavesIsReportedAtOpenAndOnEachFailedCommit) {
  {
    // A plain file in the folder's place makes creating the folder fail. The constructor does not
    // throw; it logs one error and keeps the problem for writeProblem().
    WriteFile(dir_ / "taken", "a file where the folder should be");
    PrefsStore store(dir_ / "taken");
    EXPECT_FALSE(store.writeProblem().empty());
    EXPECT_EQ(store.folder(), dir_ / "taken");
    EXPECT_EQ(log_->Count(LogLevel::Error), 1);
    store.SetInt("k", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.writeProblem().empty());
  }
  log_->Clear();
  PrefsStore store(dir_);
  EXPECT_TRUE(store.writeProblem().empty());
  // The commit's own file cannot be made (a folder in its place).
  fs::create_directory(dir_ / "prefs.json.tmp");
  store.SetInt("k", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.writeProblem().empty());
  // The failed commit logs one error of its own, since the log was cleared before this store
  // opened.
  EXPECT_EQ(log_->Count(LogLevel::Error), 1);
  // Once commits work again the problem is gone.
  fs::remove(dir_ / "prefs.json.tmp");
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.writeProblem().empty());
}

// Opening a store is enough to move a damaged file, so the blocks do nothing else. The two opens
// follow directly on each other, so a copy name built from the second alone would make them
// collide.
TEST_F(PrefsStoreTest, TwoDamagedFilesInOneSecondKeepBothCopies) {
  WriteFile(file(), "first");
  { PrefsStore store(dir_); }
  WriteFile(file(), "second");
  { PrefsStore store(dir_); }
  EXPECT_EQ(CorruptCopies(dir_).size(), 2u);
}

// Here reading fails, not parsing. The folder is moved aside like a damaged file, which frees the
// path for the Save at the end.
TEST_F(PrefsStoreTest, UnreadableFileIsMovedAside) {
  fs::create_directory(file());  // a folder where the file should be
  PrefsStore store(dir_);
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
  store.SetInt("k", 1);
  EXPECT_TRUE(store.Save());
}

// Unlike damage to the document, a bad entry costs only itself. The int limits are passed by
// exactly one, 2147483648 and -2147483649, and 1e300 is beyond float. A whole number is accepted
// as a float, but 1.5 is not accepted as an int.
TEST_F(PrefsStoreTest, EntriesOfTheWrongKindAreSkippedAndTheRestKept) {
  WriteFile(file(), R"({"version": 1, "entries": {
      "good_int": {"type": "int", "value": -12},
      "good_float": {"type": "float", "value": 2},
      "good_text": {"type": "string", "value": "ok"},
      "int_as_text": {"type": "int", "value": "5"},
      "int_fraction": {"type": "int", "value": 1.5},
      "int_too_big": {"type": "int", "value": 2147483648},
      "int_too_small": {"type": "int", "value": -2147483649},
      "float_as_text": {"type": "float", "value": "0.5"},
      "float_too_big": {"type": "float", "value": 1e300},
      "text_as_number": {"type": "string", "value": 3},
      "unknown_type": {"type": "bool", "value": true},
      "no_value": {"type": "int"},
      "no_type": {"value": 1},
      "not_object": 7
  }})");
  PrefsStore store(dir_);
  EXPECT_EQ(store.size(), 3u);
  EXPECT_EQ(store.GetInt("good_int", 0), -12);
  EXPECT_EQ(store.GetFloat("good_float", 0), 2.0f);
  EXPECT_EQ(store.GetString("good_text", ""), "ok");
  // Of the 14 entries 3 load, and each of the other 11 logs one error.
  EXPECT_EQ(log_->Count(LogLevel::Error), 11);
  EXPECT_TRUE(log_->Contains("int_as_text"));
  EXPECT_TRUE(log_->Contains("not_object"));
  EXPECT_TRUE(CorruptCopies(dir_).empty());
}

TEST_F(PrefsStoreTest, ActiveIsAnInMemoryStoreUntilOneIsSet) {
  // The active store is static, so the test first clears whatever may have been set before.
  PrefsStore::SetActive(nullptr);
  EXPECT_FALSE(PrefsStore::Active().persistent());
  {
    PrefsStore store(dir_);
    PrefsStore::SetActive(&store);
    // Active() hands out the very store that was set, not a copy, so a value set through it shows
    // in the original.
    EXPECT_EQ(&PrefsStore::Active(), &store);
    PrefsStore::Active().SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k", 0), 4);
  }
  // A destroyed store is never left active.
  EXPECT_FALSE(PrefsStore::Active().persistent());
}

// Passes the text straight from one in-memory store to another, without a file. Comparing the
// entries checks keys, kinds and values at once, including the lowest int and a non-ASCII string.
TEST_F(PrefsStoreTest, TextFormRoundTrips) {
  PrefsStore a;
  a.SetInt("i", INT32_MIN);
  a.SetFloat("f", 123.456f);
  a.SetString("s", "x\u00e9");
  PrefsStore b;
  ASSERT_TRUE(b.FromText(a.ToText()));
  EXPECT_EQ(b.entries(), a.entries());
}

}  // namespace
}  // namespace nt
