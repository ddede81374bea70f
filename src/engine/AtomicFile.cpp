/*
 * Replaces, reads and sets aside whole files through POSIX calls and std::filesystem. A write goes
 * through a sibling ".tmp" file that is synced and then renamed, and the process-wide hook runs
 * last, only on the path that returns true.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/UtcClock.h"

namespace nt {

namespace {

// The local static is built on first use, so the hook can be set at any point of start-up.
std::function<void(const std::filesystem::path&)>& WrittenHook() {
  static std::function<void(const std::filesystem::path&)> hook;
  return hook;
}

// One write may take only part of the data: if 4 of 10 bytes go out, the loop retries with the
// remaining 6. A signal before any byte was written just repeats the call.
bool WriteAll(int fd, std::string_view data) {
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

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view text, Failure& failure,
                       const Interrupt& interrupt) {
  failure = {};
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    failure = {"cannot write " + tmp.string(), std::strerror(errno)};
    return false;
  }
  // The sync must come before the rename, or a power cut could leave the new name on unwritten
  // data.
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Saved now because close may overwrite errno.
  int err = errno;
  // Close can report a late write error; it counts only when nothing failed earlier, so the first
  // cause is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    failure = {"cannot write " + tmp.string(), std::strerror(err)};
    ::unlink(tmp.c_str());
    return false;
  }
  // Stopping here leaves the temporary file behind; the next write to this path truncates it.
  if (interrupt && !interrupt(Step::TempWritten)) return false;

  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    failure = {"cannot replace " + path.string(), std::strerror(errno)};
    ::unlink(tmp.c_str());
    return false;
  }
  if (interrupt && !interrupt(Step::Renamed)) return false;

  // The rename lasts only once the folder's entry is on disk too. A folder
  // that cannot be synced still holds the new file.
  std::filesystem::path dir = path.parent_path();
  // A bare file name has an empty parent, which means the current folder.
  int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0) {
    GlobalLog().Warning("cannot sync the folder {}: {}", dir.string(), std::strerror(errno));
  }
  if (dirFd >= 0) ::close(dirFd);
  if (WrittenHook()) WrittenHook()(path);
  return true;
}

void AtomicFile::SetWrittenHook(std::function<void(const std::filesystem::path&)> hook) {
  WrittenHook() = std::move(hook);
}

bool AtomicFile::Read(const std::filesystem::path& path, std::string& text, bool& exists) {
  text.clear();
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  exists = st.type() != std::filesystem::file_type::not_found;
  // Tested before ec, since a missing file may set ec as well.
  if (!exists) return true;
  if (ec || !std::filesystem::is_regular_file(st)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return false;
  text = std::move(buf).str();
  return true;
}

std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& path, std::string& error) {
  const std::string stamp = UtcClock::CompactStamp();
  std::filesystem::path aside = path;
  aside += ".corrupt-" + stamp;
  std::error_code ec;
  // Rename would replace an existing file, so taken names are skipped: the suffix is first absent,
  // then "-2", "-3".
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = path;
    aside += ".corrupt-" + stamp + "-" + std::to_string(n);
  }
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  return aside;
}

}  // namespace nt
