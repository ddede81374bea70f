#pragma once
// The analytics service's record file, `<data dir>/analytics.jsonl`: one JSON
// object per line, appended with one write per record so that a crash can
// tear at most the last line (readers skip it). Past 1 MiB the file is
// rotated to `analytics.jsonl.1` (one old file kept).

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nt::platform {

class AnalyticsLog {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";
  static constexpr std::string_view kRotatedSuffix = ".1";
  static constexpr int64_t kRotateBytes = 1 << 20;

  AnalyticsLog() = default;
  AnalyticsLog(AnalyticsLog&& other) noexcept;
  AnalyticsLog& operator=(AnalyticsLog&& other) noexcept;
  ~AnalyticsLog();

  struct OpenOutcome {
    bool ok = false;
    int error = 0;                  // errno when not ok
    bool repairedTornLine = false;  // the last line had no end; one was added
    bool rotated = false;
  };
  // Makes the folder, opens the file for appending, ends a torn last line so
  // the next record starts on its own, and rotates a full file.
  OpenOutcome Open(const std::filesystem::path& dir);
  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  int64_t size() const { return size_; }

  // Appends `record` and a line end (rotating first if the file would pass
  // the limit). False when the write failed.
  bool Append(std::string_view record);

  // Every whole record of a file's text, in order. Lines that are not a
  // JSON object (a torn last line, damage) are skipped and counted.
  static std::vector<nlohmann::json> ReadRecords(std::string_view text, int* skipped = nullptr);

 private:
  bool OpenFile();
  bool Rotate();
  void Close();

  int fd_ = -1;
  std::filesystem::path path_;
  int64_t size_ = 0;
};

}  // namespace nt::platform
