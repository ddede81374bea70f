/*
 * Runs the prefs command's dump and set against a throwaway folder and checks both what is stored
 * and what is read back. The fixture sets the pass phrase and salt in the environment first,
 * because the expected encrypted entries depend on them. Run then parses a command line and
 * executes it, while Dump and File look at the same folder, one through the command and the other
 * as raw JSON. Comparing the two shows that values survive the trip and that encrypted keys are
 * not stored in plain. The last test enters through Main instead and also checks the active store
 * afterwards.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "core/EncryptedPrefs.h"
#include "engine/PrefsStore.h"

namespace nt::app {
namespace {

namespace fs = std::filesystem;

// The encrypted key and value spelled out in the tests below hold only for this pass phrase and
// salt; changing either means working them out again.
constexpr char kPass[] = "testpass0123456789ab";
constexpr char kSalt[] = "testsalt0123456789cd";

struct Result {
  int code;
  std::string out;
  std::string err;
};

// The tests run the command with a known pass phrase and salt taken from the
// environment, as a player reading another build's store would.
class PrefsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "nt-prefscmd-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // The final 1 overwrites a value already set in the shell, which would otherwise change the
    // encrypted entries.
    setenv("NEON_TUNNEL_PREFS_PASS", kPass, 1);
    setenv("NEON_TUNNEL_PREFS_SALT", kSalt, 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the variables are removed before other
    // tests in the same binary run.
    unsetenv("NEON_TUNNEL_PREFS_PASS");
    unsetenv("NEON_TUNNEL_PREFS_SALT");
    game::EncryptedPrefs::ResetEnc();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  Result Run(std::vector<std::string> args) {
    // A new parser and command for each call keep one call's options out of the next. The command
    // takes the parser in its constructor, so it must exist before parse is called.
    CLI::App cli{"test"};
    PrefsCommand prefs(cli);
    args.insert(args.begin(), "neon-tunnel");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    try {
      cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
      // A parse error comes back as a Result like any other failure, so tests can check code and
      // err without caring whether the parser or the command refused.
      return {e.get_exit_code(), "", e.what()};
    }
    EXPECT_TRUE(prefs.selected());
    std::ostringstream out, err;
    // Each call that gets this far should name its own folder; this fallback is a path that should
    // not exist, so using it by mistake would show.
    int code = prefs.Run("/nonexistent-fallback-must-not-be-used", out, err);
    return {code, out.str(), err.str()};
  }
  // Standard output must be nothing but JSON, or the parse throws; warnings belong in err.
  nlohmann::json Dump() {
    Result r = Run({"prefs", "dump", "--data-dir", dir_.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }
  // Reads the stored form without any decryption. It needs an existing prefs.json, since parsing
  // an empty stream throws.
  nlohmann::json File() {
    std::ifstream in(dir_ / "prefs.json");
    return nlohmann::json::parse(in);
  }

  fs::path dir_;
};

TEST_F(PrefsCommandTest, DumpOfAnEmptyStoreShowsEveryDefault) {
  // The whole object is compared, so a preference added to or dropped from the dump fails here
  // until this list is updated. Member order does not matter.
  EXPECT_EQ(Dump(), nlohmann::json::parse(R"({
      "playerStyle": 0, "playerAction": 0, "playerLevel": 1, "playerExp": 0, "playerAddScore": 100, "playerQuality": 500,
      "encryptedPlayerHighScore": 0, "encryptedPlayerColorState": 0,
      "encryptedPlayerSettingVolume": true, "encryptedPlayerSettingVibration": true,
      "encryptedPlayerTitleBreak": 0, "gameCenterAuth": false})"));
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json")) << "a dump writes nothing";
}

TEST_F(PrefsCommandTest, SetWritesEachKeyInItsOwnStoreAndKind) {
  // The values include edge cases: a negative number, a boolean in capitals, and 2147483647, the
  // largest 32-bit integer.
  const std::pair<std::string, std::string> sets[] = {
      {"playerLevel", "12"},
      {"playerExp", "-1"},
      {"playerAddScore", "200"},
      {"encryptedPlayerHighScore", "1234"},
      {"encryptedPlayerColorState", "15"},
      {"encryptedPlayerSettingVolume", "false"},
      {"encryptedPlayerSettingVibration", "TRUE"},
      {"encryptedPlayerTitleBreak", "2147483647"},
      {"gameCenterAuth", "true"},
  };
  // Each set is a separate run of the command, so each one must keep the entries written by those
  // before it.
  for (const auto& [key, value] : sets) {
    Result r = Run({"prefs", "set", key, value, "--data-dir", dir_.string()});
    EXPECT_EQ(r.code, 0) << key << ": " << r.err;
  }
  nlohmann::json d = Dump();
  EXPECT_EQ(d["playerLevel"], 12);
  EXPECT_EQ(d["playerExp"], -1);
  EXPECT_EQ(d["playerAddScore"], 200);
  EXPECT_EQ(d["encryptedPlayerHighScore"], 1234);
  EXPECT_EQ(d["encryptedPlayerColorState"], 15);
  EXPECT_EQ(d["encryptedPlayerSettingVolume"], false);
  EXPECT_EQ(d["encryptedPlayerSettingVibration"], true);
  EXPECT_EQ(d["encryptedPlayerTitleBreak"], 2147483647);
  EXPECT_EQ(d["gameCenterAuth"], true);

  const nlohmann::json entries = File()["entries"];
  EXPECT_EQ(entries["playerLevel"], nlohmann::json::parse(R"({"type": "int", "value": 12})"));
  // Known answer for "encryptedPlayerHighScore" = "1234" under the test pass phrase and salt.
  EXPECT_EQ(entries["cQK1nNGnF2BnH9ljWR5jChSrzNedY/BbxdDGPZSrrQM="],
            nlohmann::json::parse(R"({"type": "string", "value": "aMKGjGWQXRI9kZp2Gh7uJQ=="})"));
  EXPECT_FALSE(entries.contains("encryptedPlayerHighScore")) << "encrypted keys never appear in plain";
  // Nine sets leave exactly nine entries: nothing was lost, and no defaults were written
  // alongside.
  EXPECT_EQ(entries.size(), 9u);
}

TEST_F(PrefsCommandTest, BadKeysAndValuesAreErrors) {
  // 2147483648 is one past the 32-bit range, 1.5 must not be cut to 1, and a boolean does not take
  // 1 for true. The last case shows that a value for an encrypted key is checked too.
  const std::vector<std::vector<std::string>> bad = {
      {"prefs", "set", "noSuchKey", "1"},
      {"prefs", "set", "playerLevel", "abc"},
      {"prefs", "set", "playerLevel", "2147483648"},
      {"prefs", "set", "playerLevel", "1.5"},
      {"prefs", "set", "gameCenterAuth", "1"},
      {"prefs", "set", "encryptedPlayerHighScore", "yes"},
  };
  // Taken by copy, because the folder option is appended to the words.
  for (auto args : bad) {
    args.push_back("--data-dir");
    args.push_back(dir_.string());
    Result r = Run(args);
    EXPECT_NE(r.code, 0) << args[2] << " " << args[3];
    EXPECT_NE(r.err.find(args[2]), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json")) << "nothing was written";

  Result missing = Run({"prefs", "set", "playerLevel"});
  EXPECT_NE(missing.code, 0);
}

TEST_F(PrefsCommandTest, DamagedStoreDumpsDefaultsAndKeepsTheFile) {
  { std::ofstream(dir_ / "prefs.json") << "{broken"; }
  Result r = Run({"prefs", "dump", "--data-dir", dir_.string()});
  // A damaged store is not a failure of the command: it exits with 0, prints defaults, and
  // mentions the moved file only in err.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["playerAddScore"], 100);
  EXPECT_NE(r.err.find("moved to"), std::string::npos) << r.err;
}

TEST_F(PrefsCommandTest, UnreadableEncryptedEntryDumpsTheDefaultWithAnError) {
  {
    // The inner scope ends this store before the command opens the same folder.
    PrefsStore store(dir_);
    // This is the encrypted name of encryptedPlayerHighScore from the known answer above. Percent
    // signs are outside the Base64 alphabet, so the value cannot be decoded.
    store.SetString("cQK1nNGnF2BnH9ljWR5jChSrzNedY/BbxdDGPZSrrQM=", "%%%");
    store.Save();
  }
  Result r = Run({"prefs", "dump", "--data-dir", dir_.string()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["encryptedPlayerHighScore"], 0);
  EXPECT_NE(r.err.find("encryptedPlayerHighScore"), std::string::npos) << r.err;
}

TEST_F(PrefsCommandTest, MainRoutesThePrefsSubcommandAndStillRunsTheGameWithout) {
  std::string arg0 = "neon-tunnel", a1 = "prefs", a2 = "set", a3 = "playerStyle", a4 = "3", a5 = "--data-dir",
              a6 = dir_.string();
  // Main takes writable char pointers, hence the named strings; the count passed to it must match
  // the array.
  char* argv[] = {arg0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), a6.data()};
  EXPECT_EQ(Main(7, argv), 0);
  EXPECT_EQ(Dump()["playerStyle"], 3);

  // No subcommand: a headless run, whose save folder is the active store only while it runs.
  std::string b1 = "--headless", b2 = "--frames", b3 = "2", b4 = "--data-dir", b5 = dir_.string();
  char* run[] = {arg0.data(), b1.data(), b2.data(), b3.data(), b4.data(), b5.data()};
  EXPECT_EQ(Main(6, run), 0);
  // Once Main has returned, the active store must no longer be the one that saves to this folder.
  EXPECT_FALSE(PrefsStore::Active().persistent());
}

}  // namespace
}  // namespace nt::app
