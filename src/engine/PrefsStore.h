#pragma once
// The key-value preference store: integer, float and text values by key,
// kept in memory and written as one JSON file (`prefs.json` in the data
// folder) on each commit. The file is read once, when the store opens; after
// that the in-memory map is the truth and a commit writes all of it.
//
// File format:
//   {"version": 1, "entries": {"KEY": {"type": "int"|"float"|"string", "value": VALUE}}}
//
// Commits are atomic: a temporary file in the same folder is written, flushed
// and synced, then renamed over the old file and the folder synced, so a crash
// leaves either the old save or the new one, never a torn one. A file that
// cannot be read (or is over 8 MiB) is moved aside as
// `prefs.json.corrupt-<UTC time>` and the store starts empty; the player's
// data is never deleted.
//
// Main thread only. Nothing here writes to disk except Save().

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/AtomicFile.h"

namespace nt {

class PrefsStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  static constexpr std::string_view kFileName = "prefs.json";
  static constexpr int kFormatVersion = 1;
  // A larger prefs.json is treated as damaged: moved aside unread.
  static constexpr uintmax_t kMaxFileBytes = 8u * 1024 * 1024;

  // A store in memory only: Save() succeeds and writes nothing.
  PrefsStore() = default;
  // Opens (and creates, if needed) `dataDir` and loads its prefs.json.
  explicit PrefsStore(const std::filesystem::path& dataDir);

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  ~PrefsStore();

  // Reads return `defaultValue` when the key is missing or holds another kind.
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetInt(std::string_view key, int32_t value);
  // Infinities and NaN have no JSON form; they are refused with an error line.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Commits the whole map. Returns false (with an error line) when the file
  // could not be written; the in-memory values are kept either way. A map
  // whose file would pass kMaxFileBytes is written without layout, or not at
  // all when even that is too large.
  bool Save();

  bool persistent() const { return !file_.empty(); }
  // Why progress cannot be kept: the folder could not be made or written at
  // open, or the last commit failed. Empty while commits work (a commit that
  // succeeds clears it).
  const std::string& writeProblem() const { return writeProblem_; }
  const std::filesystem::path& folder() const { return dir_; }
  const std::filesystem::path& filePath() const { return file_; }
  size_t size() const { return entries_.size(); }
  const std::map<std::string, Value, std::less<>>& entries() const { return entries_; }

  // The file's text form. FromText replaces the map with what `text` holds and
  // returns false (map left empty) when the text as a whole is unreadable;
  // single entries of the wrong kind are skipped with an error line.
  std::string ToText() const;
  bool FromText(std::string_view text);

  // The store the game reads and writes. Until SetActive is given a store,
  // this is a process-wide in-memory store that never touches the disk.
  static PrefsStore& Active();
  // `store` must outlive its time as the active store; null restores the
  // in-memory store.
  static void SetActive(PrefsStore* store);

  // Test seam for crash safety: called at each step of a commit; returning
  // false stops the commit right there, as a power cut would.
  using CommitStep = AtomicFile::Step;
  AtomicFile::Interrupt commitInterruptForTest;

 private:
  std::string Serialize(bool indented) const;
  void LoadFile();
  void MoveAside(const char* reason);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> entries_;
  bool writable_ = true;  // false when a damaged file could not be moved aside
  std::string writeProblem_;
};

}  // namespace nt
