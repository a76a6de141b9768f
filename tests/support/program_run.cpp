/*
 * Runs a program through the shell and collects its results from files: runProgram builds one
 * quoted command line, sends both output streams into the scratch folder and reads them back with
 * slurp. ScratchFolder supplies such a folder and removes it when it goes out of scope.
 */
#include "support/program_run.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace bake {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Inside single quotes only the quote itself is special: it closes the string, adds an escaped
// quote and reopens, so it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Outcome runProgram(const fs::path& program, const std::vector<std::string>& args,
                   const fs::path& scratch, const std::string& env) {
  // env stays unquoted so that the shell reads it as assignments.
  std::string cmd = (env.empty() ? "" : env + " ") + shellQuoted(program.string());
  for (const auto& a : args) cmd += " " + shellQuoted(a);
  const fs::path out = scratch / "stdout.txt";
  const fs::path err = scratch / "stderr.txt";
  cmd += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string()) + " </dev/null";
  const int status = std::system(cmd.c_str());
  Outcome o;
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = slurp(out);
  o.err = slurp(err);
  return o;
}

std::vector<nlohmann::json> readTrace(const fs::path& file) {
  std::vector<nlohmann::json> events;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions off, a broken line parses to a discarded value, which fails the check below
    // but still takes its place in the result.
    auto e = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    EXPECT_TRUE(e.is_object()) << line;
    events.push_back(e);
  }
  return events;
}

fs::path memoryBackedTemp() {
  // The error_code overload answers false instead of throwing when the folder does not exist.
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

ScratchFolder::ScratchFolder(const std::string& prefix, const fs::path& root) {
  std::string pattern =
      ((root.empty() ? fs::temp_directory_path() : root) / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data())) path_ = pattern;
  EXPECT_FALSE(path_.empty()) << "cannot make a scratch folder";
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace bake
