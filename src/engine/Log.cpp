/*
 * Counts each line by level and hands it to the sinks in the order they were added. One mutex
 * covers the sink list and the writes; it is not recursive, so a sink's Write must not log to the
 * same Log or change its sinks. The counts are atomic, so they are read and reset without the
 * lock.
 */
#include "engine/Log.h"

#include <algorithm>

namespace nt {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void StderrLogSink::Write(LogLevel level, std::string_view line) {
  fmt::print(stderr, "[{}] {}\n", LogLevelName(level), line);
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
  // The file is null when the path could not be opened; ok() tells the caller, and lines are
  // dropped.
  if (!file_) return;
  fmt::print(file_, "[{}] {}\n", LogLevelName(level), line);
  std::fflush(file_);
}

void CaptureLogSink::Write(LogLevel level, std::string_view line) {
  entries_.push_back({level, std::string(line)});
}

bool CaptureLogSink::Contains(std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
}

int CaptureLogSink::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const Entry& e) { return e.level == level; }));
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const LogSink* sink) {
  std::lock_guard lock(mutex_);
  // Sinks are matched by address alone, so a pointer that was never added removes nothing.
  std::erase_if(sinks_, [&](const std::shared_ptr<LogSink>& s) { return s.get() == sink; });
}

void Log::ClearSinks() {
  std::lock_guard lock(mutex_);
  sinks_.clear();
}

void Log::ResetCounts() {
  for (auto& c : counts_) c.store(0, std::memory_order_relaxed);
}

void Log::Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  counts_[static_cast<int>(level)].fetch_add(1, std::memory_order_relaxed);
  for (auto& sink : sinks_) sink->Write(level, line);
}

Log& GlobalLog() {
  // Constructed on the first call; if several threads arrive together, one builds it and the
  // others wait.
  static Log log;
  return log;
}

}  // namespace nt
