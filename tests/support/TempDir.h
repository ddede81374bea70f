#pragma once
// A fresh folder under the system's temporary folder, removed with
// everything in it when the test ends. Unique per process and test, so test
// executables can run side by side.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nt::test {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "nt-test") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path_ = buf.data();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace nt::test
