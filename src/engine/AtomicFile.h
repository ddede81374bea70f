#pragma once
// Whole-file writes that a crash or a kill cannot tear: the text goes to a
// temporary file next to the target, is synced, renamed over the target, and
// the folder is synced, so the target holds either the old text or the new.
// Damaged files are moved aside, never deleted.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace nt {

class AtomicFile {
 public:
  AtomicFile() = delete;

  // Test seam: called at each step of a write; false stops it right there,
  // as a power cut would.
  enum class Step { TempWritten, Renamed };
  using Interrupt = std::function<bool(Step)>;

  // Why a write did not happen: what failed ("cannot write <path>.tmp") and
  // the system's own words for it. Empty after an interrupt.
  struct Failure {
    std::string what, reason;
    std::string Text() const { return what + ": " + reason; }
  };

  // False, with `failure` filled, when the file could not be replaced; the old
  // file is then untouched. A folder that cannot be synced afterwards still
  // holds the new file: one warning, and true.
  static bool Write(const std::filesystem::path& path, std::string_view text, Failure& failure,
                    const Interrupt& interrupt = {});

  // Reads a whole file. False when it exists but cannot be read; a missing
  // file reads as empty with `exists` false.
  static bool Read(const std::filesystem::path& path, std::string& text, bool& exists);

  // Renames `path` to `<path>.corrupt-<UTC time>` (with a counter if that is
  // taken). The new path, or empty (reason in `error`) if it could not move.
  static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error);

  // Called after every write that reached the disk, with its path (a browser
  // build copies its files into the page's lasting storage then).
  static void SetWrittenHook(std::function<void(const std::filesystem::path&)> hook);
};

}  // namespace nt
