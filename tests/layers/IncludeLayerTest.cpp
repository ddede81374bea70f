// The direction of the code's layers, read from the #include lines of src/.
//
//   engine      the component engine: includes only itself
//   platform    backends: the engine, and the game's face of the outside
//               services (services/) whose implementations live here
//   game        services < core < player < spawn < stage < ui < render <
//               title < scenes: each includes the engine, its own layer and
//               those below it, never platform/
//   app         the composition root: everything
//
// Only platform/ includes window, GL or sound headers. A folder of src/ that
// is in no layer fails the check, so new code has to be given a place.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"

namespace nt::test {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 9> kGameLayers = {"services", "core",   "player", "spawn", "stage",
                                                         "ui",       "render", "title",  "scenes"};
// System headers that belong to the backends alone.
constexpr std::array<std::string_view, 6> kDeviceHeaders = {"SDL", "epoxy/", "EGL/", "GLES", "GL/", "AL/"};

std::optional<size_t> GameRank(std::string_view folder) {
  for (size_t i = 0; i < kGameLayers.size(); ++i) {
    if (kGameLayers[i] == folder) return i;
  }
  return std::nullopt;
}

bool Known(std::string_view folder) {
  return folder == "engine" || folder == "platform" || folder == "app" || GameRank(folder).has_value();
}

// May code in folder `from` include code in folder `to`?
bool Allowed(std::string_view from, std::string_view to) {
  if (from == to) return true;
  if (from == "app") return true;
  if (from == "engine") return false;
  if (to == "engine") return true;
  if (from == "platform") return to == "services";
  const auto a = GameRank(from), b = GameRank(to);
  return a && b && *b <= *a;
}

// The folder of src/ an include names, or empty when it names no file of src/.
std::string IncludedFolder(const fs::path& src, const fs::path& file, const std::string& target) {
  for (const fs::path& base : {file.parent_path(), src}) {
    const fs::path p = (base / target).lexically_normal();
    const fs::path rel = p.lexically_relative(src);
    if (rel.empty() || *rel.begin() == "..") continue;
    // From the root, an include names src/ only when its first folder is one.
    if (base == src ? fs::is_directory(src / *rel.begin()) : fs::exists(p)) return rel.begin()->string();
  }
  return {};
}

// Every include of src/ against the layer order, as readable lines.
std::vector<std::string> Violations(const fs::path& src) {
  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex angled(R"re(^\s*#\s*include\s*<([^>]+)>)re");
  std::vector<std::string> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const fs::path rel = file.lexically_relative(src);
    const std::string from = rel.begin()->string();
    if (std::distance(rel.begin(), rel.end()) < 2) continue;  // src/CMakeLists.txt and the like
    if (!Known(from)) {
      out.push_back("src/" + rel.generic_string() + ": src/" + from + " is in no layer");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      const std::string where = "src/" + rel.generic_string() + ":" + std::to_string(n) + " ";
      if (std::regex_search(line, m, quoted)) {
        const std::string to = IncludedFolder(src, file, m[1].str());
        if (to.empty() || Allowed(from, to)) continue;
        out.push_back(where + "(" + from + ") includes " + m[1].str() + " (" + to + ")");
      } else if (std::regex_search(line, m, angled) && from != "platform") {
        const std::string header = m[1].str();
        for (std::string_view device : kDeviceHeaders) {
          if (header.rfind(device, 0) == 0) out.push_back(where + "(" + from + ") includes the device header <" + header + ">");
        }
      }
    }
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

TEST(IncludeLayerTest, NoIncludeRunsAgainstTheLayerOrder) {
  // CTest names the tree; run by hand, this file's own place does.
  const char* root = std::getenv("NT_SOURCE_DIR");
  const fs::path src = (root ? fs::path(root) : fs::path(__FILE__).parent_path().parent_path().parent_path()) / "src";
  ASSERT_TRUE(fs::is_directory(src / "engine")) << src;
  const auto found = Violations(src);
  EXPECT_TRUE(found.empty()) << "includes against the layer order:" << Joined(found);
}

// The check itself, on a made-up tree: what it must flag and what it must let be.
class IncludeLayerCheckTest : public ::testing::Test {
 protected:
  void Write(const std::string& path, const std::string& text) {
    const fs::path p = root / path;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  test::TempDir tmp{"nt-layers"};
  const fs::path& root = tmp.path();
};

TEST_F(IncludeLayerCheckTest, FlagsUpwardPlatformAndDeviceIncludesAndUnplacedFolders) {
  // Allowed: down the order, sideways within a folder, the engine, the
  // composition root, platform on the services' face, external headers.
  Write("engine/Scene.h", "#include <vector>\n#include \"engine/Component.h\"\n");
  Write("engine/Component.h", "#pragma once\n");
  Write("services/Vibration.h", "#include \"engine/Component.h\"\n");
  Write("core/GameManager.cpp", "#include \"core/Seam.h\"\n#include \"Seam.h\"\n#include \"services/Vibration.h\"\n");
  Write("core/Seam.h", "#pragma once\n");
  Write("player/PlayerController.cpp", "#  include \"core/GameManager.h\"\n#include <glm/glm.hpp>\n#include \"fmt/core.h\"\n");
  Write("scenes/Builder.cpp", "#include \"../ui/Hud.h\"\n");
  Write("ui/Hud.h", "#pragma once\n");
  Write("platform/Gl.cpp", "#include <epoxy/gl.h>\n#include \"services/Vibration.h\"\n");
  Write("app/Runner.cpp", "#include \"platform/Gl.h\"\n#include \"scenes/Builder.h\"\n");
  // Flagged.
  Write("core/GameController.cpp", "#include \"ui/Curtain.h\"\n");
  Write("stage/Surface.cpp", "#include \"../title/Title.h\"\n");
  Write("title/Title.h", "#pragma once\n");
  Write("spawn/Gem.cpp", "#include \"platform/HeadlessAudio.h\"\n#include <SDL.h>\n");
  Write("engine/Renderer.cpp", "#include \"scenes/GameAssets.h\"\n#include \"platform/Gl.h\"\n");
  Write("platform/Audio.cpp", "#include \"core/GameManager.h\"\n");
  Write("services/Dialog.cpp", "#include \"scenes/Kit.h\"\n");
  Write("ui/Render.cpp", "#include \"render/Scaler.h\"\n");
  Write("render/Scaler.cpp", "#include \"title/Title.h\"\n");
  Write("gadgets/Thing.cpp", "#include \"engine/Scene.h\"\n");

  const std::vector<std::string> want = {
      "src/core/GameController.cpp:1 (core) includes ui/Curtain.h (ui)",
      "src/engine/Renderer.cpp:1 (engine) includes scenes/GameAssets.h (scenes)",
      "src/engine/Renderer.cpp:2 (engine) includes platform/Gl.h (platform)",
      "src/gadgets/Thing.cpp: src/gadgets is in no layer",
      "src/platform/Audio.cpp:1 (platform) includes core/GameManager.h (core)",
      "src/render/Scaler.cpp:1 (render) includes title/Title.h (title)",
      "src/services/Dialog.cpp:1 (services) includes scenes/Kit.h (scenes)",
      "src/spawn/Gem.cpp:1 (spawn) includes platform/HeadlessAudio.h (platform)",
      "src/spawn/Gem.cpp:2 (spawn) includes the device header <SDL.h>",
      "src/stage/Surface.cpp:1 (stage) includes ../title/Title.h (title)",
      "src/ui/Render.cpp:1 (ui) includes render/Scaler.h (render)",
  };
  EXPECT_EQ(Violations(root), want);
}

}  // namespace
}  // namespace nt::test
