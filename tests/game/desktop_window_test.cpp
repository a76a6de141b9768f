// The real window as the desktop sees it, on a virtual X server (Xvfb): its class names the
// desktop entry, so a dock ties the window to the entry, and it carries the game's icon. Skipped
// where there is no xvfb-run or xprop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/program_run.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(DesktopWindow, CarriesTheDesktopIdAsItsClassAndTheGameIcon) {
  for (const char* tool : {"xvfb-run", "Xvfb", "xprop"})
    if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/deps installs it)";
  ScratchFolder scratch("bakeshop-desktop-window");
  const fs::path script = scratch / "stay.script";
  std::ofstream(script) << "wait 30\n";
  // The game plays on while xprop asks for the window's class and icon until both are there
  // (the icon is set just after the window opens), then it is asked to quit.
  const std::string session =
      "\"$0\" --script \"$1\" --window 640x360 >/dev/null & game=$!\n"
      "props=\"$2\"\n"
      "for i in $(seq 100); do\n"
      "  xprop -name 'Bake Shop' WM_CLASS _NET_WM_ICON >\"$props\" 2>/dev/null &&\n"
      "    grep -q 'Icon (' \"$props\" && break\n"
      "  sleep 0.1\n"
      "done\n"
      "kill $game\n"
      "wait $game\n";
  // The X server's client libraries and OpenGL driver keep memory to the end of the process,
  // which a sanitizer build would report as the game's leaks.
  const std::string env =
      "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" +
      shellQuoted(scratch.path().string()) +
      " XDG_CACHE_HOME=" + shellQuoted(scratch.path().string());
  const Outcome o = runProgram("xvfb-run",
                               {"-a", "-s", "-screen 0 1280x720x24", "sh", "-c", session,
                                BAKE_BINARY, script.string(), (scratch / "props").string()},
                               scratch.path(), env);
  EXPECT_EQ(o.code, 0) << o.err;
  const std::string props = slurp(scratch / "props");
  EXPECT_NE(props.find("WM_CLASS(STRING) = \"org.bakeshop.BakeShop\", \"org.bakeshop.BakeShop\""),
            std::string::npos)
      << props;
  EXPECT_NE(props.find("_NET_WM_ICON(CARDINAL) = \tIcon (128 x 128):"), std::string::npos)
      << props.substr(0, 200);
  // xprop draws the icon in shades of block characters: a blank icon would draw none.
  EXPECT_NE(props.find("\u2593"), std::string::npos) << props.substr(0, 200);
}

}  // namespace
}  // namespace bake
