/*
 * Keeps one append-only descriptor and a running byte count of the file behind it. Open sets both,
 * ends an unfinished last line and rotates a full file; Append then writes through the descriptor
 * and goes by the count, not a new stat call, to decide when to rotate. Rotation closes, renames
 * and reopens under the same path. The descriptor is -1 while no file is open, and Append refuses
 * to write then.
 */
#include "platform/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace nt::platform {

namespace {

bool WriteAll(int fd, std::string_view data) {
  // write may take only part of the data, so the loop drops what was accepted and goes on with the
  // rest; a call cut short by a signal is simply made again.
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

// Leaves -1 in other, so its destructor does not close the descriptor that now belongs here.
AnalyticsLog::AnalyticsLog(AnalyticsLog&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), size_(other.size_) {}

AnalyticsLog& AnalyticsLog::operator=(AnalyticsLog&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    size_ = other.size_;
  }
  return *this;
}

AnalyticsLog::~AnalyticsLog() { Close(); }

void AnalyticsLog::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AnalyticsLog::OpenFile() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    Close();
    return false;
  }
  size_ = static_cast<int64_t>(st.st_size);
  return true;
}

AnalyticsLog::OpenOutcome AnalyticsLog::Open(const std::filesystem::path& dir) {
  OpenOutcome out;
  Close();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    out.error = ec.value();
    return out;
  }
  path_ = dir / kFileName;
  if (!OpenFile()) {
    out.error = errno;
    return out;
  }
  if (size_ > 0) {
    // A crash in the middle of a record leaves a line without its end.
    int rd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // fd_ is write-only, so the last byte is read through a second descriptor. Starting from a
    // line end means a file that cannot be read back gets no extra one.
    char last = '\n';
    if (rd >= 0) {
      if (::pread(rd, &last, 1, size_ - 1) != 1) last = '\n';
      ::close(rd);
    }
    if (last != '\n' && WriteAll(fd_, "\n")) {
      out.repairedTornLine = true;
      ++size_;
    }
  }
  if (size_ >= kRotateBytes) {
    if (!Rotate()) {
      out.error = errno;
      return out;
    }
    out.rotated = true;
  }
  out.ok = true;
  return out;
}

bool AnalyticsLog::Rotate() {
  Close();
  std::filesystem::path old = path_;
  old += kRotatedSuffix;
  // rename replaces the previous old file in one step.
  if (::rename(path_.c_str(), old.c_str()) != 0) {
    // Keep appending to the full file rather than lose records.
    return OpenFile();
  }
  return OpenFile();
}

bool AnalyticsLog::Append(std::string_view record) {
  if (fd_ < 0) return false;
  const int64_t bytes = static_cast<int64_t>(record.size()) + 1;
  // The line end counts too: at size_ 1048570 a 5-byte record takes 6 bytes and just fits the
  // 1048576 limit, while a 6-byte one rotates first. An empty file is not rotated, so a record
  // larger than the limit still gets written.
  if (size_ > 0 && size_ + bytes > kRotateBytes && !Rotate()) return false;
  std::string line;
  line.reserve(record.size() + 1);
  line.append(record);
  line.push_back('\n');
  if (!WriteAll(fd_, line)) return false;
  size_ += bytes;
  return true;
}

std::vector<nlohmann::json> AnalyticsLog::ReadRecords(std::string_view text, int* skipped) {
  std::vector<nlohmann::json> out;
  int bad = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For a last line without an end this lands past the text, which stops the loop.
    start = end + 1;
    if (line.empty()) continue;
    nlohmann::json j = nlohmann::json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
      ++bad;
      continue;
    }
    out.push_back(std::move(j));
  }
  if (skipped) *skipped = bad;
  return out;
}

}  // namespace nt::platform
