#pragma once
// The debug log: info, warning and error lines, routed to any number of sinks.
// Counting is always on (the headless report prints the counts); printing is
// up to the sinks that are attached.
//
// Any thread may write: a line is counted and handed to every sink under one
// lock, so lines never interleave and sinks need no locking of their own.

#include <fmt/format.h>

#include <atomic>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace nt {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Prints "[info] ..." lines to stderr.
class StderrLogSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
};

// Appends lines to a file, flushed per line so a crash loses nothing.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  bool ok() const { return file_ != nullptr; }
  void Write(LogLevel level, std::string_view line) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every line in memory; tests read it.
class CaptureLogSink final : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view line) override;
  const std::vector<Entry>& entries() const { return entries_; }
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

class Log {
 public:
  void AddSink(std::shared_ptr<LogSink> sink);
  void RemoveSink(const LogSink* sink);
  void ClearSinks();

  void Write(LogLevel level, std::string_view line);
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }

  template <class... Args>
  void Info(fmt::format_string<Args...> f, Args&&... args) {
    Format(LogLevel::Info, f, std::forward<Args>(args)...);
  }
  template <class... Args>
  void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Format(LogLevel::Warning, f, std::forward<Args>(args)...);
  }
  template <class... Args>
  void Error(fmt::format_string<Args...> f, Args&&... args) {
    Format(LogLevel::Error, f, std::forward<Args>(args)...);
  }

  int count(LogLevel level) const { return counts_[static_cast<int>(level)].load(std::memory_order_relaxed); }
  void ResetCounts();

 private:
  // Formats into fmt's inline buffer: a line of a few hundred characters
  // costs no heap allocation (sinks that keep lines copy them).
  template <class... Args>
  void Format(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
    fmt::memory_buffer buf;
    fmt::format_to(std::back_inserter(buf), f, std::forward<Args>(args)...);
    Write(level, std::string_view(buf.data(), buf.size()));
  }

  std::mutex mutex_;  // guards sinks_ and the sinks' writes
  std::vector<std::shared_ptr<LogSink>> sinks_;
  std::atomic<int> counts_[3] = {0, 0, 0};
};

// The process-wide log. Engine pieces that live outside a scene (stores,
// backends, the command line) write here; the engine's frame uses it too.
Log& GlobalLog();

}  // namespace nt
