// Every resource the game names resolves: files, atlas frames, layout nodes with their kinds,
// the preload list, sounds. The table of names lives in tools/resource_names.json.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRoot = fs::path(MORVEK_SOURCE_DIR);
const fs::path kRes = kRoot / "resources";

// Returns the bytes unchanged, which the PNG and MP3 checks depend on. A path that cannot be
// opened gives an empty string, the same result as an empty file.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parsed once, on the first call, and then shared, so references taken into it stay valid.
// Malformed text throws here, unlike in read_json.
const json& names() {
  static const json table = json::parse(read_text(kRoot / "tools" / "resource_names.json"));
  return table;
}

// With exceptions off, missing or malformed text gives a discarded value. is_object() and
// contains() are both false on it, so a test can assert and name the file.
json read_json(const fs::path& p) { return json::parse(read_text(p), nullptr, false); }

struct Frame {
  int x = 0, y = 0, w = 0, h = 0;
};

// Pulls out the integers and ignores what stands between them: "{{2,4},{128,64}}" gives 2, 4, 128,
// 64. A decimal point splits a number, so "1.5" gives 1 and 5.
std::vector<int> numbers(const std::string& s) {
  std::vector<int> out;
  std::string cur;
  // The added comma ends a number that stands last in the string; without it "12" would give
  // nothing.
  for (char c : s + ",") {
    if ((c >= '0' && c <= '9') || (c == '-' && cur.empty())) {
      cur += c;
    } else if (!cur.empty()) {
      out.push_back(std::stoi(cur));
      cur.clear();
    }
  }
  return out;
}

// Keys and values of a property list dict are alternating siblings, so the value is the element
// after the matching key. A missing key gives a null node, whose text reads as empty.
pugi::xml_node dict_value(pugi::xml_node dict, const std::string& key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
    if (key == k.text().get()) return k.next_sibling();
  }
  return {};
}

// Frames of one atlas list, with the texture size from its metadata.
struct Atlas {
  std::map<std::string, Frame> frames;
  std::string texture;
  int width = 0, height = 0;
};

// Failures show up as gaps, not errors: an unreadable list gives no frames, and a missing size
// leaves width and height at 0.
Atlas read_atlas(const fs::path& p) {
  Atlas a;
  pugi::xml_document doc;
  if (!doc.load_file(p.c_str())) return a;
  pugi::xml_node root = doc.child("plist").child("dict");
  pugi::xml_node frames = dict_value(root, "frames");
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    const std::vector<int> r = numbers(dict_value(k.next_sibling(), "frame").text().get());
    // A rectangle without exactly four numbers is dropped, so a test that looks the frame up
    // reports it as missing.
    if (r.size() == 4) a.frames[k.text().get()] = {r[0], r[1], r[2], r[3]};
  }
  pugi::xml_node meta = dict_value(root, "metadata");
  a.texture = dict_value(meta, "textureFileName").text().get();
  const std::vector<int> size = numbers(dict_value(meta, "size").text().get());
  if (size.size() == 2) {
    a.width = size[0];
    a.height = size[1];
  }
  return a;
}

// Width and height of a PNG from its header.
bool png_size(const fs::path& p, int& w, int& h) {
  const std::string s = read_text(p);
  // The height ends at byte 23, so 24 bytes are the least that can be read below.
  if (s.size() < 24 || s.compare(1, 3, "PNG") != 0) return false;
  // Each byte goes through unsigned char, since a plain char of 0x80 or more may be negative and
  // would fill the higher bits. Bytes 00 00 01 E0 give 256 + 224 = 480.
  auto be32 = [&](size_t i) {
    return (static_cast<unsigned char>(s[i]) << 24) | (static_cast<unsigned char>(s[i + 1]) << 16) |
           (static_cast<unsigned char>(s[i + 2]) << 8) | static_cast<unsigned char>(s[i + 3]);
  };
  // The header chunk comes first in a PNG: 8 signature bytes, 4 of length and 4 of chunk type put
  // the width at 16 and the height at 20.
  w = static_cast<int>(be32(16));
  h = static_cast<int>(be32(20));
  return true;
}

// Depth-first search that tests a node before its children and returns the first match, so a
// repeated name hides later nodes. The pointer leads into n and is valid no longer than n.
const json* find_node(const json& n, const std::string& name) {
  if (n.value("name", "") == name) return &n;
  if (n.contains("children")) {
    for (const json& c : n["children"]) {
      if (const json* r = find_node(c, name)) return r;
    }
  }
  return nullptr;
}

// Kinds are looser than layout types: "picture" accepts a sprite or an image. A kind not listed
// here matches nothing, so a misspelt one fails the test.
bool kind_matches(const std::string& kind, const std::string& type) {
  static const std::map<std::string, std::set<std::string>> kinds = {
      {"button", {"button"}},
      {"loading_bar", {"loading_bar"}},
      {"text", {"text_bmfont"}},
      {"picture", {"sprite", "image"}},
      {"node", {"node", "panel"}},
  };
  auto it = kinds.find(kind);
  return it != kinds.end() && it->second.count(type) > 0;
}

// Every picture a layout names (files, or frames with their atlas lists).
void collect_pictures(const json& v, std::vector<json>& out) {
  if (v.is_object()) {
    if (v.contains("frame") || v.contains("file")) out.push_back(v);
    for (const auto& [key, child] : v.items()) {
      // A state picture may be a bare path, which is wrapped as a file object. These values are
      // taken whole; the search goes deeper just through "children".
      if (key == "normal" || key == "pressed" || key == "disabled" || key == "texture" || key == "background") {
        if (child.is_string()) out.push_back(json{{"file", child}});
        else out.push_back(child);
      } else if (key == "children") {
        for (const json& c : child) collect_pictures(c, out);
      }
    }
  }
}

TEST(Resources, NamedFilesExist) {
  for (const std::string f : names()["files"]) EXPECT_TRUE(fs::is_regular_file(kRes / f)) << f;
}

TEST(Resources, DigitAtlasesHoldTenCellsOfTheGlyphSize) {
  for (const auto& [file, cell] : names()["digit_atlases"].items()) {
    int w = 0, h = 0;
    ASSERT_TRUE(png_size(kRes / file, w, h)) << file;
    // The cells stand side by side in one row: a cell of 12 x 20 needs a 120 x 20 picture.
    EXPECT_EQ(w, cell[0].get<int>() * 10) << file;
    EXPECT_EQ(h, cell[1].get<int>()) << file;
  }
}

TEST(Resources, AtlasFramesExistInsideTheirTextures) {
  std::map<std::string, std::vector<std::string>> wanted = names()["frames"];
  const json& sym = names()["symbol_frames"];
  for (int i = 0; i < sym["count"].get<int>(); ++i) {
    // Names are padded to two digits, so a count of 3 adds f00.png, f01.png and f02.png to the
    // frames wanted from that atlas.
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.png", i);
    wanted[sym["atlas"]].push_back(name);
  }
  for (const auto& [list, frames] : wanted) {
    const Atlas a = read_atlas(kRes / list);
    ASSERT_FALSE(a.frames.empty()) << list;
    int w = 0, h = 0;
    // The texture name is relative to the folder of the list, not to the resource root.
    ASSERT_TRUE(png_size((kRes / list).parent_path() / a.texture, w, h)) << list;
    EXPECT_EQ(w, a.width) << list;
    EXPECT_EQ(h, a.height) << list;
    for (const std::string& f : frames) {
      auto it = a.frames.find(f);
      ASSERT_NE(it, a.frames.end()) << list << ": " << f;
      const Frame& r = it->second;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h) << list << ": " << f;
    }
  }
  // board art is drawn on 128 x 128 squares and scaled to one cell
  const Atlas symbols = read_atlas(kRes / "tex/symbol_tex.plist");
  for (const auto& [name, r] : symbols.frames) {
    // "f00.png" has seven characters, so this picks out the numbered frames.
    if (name[0] == 'f' && name.size() == 7) {
      EXPECT_EQ(r.w, 128) << name;
      EXPECT_EQ(r.h, 128) << name;
    }
  }
  for (const auto& [name, r] : read_atlas(kRes / "tex/map_tex.plist").frames) {
    EXPECT_EQ(r.w, 128) << name;
    EXPECT_EQ(r.h, 128) << name;
  }
}

// The round labels are shown centred on the 480-unit screen at these largest scales.
TEST(Resources, RoundLabelsFitTheScreenAtTheirLargestScale) {
  // A scale sets the widest frame allowed: 480 / 2.0 = 240 pixels, 480 / 1.28 = 375, and 480 at
  // scale 1.0.
  const std::map<std::string, double> largest = {
      {"label_combo_1.png", 2.0}, {"label_combo_2.png", 2.0}, {"label_combo_3.png", 2.0},
      {"label_combo_4.png", 2.0}, {"label_new_record.png", 2.0}, {"label_succ.png", 1.28},
      {"label_fail_noway.png", 1.0}, {"label_fail_noway_why.png", 1.0}};
  const Atlas a = read_atlas(kRes / "tex/effect_tex.plist");
  for (const auto& [name, scale] : largest) {
    auto it = a.frames.find(name);
    ASSERT_NE(it, a.frames.end()) << name;
    EXPECT_LE(it->second.w * scale, 480.0) << name;
  }
}

TEST(Resources, LayoutsHoldTheNodesTheGameLooksUp) {
  for (const auto& [file, nodes] : names()["layouts"].items()) {
    const json doc = read_json(kRes / file);
    ASSERT_TRUE(doc.is_object() && doc.contains("root")) << file;
    for (const auto& [name, kind] : nodes.items()) {
      const json* n = find_node(doc["root"], name);
      ASSERT_NE(n, nullptr) << file << ": " << name;
      // A layout node without a type counts as a plain node, so it can satisfy no kind but "node".
      EXPECT_TRUE(kind_matches(kind, n->value("type", "node"))) << file << ": " << name << " is " << n->value("type", "node");
    }
    std::vector<json> pictures;
    collect_pictures(doc["root"], pictures);
    for (const json& p : pictures) {
      if (p.contains("file")) {
        EXPECT_TRUE(fs::is_regular_file(kRes / p["file"].get<std::string>())) << file << ": " << p.dump();
      } else {
        ASSERT_TRUE(p.contains("plist")) << file << ": " << p.dump();
        const Atlas a = read_atlas(kRes / p["plist"].get<std::string>());
        EXPECT_EQ(a.frames.count(p["frame"].get<std::string>()), 1u) << file << ": " << p.dump();
      }
    }
  }
}

TEST(Resources, TimelinesCoverTheFramesTheGamePlays) {
  for (const auto& [file, end] : names()["opening_frames"].items()) {
    const json doc = read_json(kRes / file);
    ASSERT_TRUE(doc.contains("timeline")) << file;
    // The table gives the frame that must be reached: with an end of 60, a duration of 60 passes
    // and 59 fails.
    EXPECT_GE(doc["timeline"]["duration"].get<int>(), end.get<int>()) << file;
  }
  for (const std::string file : names()["played_once"]) {
    const json doc = read_json(kRes / file);
    ASSERT_TRUE(doc.contains("timeline")) << file;
    EXPECT_GT(doc["timeline"]["duration"].get<int>(), 0) << file;
    for (const json& t : doc["timeline"]["tracks"]) {
      EXPECT_NE(find_node(doc["root"], t["node"].get<std::string>()), nullptr) << file << ": " << t["node"];
    }
  }
}

TEST(Resources, BoardPanelHasTheBoardWidth) {
  const json doc = read_json(kRes / "csb_ui1/layer_game.csb");
  const json* panel = find_node(doc["root"], "panel_symbol");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ((*panel)["size"][0].get<double>(), names()["board_width"].get<double>());
  // the board panel lies inside the board's container, which hides it while paused
  const json* game = find_node(doc["root"], "panel_game");
  ASSERT_NE(game, nullptr);
  // The search starts at panel_game, so a panel_symbol elsewhere in the layout does not pass.
  EXPECT_NE(find_node(*game, "panel_symbol"), nullptr);
}

// Returns the text between the first two occurrences of [name]; the same tag opens and closes an
// entry. A missing or unclosed entry gives an empty string.
std::string entry(const std::string& text, const std::string& name) {
  const std::string tag = "[" + name + "]";
  const size_t a = text.find(tag);
  if (a == std::string::npos) return {};
  const size_t b = text.find(tag, a + tag.size());
  if (b == std::string::npos) return {};
  return text.substr(a + tag.size(), b - a - tag.size());
}

// Drops blanks inside a line as well as around it, so "a b" comes back as "ab", and leaves out
// lines that end up empty.
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) {
    std::string t;
    for (char c : l) {
      if (c != '\r' && c != ' ' && c != '\t') t += c;
    }
    if (!t.empty()) out.push_back(t);
  }
  return out;
}

TEST(Resources, PreloadListNamesEverySoundAndAtlas) {
  const std::string text = read_text(kRes / "config/apple_preload");
  const std::vector<std::string> sounds = lines(entry(text, "sound"));
  const std::vector<std::string> pictures = lines(entry(text, "picture"));
  for (const std::string& s : sounds) EXPECT_TRUE(fs::is_regular_file(kRes / ("music/" + s + ".mp3"))) << s;
  for (const std::string& p : pictures) EXPECT_FALSE(read_atlas(kRes / (p + ".plist")).frames.empty()) << p;
  const std::set<std::string> have_s(sounds.begin(), sounds.end()), have_p(pictures.begin(), pictures.end());
  for (const std::string s : names()["sounds"]) EXPECT_EQ(have_s.count(s), 1u) << s;
  for (const std::string p : names()["atlases"]) EXPECT_EQ(have_p.count(p), 1u) << p;
}

TEST(Resources, SoundsAreMp3) {
  for (const std::string s : names()["sounds"]) {
    const std::string data = read_text(kRes / ("music/" + s + ".mp3"));
    // Must come before the bytes are indexed, because an unreadable file gives an empty string.
    ASSERT_GE(data.size(), 4u) << s;
    const auto b0 = static_cast<unsigned char>(data[0]), b1 = static_cast<unsigned char>(data[1]);
    const bool id3 = data.compare(0, 3, "ID3") == 0;
    // An MPEG audio frame starts with eleven set bits: FF and the top three of the next byte. FF
    // FB passes, since FB & E0 is E0.
    const bool frame_sync = b0 == 0xFF && (b1 & 0xE0) == 0xE0;
    EXPECT_TRUE(id3 || frame_sync) << s;
  }
}

TEST(Resources, EmittersAndSkeletonAreComplete) {
  for (const char* f : {"llk_par/particle_path.plist", "particle/particle_yuanhua_exp0.plist",
                        "particle/particle_yuanhua_exp1.plist"}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kRes / f).c_str())) << f;
    pugi::xml_node root = doc.child("plist").child("dict");
    EXPECT_TRUE(dict_value(root, "maxParticles")) << f;
    const std::string tex = dict_value(root, "textureFileName").text().get();
    EXPECT_TRUE(fs::is_regular_file((kRes / f).parent_path() / tex)) << f << ": " << tex;
  }
  const json sk = read_json(kRes / "spine/ad/lihe.json");
  ASSERT_TRUE(sk.is_object());
  for (const std::string a : names()["skeleton_animations"]) EXPECT_TRUE(sk["animations"].contains(a)) << a;
  // every region attachment is a region of the atlas
  const std::string atlas = read_text(kRes / "spine/ad/lihe.atlas");
  std::set<std::string> regions;
  for (const std::string& l : lines(atlas)) {
    // A line with a colon is a property and one with a dot is the page's picture file; what is
    // left are region names.
    if (l.find(':') == std::string::npos && l.find('.') == std::string::npos) regions.insert(l);
  }
  for (const auto& [slot, attachments] : sk["skins"]["default"].items()) {
    // An attachment may show a region of another name, given as its path; without a path its own
    // name is the region.
    for (const auto& [name, a] : attachments.items()) EXPECT_EQ(regions.count(a.value("path", name)), 1u) << slot << "/" << name;
  }
}

}  // namespace
