#pragma once
// Whole-file writes that a crash or a kill cannot tear: the text goes to a
// temporary file next to the target, is synced, renamed over the target, and
// the folder is synced, so the target holds either the old text or the new.
// Damaged files are moved aside, never deleted.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace nt::platform {

class AtomicFile {
 public:
  AtomicFile() = delete;

  // Test seam: called at each step of a write; false stops it right there,
  // as a power cut would.
  enum class Step { TempWritten, Renamed };
  using Interrupt = std::function<bool(Step)>;

  // False, with the reason in `error`, when the file could not be replaced;
  // the old file is then untouched.
  static bool Write(const std::filesystem::path& path, std::string_view text, std::string& error,
                    const Interrupt& interrupt = {});

  // Reads a whole file. False when it exists but cannot be read; a missing
  // file reads as empty with `exists` false.
  static bool Read(const std::filesystem::path& path, std::string& text, bool& exists);

  // Renames `path` to `<path>.corrupt-<UTC time>` (with a counter if that is
  // taken). The new path, or empty (reason in `error`) if it could not move.
  static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error);
};

}  // namespace nt::platform
