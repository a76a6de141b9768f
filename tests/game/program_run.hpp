// Runs the bakeshop program itself, as a developer or a CI job does, in a temporary folder of the
// test's own: the exit code, what it wrote on stdout and stderr, and files in that folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

struct ProgramOutcome {
  int code = -1;
  std::string out;
  std::string err;
};

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bakeshop-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The trace's events, one JSON object a line.
  static std::vector<nlohmann::json> events(const std::filesystem::path& trace) {
    std::vector<nlohmann::json> all;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) all.push_back(nlohmann::json::parse(line));
    return all;
  }

  // A new empty folder in the test's folder (a data folder of its own for each run).
  std::filesystem::path folder(const std::string& name) {
    const std::filesystem::path f = dir_ / name;
    std::filesystem::create_directories(f);
    return f;
  }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = dir_ / name;
    std::ofstream(file) << text;
    return file;
  }

  ProgramOutcome run(const std::vector<std::string>& args) {
    std::string cmd = quoted(BAKE_BINARY);
    for (const auto& a : args) cmd += " " + quoted(a);
    const std::filesystem::path out = dir_ / "stdout.txt";
    const std::filesystem::path err = dir_ / "stderr.txt";
    cmd += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    const int status = std::system(cmd.c_str());
    ProgramOutcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
  }

  const std::filesystem::path& dir() const { return dir_; }

 private:
  // The arguments are the test's own, quoted for the shell.
  static std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  std::filesystem::path dir_;
};

}  // namespace bake
