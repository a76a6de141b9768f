#include "platform/content/catalogs.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/content/json_text.hpp"
#include "platform/core/fields.hpp"

namespace bake {

namespace fs = std::filesystem;

namespace {

// Problems of one catalogue file, each as "<file>: <pointer>: <problem>".
class Problems {
 public:
  // Keeps a reference to the caller's list, so the list must outlive this object.
  Problems(std::vector<std::string>& out, std::string file) : out_(out), file_(std::move(file)) {}
  void add(const std::string& pointer, const std::string& problem) {
    out_.push_back(file_ + ": " + (pointer.empty() ? "" : pointer + ": ") + problem);
  }
  const std::string& file() const { return file_; }

 private:
  std::vector<std::string>& out_;
  std::string file_;
};

// The catalogue document, or null after reporting why there is none.
std::optional<nlohmann::json> readCatalogue(const fs::path& file, Problems& problems) {
  std::string text;
  switch (readTextFile(file, text)) {
    case FileRead::Ok:
      break;
    case FileRead::Missing:
      problems.add("", "no such catalogue file");
      return std::nullopt;
    case FileRead::Unreadable:
      problems.add("", "the catalogue file cannot be read");
      return std::nullopt;
  }
  std::string error;
  std::vector<std::string> repeated;
  auto doc = parseJsonText(text, error, &repeated);
  if (!doc) problems.add("", error);
  // Repeated keys do not reject the document: it is still returned and its entries load.
  for (const std::string& pointer : repeated)
    problems.add(pointer, "given twice in this file; the last one is used");
  return doc;
}

// The entries object under `key` ("sprites", "clips"), or null after reporting the problem.
const nlohmann::json* entriesOf(const nlohmann::json& doc, const std::string& key,
                                const std::string& what, Problems& problems) {
  if (!doc.is_object()) {
    problems.add("", "expected an object with a \"" + key + "\" object");
    return nullptr;
  }
  // Other top-level fields are only reported; the entries under `key` are still read.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != key) problems.add("/" + jsonPointerEscape(it.key()), "unknown field");
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_object()) {
    problems.add("/" + key, "expected an object of " + what + " by name");
    return nullptr;
  }
  return &*it;
}

// A file named by a catalogue stays inside the catalogue's folder.
bool plainRelative(const std::string& file) {
  const fs::path p(file);
  if (file.empty() || p.is_absolute()) return false;
  // Compares whole path parts, so "a..b.png" passes, while "x/../b.png" is refused even though it
  // would end up inside the folder.
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

// Reads "file" of an entry and checks it is on disk; throws SceneFileError for a bad entry.
std::string readFileField(Fields& f, const fs::path& folder) {
  std::string file;
  // Whether the file exists is left to the callers, which report a missing one without dropping
  // the entry.
  if (!f.get("file", file) || !plainRelative(file))
    f.fail("file", "expected a file name inside " + folder.string());
  return file;
}

Vec2 readSize(Fields& f) {
  Vec2 size;
  bool ok = false;
  try {
    // A value of the wrong kind and a size such as [0, 5] must end in the same message, so an
    // error thrown by the read is turned into `ok = false`. The failure is raised after the try
    // block, where this catch cannot swallow it.
    ok = f.get("size", size) && size.x > 0.0f && size.y > 0.0f;
  } catch (const SceneFileError&) {
    ok = false;
  }
  if (!ok) f.fail("size", "expected [width, height], both above 0");
  return size;
}

// Which files a catalogue's folder holds. The folder is listed once, at the first question,
// rather than each file looked up on its own: one listing of the sprites' folder costs a fraction
// of the two hundred and more lookups it replaces on every launch. The listing gives each entry's
// kind; a link is followed, as a lookup would. A name in a subfolder is looked up on its own.
class FilesOnDisk {
 public:
  explicit FilesOnDisk(fs::path folder) : folder_(std::move(folder)) {}

  bool has(const std::string& file) {
    std::error_code ec;
    if (file.find('/') != std::string::npos) return fs::is_regular_file(folder_ / file, ec);
    if (!listed_) list();
    return files_.contains(file);
  }

 private:
  void list() {
    listed_ = true;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kindError;
      if (it->is_regular_file(kindError)) files_.insert(it->path().filename().string());
    }
  }

  fs::path folder_;
  bool listed_ = false;
  std::set<std::string> files_;
};

void rejectUnread(const Fields& f) {
  // Call this after the last read of an entry: a field not yet asked for would be taken for an
  // unknown one. Only the first such field is named.
  const auto unread = f.unread();
  if (!unread.empty()) f.fail(unread.front(), "unknown field");
}

}  // namespace

std::vector<std::string> loadSpriteCatalog(const fs::path& spriteFolder, SpriteCatalog& out) {
  std::vector<std::string> problems;
  out.folder = spriteFolder.string();
  const fs::path dir = spriteFolder / "catalog";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    problems.push_back(dir.string() + ": no sprite catalogue folder");
    return problems;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) problems.push_back(dir.string() + ": cannot list the folder (" + ec.message() + ")");
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });

  std::map<std::string, std::string> firstIn;  // sprite name -> the file that gave it
  FilesOnDisk pictures(spriteFolder);
  for (const fs::path& file : files) {
    Problems report(problems, file.string());
    const auto doc = readCatalogue(file, report);
    if (!doc) continue;
    const nlohmann::json* sprites = entriesOf(*doc, "sprites", "sprites", report);
    if (!sprites) continue;
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
      const std::string pointer = "/sprites/" + jsonPointerEscape(it.key());
      if (it.key().empty()) {
        report.add(pointer, "expected a sprite name");
        continue;
      }
      if (out.idOf(it.key()) >= 0) {
        auto first = firstIn.find(it.key());
        const std::string where =
            first == firstIn.end() ? "" : " (first given in " + first->second + ")";
        report.add(pointer, "duplicate sprite name \"" + it.key() + "\"" + where);
        continue;
      }
      try {
        if (!it->is_object()) throw SceneFileError(pointer, "expected an object");
        Fields f(*it, pointer);
        SpriteInfo info;
        info.name = it.key();
        info.file = readFileField(f, spriteFolder);
        info.size = readSize(f);
        f.get("pivot", info.pivot);
        rejectUnread(f);
        // An entry whose picture is missing stays in the catalogue, so sizes and layout stay
        // right; the front end draws nothing for it.
        if (!pictures.has(info.file))
          report.add(f.pointerOf("file"), "no such file \"" + info.file + "\" in " + out.folder);
        firstIn.emplace(info.name, fs::path(file).filename().string());
        out.add(std::move(info));
      } catch (const SceneFileError& e) {
        report.add(e.pointer(), e.problem());
      }
    }
  }
  return problems;
}

std::vector<std::string> loadSoundCatalog(const fs::path& soundFolder, SoundCatalog& out) {
  std::vector<std::string> problems;
  out.folder = soundFolder.string();
  const fs::path file = soundFolder / "catalog.json";
  Problems report(problems, file.string());
  const auto doc = readCatalogue(file, report);
  if (!doc) return problems;
  const nlohmann::json* clips = entriesOf(*doc, "clips", "clips", report);
  if (!clips) return problems;
  FilesOnDisk clipFiles(soundFolder);
  for (auto it = clips->begin(); it != clips->end(); ++it) {
    const std::string pointer = "/clips/" + jsonPointerEscape(it.key());
    try {
      if (it.key().empty()) throw SceneFileError(pointer, "expected a clip name");
      if (!it->is_object()) throw SceneFileError(pointer, "expected an object");
      Fields f(*it, pointer);
      ClipInfo info;
      info.name = it.key();
      info.file = readFileField(f, soundFolder);
      const nlohmann::json* seconds = f.raw("seconds");
      if (!seconds || !seconds->is_number() || !(seconds->get<double>() > 0.0))
        f.fail("seconds", "expected the clip's length in seconds (above 0)");
      info.seconds = seconds->get<double>();
      rejectUnread(f);
      if (!clipFiles.has(info.file))
        report.add(f.pointerOf("file"), "no such file \"" + info.file + "\" in " + out.folder);
      out.add(std::move(info));
    } catch (const SceneFileError& e) {
      report.add(e.pointer(), e.problem());
    }
  }
  return problems;
}

}  // namespace bake
