#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../storage/fake_services.h"
#include "model/morvek_manager.h"
#include "model_test_support.h"

namespace {

// Every field that storage reads or writes, in one comparable text.
std::string model_state(const MorvekManager& m) {
    // One string lets a single comparison catch a change in any field. The first line holds the
    // mode and the scalars and the matrices follow it, which lets GamesAsWrittenLoadAndSaveBack
    // compare the scalars alone by cutting at the first newline.
    std::string text = m.mode + "|";
    for (int64_t v : {m.game_level, m.row_count, m.column_count, m.score_target, m.score_current,
                      m.score_max, m.il_combo, m.time_total, m.time_left}) {
        text += std::to_string(v) + ",";
    }
    return text + "\n" + board_text(m.screen_map) + board_text(m.screen_symbol);
}

// A model of mode "2" with a small hand-made board.
void set_small_game(MorvekManager& m) {
    // The values must agree with each other, because several tests expect this game to load: the
    // matrices are 2 by 3, the 5s and 59s come in pairs, and 61 seconds left fit within 90.
    // score_max is left alone, as it is stored under a key of its own.
    m.mode = "2";
    m.game_level = 7;
    m.row_count = 2;
    m.column_count = 3;
    m.score_target = 0;
    m.il_combo = 4;
    m.time_total = 90;
    m.time_left = 61;
    m.score_current = 1234;
    m.screen_map = {{1, 1, 0}, {1, 1, 1}};
    // The 7 lies on no cell, so it pairs with nothing.
    m.screen_symbol = {{5, -1, 7}, {5, 59, 59}};
}

// Each value stands between two copies of its tag, and the matrices put one row on each line in
// the order the model holds them. It is spelled out rather than built by code, so a change in the
// written format fails a test.
const char* const kSmallGameText =
    "[game_level]7[game_level]\r\n"
    "[row_count]2[row_count]\r\n"
    "[column_count]3[column_count]\r\n"
    "[score_target]0[score_target]\r\n"
    "[il_combo]4[il_combo]\r\n"
    "[time_total]90[time_total]\r\n"
    "[time_left]61[time_left]\r\n"
    "[score_current]1234[score_current]\r\n"
    "[screen_map]\r\n1,1,0\r\n1,1,1\r\n[screen_map]\r\n"
    "[screen_symbol]\r\n5,-1,7\r\n5,59,59\r\n[screen_symbol]\r\n";

// The small game's document with one entry's value replaced.
std::string small_game_with(const std::string& name, const std::string& value) {
    std::string text = kSmallGameText;
    const std::string tag = "[" + name + "]";
    // The second find starts behind the opening tag and so stops at the closing one; the distance
    // between them is the length of the old value. With "time_left" and "91" the text 61 becomes
    // 91 and both tags stay. The name must be an entry of kSmallGameText.
    const size_t start = text.find(tag) + tag.size();
    return text.replace(start, text.find(tag, start) - start, value);
}

TEST(Settings, FirstRunHasSoundMusicAndMetrics) {
    FakeServices services;
    services.size = {720.0f, 1280.0f};
    services.clock = 1700000000.75;
    MorvekManager m;
    // The switches and counters start away from the expected values, so the checks show that
    // of_init_app_data really sets them.
    m.is_music_on = false;
    m.is_sound_on = false;
    m.dialog_count = 3;
    m.pause_dialog_count = 2;
    m.of_init_app_data();
    EXPECT_TRUE(m.is_music_on);
    EXPECT_TRUE(m.is_sound_on);
    EXPECT_EQ(m.dialog_count, 0);
    EXPECT_EQ(m.pause_dialog_count, 0);
    EXPECT_FLOAT_EQ(m.visible_size.width, 720.0f);
    EXPECT_FLOAT_EQ(m.visible_size.height, 1280.0f);
    // The expected scales measure the screen against 480 x 800: 720 / 480 = 1.5 and 1280 / 800 =
    // 1.6. scale_ui equals the smaller of the two.
    EXPECT_FLOAT_EQ(m.scale_x, 1.5f);
    EXPECT_FLOAT_EQ(m.scale_y, 1.6f);
    EXPECT_FLOAT_EQ(m.scale_ui, 1.5f);
    // Seeded with the whole seconds of the clock.
    const int drawn = std::rand();
    std::srand(1700000000u);
    EXPECT_EQ(std::rand(), drawn);
}

TEST(Settings, OnlyTheExactTextFalseTurnsASwitchOff) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"false", false},  {"true", true},      {"False", true},  {"0", true},
        {"false\n", true}, {"false\r\n", true}, {" false", true}, {"", true},
    };
    for (const auto& [text, on] : cases) {
        FakeServices services;
        services.put("ib_music", text);
        MorvekManager m;
        m.of_init_app_data();
        EXPECT_EQ(m.is_music_on, on) << "'" << text << "'";
        EXPECT_TRUE(m.is_sound_on);

        services.put("ib_sound", text);
        // The music entry is emptied so that the second start has to switch music on again while
        // sound follows the text. Each switch is thus shown to depend on its own entry only.
        services.put("ib_music", "");
        m.of_init_app_data();
        EXPECT_EQ(m.is_sound_on, on) << "'" << text << "'";
        EXPECT_TRUE(m.is_music_on);
    }
}

TEST(Sound, PlaysShippedFilesOnlyWhileSwitchedOn) {
    FakeServices services;
    MorvekManager m;
    m.play_sound("music/combo0.ogg");
    m.play_sound("music/combo0.ogg");
    m.play_music("music/music_menu.ogg");
    // The names are requested with .ogg and reach the services with .mp3. The same effect asked
    // for twice is passed on twice.
    EXPECT_EQ(services.effects, (std::vector<std::string>{"music/combo0.mp3", "music/combo0.mp3"}));
    EXPECT_EQ(services.music, (std::vector<std::string>{"music/music_menu.mp3"}));
    m.is_sound_on = false;
    m.is_music_on = false;
    m.play_sound("music/combo0.ogg");
    m.play_music("music/music_game.ogg");
    // The counts stay at 2 and 1, so nothing was passed on while the switches were off.
    EXPECT_EQ(services.effects.size(), 2u);
    EXPECT_EQ(services.music.size(), 1u);
}

TEST(SavedGame, FirstRunStartsLevelOneAndWritesBothSlots) {
    FakeServices services;
    MorvekManager m;
    set_screen(m, 480, 800);
    m.of_init_model("3");
    EXPECT_EQ(m.game_level, 1);
    EXPECT_EQ(m.score_max, 0);
    EXPECT_EQ(m.row_count, 13);
    EXPECT_FALSE(m.is_passed());
    const std::string begin = services.get("llk_save_continue_3_begin");
    EXPECT_EQ(services.get("llk_save_continue_3_continue"), begin);
    // The prefix is 27 characters long: two tags of 12, one digit and the line end of 2.
    EXPECT_EQ(begin.substr(0, 27), "[game_level]1[game_level]\r\n");
    // Starting a mode stores the game but no best score.
    EXPECT_FALSE(services.has("llk_save_max_3"));
}

TEST(SavedGame, WritesTheExactDocument) {
    FakeServices services;
    MorvekManager m;
    set_small_game(m);
    m.of_save("begin");
    EXPECT_EQ(services.get("llk_save_continue_2_begin"), kSmallGameText);
    // Only the slot named in the call is written.
    EXPECT_FALSE(services.has("llk_save_continue_2_continue"));
}

// A load gives back exactly what the save wrote, on boards that differ from their own
// mirror image, and a load followed by a save writes the same bytes again.
TEST(SavedGame, LoadGivesBackWhatWasSaved) {
    FakeServices services;
    services.put("llk_save_max_2", "5000");
    MorvekManager saved;
    set_small_game(saved);
    saved.of_save("continue");

    MorvekManager m;
    m.mode = "2";
    ASSERT_TRUE(m.of_load("continue"));
    EXPECT_EQ(m.game_level, 7);
    EXPECT_EQ(m.row_count, 2);
    EXPECT_EQ(m.column_count, 3);
    EXPECT_EQ(m.score_target, 0);
    EXPECT_EQ(m.il_combo, 4);
    EXPECT_EQ(m.time_total, 90);
    EXPECT_EQ(m.time_left, 61);
    EXPECT_EQ(m.score_current, 1234);
    EXPECT_EQ(m.score_max, 5000);
    EXPECT_EQ(m.screen_map, saved.screen_map);
    EXPECT_EQ(m.screen_symbol, saved.screen_symbol);
    // Loading never writes; saving what was loaded writes the same document.
    EXPECT_EQ(services.get("llk_save_continue_2_continue"), kSmallGameText);
    m.of_save("begin");
    EXPECT_EQ(services.get("llk_save_continue_2_begin"), kSmallGameText);

    const std::vector<std::pair<IntMatrix, IntMatrix>> boards = {
        {{{1, 0, 1}}, {{3, -1, 3}}},
        {{{1, 1, 1}, {1, 1, 1}, {0, 1, 1}}, {{1, 2, 2}, {1, 4, 6}, {-1, 6, 4}}},
        {{{1, 1}, {1, 1}, {1, 1}, {1, 0}}, {{9, 9}, {8, 7}, {7, 8}, {-1, 5}}},
    };
    for (const auto& [map, symbols] : boards) {
        MorvekManager board;
        set_small_game(board);
        board.row_count = static_cast<int64_t>(map.size());
        board.column_count = static_cast<int64_t>(map[0].size());
        board.screen_map = map;
        board.screen_symbol = symbols;
        board.of_save("begin");
        ASSERT_TRUE(m.of_load("begin")) << board_text(symbols);
        EXPECT_EQ(m.screen_map, map);
        EXPECT_EQ(m.screen_symbol, symbols);
    }
}

TEST(SavedGame, RetryRestoresTheLevelStart) {
    FakeServices services;
    MorvekManager m;
    set_screen(m, 480, 800);
    m.of_init_model("1");
    m.score_current = 30;
    m.of_next();
    const std::string start = model_state(m);
    // Play changes the board, score, combo and time; none of it is stored.
    m.screen_symbol[0][0] = -1;
    m.screen_symbol[3][2] = -1;
    m.score_current += 200;
    m.il_combo = 5;
    m.time_left -= 40;
    m.score_max = m.score_current;
    EXPECT_FALSE(m.of_retry());
    EXPECT_EQ(model_state(m), start);
    EXPECT_EQ(m.game_level, 2);
    EXPECT_EQ(m.score_current, 30);
}

TEST(SavedGame, ResumesTheModeAtTheNextStart) {
    FakeServices services;
    MorvekManager first;
    set_screen(first, 480, 800);
    first.of_init_model("2");
    first.of_next();
    // These points come after of_next has stored the level, so the second model can only learn of
    // the 70 from the separate best score entry.
    first.of_add_score(70);
    first.of_save_max();

    MorvekManager second;
    set_screen(second, 1080, 2340);
    second.of_init_model("2");
    EXPECT_EQ(second.game_level, 2);
    EXPECT_EQ(second.row_count, 10);  // the saved board, not the new screen's 14 rows
    EXPECT_EQ(second.score_max, 70);
    // The kind count has no entry in the document, so it must come from starting the mode rather
    // than from the saved text.
    EXPECT_EQ(second.symbol_kind_count, 30);
}

// The round's end stores a best only above the stored one: a record kept by an earlier run
// stays, and an equal score writes nothing.
TEST(BestScore, KeptWhenItBeatsTheStoredOne) {
    struct Case {
        const char* stored;
        int64_t best;
        const char* after;
    };
    for (const Case& c : {Case{"", 0, ""}, Case{"", 40, "40"}, Case{"900", 500, "900"},
                          Case{"500", 500, "500"}, Case{"12x", 13, "13"}}) {
        FakeServices services;
        if (*c.stored) services.put("llk_save_max_2", c.stored);
        MorvekManager m;
        m.mode = "2";
        m.score_max = c.best;
        m.of_keep_best();
        EXPECT_EQ(services.get("llk_save_max_2"), c.after) << c.stored << " " << c.best;
    }
}

// What the game writes always holds every scalar and a board: a document short of that, or
// one whose scalars no level start has, is damaged and changes nothing.
TEST(SavedGame, ShortPartialAndUnreachableDocumentsAreDamaged) {
    const std::string whole = kSmallGameText;
    std::string junk(4096, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) % 251);
    std::vector<std::pair<std::string, std::string>> cases = {
        {"9 bytes", "123456789"},
        {"10 bytes without entries", "0123456789"},
        {"cut to 20 bytes", whole.substr(0, 20)},
        {"cut to 50 bytes", whole.substr(0, 50)},
        {"4 KiB of junk", junk},
        {"text without tags", "level 10, score 4505, a board of pears and figs\r\n"},
        {"level 0", small_game_with("game_level", "0")},
        {"no time left", small_game_with("time_left", "0")},
        {"no time at all", small_game_with("time_total", "0").replace(
                               whole.find("[time_left]") + 11, 2, "0")},
        {"time left with a letter in front", small_game_with("time_left", "x5")},
        {"level with a letter behind", small_game_with("game_level", "7x")},
        {"level with a space", small_game_with("game_level", " 7")},
        {"empty level", small_game_with("game_level", "")},
        {"board without symbols", small_game_with("screen_symbol", "\r\n-1,-1,-1\r\n-1,-1,-1\r\n")},
        {"empty board", "[game_level]3[game_level][row_count]0[row_count]"
                        "[column_count]0[column_count][score_target]0[score_target]"
                        "[il_combo]0[il_combo][time_total]9[time_total][time_left]9[time_left]"
                        "[score_current]0[score_current][screen_map][screen_map]"
                        "[screen_symbol][screen_symbol]"},
    };
    for (const char* name : {"game_level", "row_count", "column_count", "score_target", "il_combo",
                             "time_total", "time_left", "score_current"}) {
        const std::string tag = "[" + std::string(name) + "]";
        const size_t at = whole.find(tag);
        const size_t end = whole.find(tag, at + 1) + tag.size() + 2;
        cases.push_back({std::string("without ") + name, std::string(whole).erase(at, end - at)});
    }
    for (const auto& [what, text] : cases) {
        FakeServices services;
        MorvekManager m;
        set_small_game(m);
        m.game_level = 4;
        const std::string before = model_state(m);
        services.put("llk_save_continue_2_begin", text);
        EXPECT_FALSE(m.of_load("begin")) << what;
        EXPECT_EQ(model_state(m), before) << what;
    }
}

// A damaged or missing slot is made up for by the other one of the same mode: the level's
// start and its score are kept; only when neither loads does the mode start afresh.
TEST(SavedGame, ResumeRecoversFromTheIntactSlot) {
    const std::string level_7 = kSmallGameText;
    const std::string cut = level_7.substr(0, 20);
    struct Case {
        const char* what;
        std::optional<std::string> cont, begin;
        int64_t level, score;
    };
    const std::vector<Case> cases = {
        {"continue damaged", cut, level_7, 7, 1234},
        {"continue missing", std::nullopt, level_7, 7, 1234},
        {"continue at level 0", small_game_with("game_level", "0"), level_7, 7, 1234},
        {"begin damaged", level_7, cut, 7, 1234},
        {"both damaged", cut, small_game_with("time_left", "0"), 1, 0},
    };
    for (const Case& c : cases) {
        FakeServices services;
        if (c.cont) services.put("llk_save_continue_2_continue", *c.cont);
        if (c.begin) services.put("llk_save_continue_2_begin", *c.begin);
        MorvekManager m;
        set_screen(m, 480, 800);
        m.of_init_model("2");
        EXPECT_EQ(m.game_level, c.level) << c.what;
        EXPECT_EQ(m.score_current, c.score) << c.what;
        EXPECT_FALSE(m.is_passed()) << c.what;
        // The slot resumed from is kept, and continue holds the level's start again.
        if (c.level == 7) {
            EXPECT_EQ(services.get("llk_save_continue_2_continue"), level_7) << c.what;
            if (c.begin == level_7) {
                EXPECT_EQ(services.get("llk_save_continue_2_begin"), level_7) << c.what;
            }
        } else {
            EXPECT_EQ(services.get("llk_save_continue_2_continue"),
                      services.get("llk_save_continue_2_begin"));
        }
    }
}

// A retry goes back to the level's saved start, from either slot; with no slot holding it (saves
// failed at the level's start, or a slot was lost) it deals a winnable board of the same level
// with full time and the score the level began with.
TEST(SavedGame, RetryAlwaysGivesAWinnableStart) {
    FakeServices services;
    MorvekManager m;
    set_screen(m, 480, 800);
    m.of_init_model("1");
    const std::string level_1 = services.get("llk_save_continue_1_begin");
    m.score_current = 30;
    m.of_next();
    const std::string level_2 = services.get("llk_save_continue_1_begin");
    const IntMatrix dealt = m.screen_symbol;
    auto play_and_lose = [&m] {
        m.screen_symbol[0][0] = -1;
        m.score_current += 200;
        m.time_left = 0;
    };

    // Begin lost: continue holds the same start.
    std::filesystem::remove(services.path("llk_save_continue_1_begin"));
    play_and_lose();
    m.of_retry();
    EXPECT_EQ(m.screen_symbol, dealt);
    EXPECT_EQ(m.score_current, 30);
    EXPECT_EQ(m.time_left, m.time_total);

    struct Case {
        const char* what;
        std::string cont, begin;
    };
    for (const Case& c : {Case{"both hold the level before (this start's saves failed)", level_1,
                               level_1},
                          Case{"both damaged", level_2.substr(0, 30), "[game_level]2[game_level]"}}) {
        services.put("llk_save_continue_1_continue", c.cont);
        services.put("llk_save_continue_1_begin", c.begin);
        play_and_lose();
        m.of_retry();
        EXPECT_EQ(m.game_level, 2) << c.what;
        EXPECT_EQ(m.score_current, 30) << c.what;
        EXPECT_GT(m.time_total, 0) << c.what;
        EXPECT_EQ(m.time_left, m.time_total) << c.what;
        EXPECT_FALSE(m.is_passed()) << c.what;
        EXPECT_EQ(m.of_find_next().size(), 2u) << c.what;
        // The new board is the level's start now: a second retry gives it again.
        const IntMatrix board = m.screen_symbol;
        play_and_lose();
        m.of_retry();
        EXPECT_EQ(m.screen_symbol, board) << c.what;
        EXPECT_EQ(m.score_current, 30) << c.what;
    }
}

// Documents the game wrote for a level of mode 1 on 480 x 800 and of mode 3 on 1080 x 2340:
// they pass every check, play, and save back as they came.
TEST(SavedGame, GamesAsWrittenLoadAndSaveBack) {
    struct Case {
        std::string mode, name;
        int64_t rows;
    };
    for (const auto& [mode, name, rows] :
         {Case{"1", "mode1_480x800", 7}, Case{"3", "mode3_1080x2340", 18}}) {
        std::ifstream in(
            std::string(MORVEK_SOURCE_DIR) + "/tests/model/fixtures/saved_game_" + name,
            std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        FakeServices services;
        services.put("llk_save_continue_" + mode + "_begin", text);
        MorvekManager m;
        m.mode = mode;
        ASSERT_TRUE(m.of_load("begin")) << name;
        EXPECT_EQ(m.row_count, rows);
        EXPECT_FALSE(m.is_passed());
        EXPECT_EQ(m.of_find_next().size(), 2u);
        m.of_save("continue");
        EXPECT_EQ(services.get("llk_save_continue_" + mode + "_continue"), text) << name;
    }
}

// Every document the game writes has both maps complete, so a cut one is damaged rather than
// a board of empty cells that is won at once.
TEST(SavedGame, CutDocumentsAreDamaged) {
    const std::string text = kSmallGameText;
    // The cuts start where the row count is complete and the maps are still absent. Without a row
    // count the number reads as 0, and a text with no maps can then pass as an empty board, as the
    // ten digits do in ShortAndPartialDocuments.
    const size_t after_rows = text.find("[column_count]");
    // The last two characters are the line end behind the final closing tag. Losing them damages
    // nothing, so the cut exactly here must still load, while one character less must not.
    const size_t last_tag_end = text.size() - 2;
    for (size_t length = after_rows; length < last_tag_end; ++length) {
        FakeServices services;
        services.put("llk_save_continue_2_begin", text.substr(0, length));
        MorvekManager m;
        m.mode = "2";
        ASSERT_FALSE(m.of_load("begin")) << "cut at " << length << ":\n" << text.substr(0, length);
        // The document says level 7, so the 1 of a fresh model shows that nothing was taken over
        // before the load was refused.
        EXPECT_EQ(m.game_level, 1);
    }
    FakeServices services;
    services.put("llk_save_continue_2_begin", text.substr(0, last_tag_end));
    MorvekManager m;
    m.mode = "2";
    EXPECT_TRUE(m.of_load("begin"));
}

TEST(SavedGame, DamagedDocumentsChangeNothing) {
    // These maps are a sound board of 1 row and 2 columns holding one pair, so in the cases built
    // with them the counts alone are at fault.
    const std::string good_maps =
        "[screen_map]\r\n1,1\r\n[screen_map]\r\n[screen_symbol]\r\n1,1\r\n[screen_symbol]\r\n";
    // The counts are passed as text so that a case can hold numbers no integer type fits.
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, which is just the row count that
    // good_maps needs.
    auto counts = [](const std::string& rows, const std::string& cols) {
        return "[row_count]" + rows + "[row_count][column_count]" + cols + "[column_count]";
    };
    // Most entries leave the rest of the document sound, so a refusal points at the rule named in
    // the text. The limits are tested one step beyond: 65 rows, 33 columns, 91 seconds left of 90.
    // A combo of 1025 is one more than the 64 * 32 / 2 = 1024 pairs the largest board can hold.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"negative rows", counts("-1", "2") + good_maps},
        {"negative columns", counts("1", "-2") + good_maps},
        {"huge rows", counts("2147483647", "2") + good_maps},
        {"rows past 32 bits", counts("4294967297", "2") + good_maps},
        {"rows above the limit", counts("65", "2") + good_maps},
        {"columns above the limit", counts("1", "33") + good_maps},
        {"zero rows with map data", counts("0", "2") + good_maps},
        {"zero columns with map data", counts("1", "0") + good_maps},
        // A zero count makes empty maps, but the other count still has to fit a screen.
        {"zero columns, huge rows", counts("2147483647", "0")},
        {"zero columns, rows above the limit", counts("65", "0")},
        {"zero rows, columns above the limit", counts("0", "33")},
        {"zero rows only", counts("0", "2")},
        {"zero columns only", counts("1", "0")},
        {"id above 59", small_game_with("screen_symbol", "\r\n5,-1,7\r\n5,60,60\r\n")},
        {"huge id", small_game_with("screen_symbol", "\r\n5,-1,7\r\n5,99999999999,59\r\n")},
        // Read with atoi these wrap to 5 and 1, which would complete the board.
        {"id past 32 bits", small_game_with("screen_symbol", "\r\n4294967301,-1,7\r\n5,59,59\r\n")},
        {"cell past 32 bits", small_game_with("screen_map", "\r\n1,1,0\r\n1,1,4294967297\r\n")},
        {"cell that is no number", small_game_with("screen_map", "\r\n1,1,0\r\n1,x,1\r\n")},
        {"empty cell text", small_game_with("screen_map", "\r\n1,1,\r\n1,1,1\r\n")},
        {"unpaired symbols", small_game_with("screen_symbol", "\r\n5,-1,7\r\n5,59,58\r\n")},
        {"odd count of one id", small_game_with("screen_symbol", "\r\n5,5,7\r\n5,59,59\r\n")},
        {"row missing", small_game_with("screen_map", "\r\n1,1,1\r\n")},
        {"row too many", small_game_with("screen_map", "\r\n1,1,0\r\n1,1,1\r\n1,1,1\r\n")},
        {"short row", small_game_with("screen_symbol", "\r\n5,-1\r\n5,59,59\r\n")},
        {"long row", small_game_with("screen_symbol", "\r\n5,-1,7,7\r\n5,59,59\r\n")},
        {"negative level", small_game_with("game_level", "-1")},
        {"level past 2^31", small_game_with("game_level", "2147483649")},
        {"largest level", small_game_with("game_level", "9223372036854775807")},
        {"level past 64 bits", small_game_with("game_level", "99999999999999999999")},
        {"negative score", small_game_with("score_current", "-1")},
        {"score above the limit", small_game_with("score_current", "100000000000000001")},
        {"largest score", small_game_with("score_current", "9223372036854775807")},
        {"negative target", small_game_with("score_target", "-1")},
        {"negative combo", small_game_with("il_combo", "-1")},
        {"combo above one link per pair", small_game_with("il_combo", "1025")},
        {"negative time", small_game_with("time_total", "-1")},
        {"time above the limit", small_game_with("time_total", "100001")},
        {"negative time left", small_game_with("time_left", "-1")},
        {"more time left than allowed", small_game_with("time_left", "91")},
    };
    for (const auto& [what, text] : cases) {
        FakeServices services;
        MorvekManager m;
        set_small_game(m);
        // The sound game goes into the other slot, to show below that a refused load neither
        // changes it nor keeps the model from loading it afterwards.
        m.of_save("begin");
        // model_state includes the best score, so this stored 77 would show up in the comparison
        // if a refused load still read it.
        services.put("llk_save_max_2", "77");
        services.put("llk_save_continue_2_continue", text);
        const std::string before = model_state(m);
        EXPECT_FALSE(m.of_load("continue")) << what;
        EXPECT_EQ(model_state(m), before) << what;
        // The refused text is kept as it was, neither cleared nor rewritten.
        EXPECT_EQ(services.get("llk_save_continue_2_continue"), text) << what;
        EXPECT_EQ(services.get("llk_save_continue_2_begin"), kSmallGameText) << what;
        EXPECT_TRUE(m.of_load("begin")) << what;
    }
}

TEST(SavedGame, LimitsAreInclusiveAndIdsOnlyCountOnPlayableCells) {
    // The largest board: a cell off the board holds 75, an empty one -9, the rest are pairs.
    std::string ones;
    for (int c = 2; c < 32; ++c) ones += ",1";
    std::string maps = "[screen_map]\r\n", symbols = "[screen_symbol]\r\n";
    for (int r = 0; r < 64; ++r) {
        maps += std::string(r == 0 ? "0,1" : "1,1") + ones + "\r\n";
        symbols += std::string(r == 0 ? "75,-9" : "59,59") + ones + "\r\n";
    }
    maps += "[screen_map]\r\n";
    symbols += "[screen_symbol]\r\n";
    FakeServices services;
    services.put("llk_save_continue_1_begin",
                 "[game_level]2147483648[game_level][row_count]64[row_count]"
                 "[column_count]32[column_count][score_target]100000000000000000[score_target]"
                 "[il_combo]1024[il_combo][time_total]100000[time_total]"
                 "[time_left]100000[time_left][score_current]100000000000000000[score_current]" +
                     maps + symbols);
    MorvekManager m;
    m.mode = "1";
    ASSERT_TRUE(m.of_load("begin"));
    EXPECT_EQ(m.game_level, MorvekManager::kMaxLevel);
    EXPECT_EQ(m.score_current, MorvekManager::kMaxScore);
    EXPECT_EQ(m.il_combo, MorvekManager::kMaxCombo);
    EXPECT_EQ(m.time_left, MorvekManager::kMaxSeconds);
    ASSERT_EQ(m.screen_map.size(), 64u);
    EXPECT_EQ(m.screen_symbol[0][0], 75);
    EXPECT_EQ(m.screen_symbol[0][1], -9);
    // The next level stays the last one a 32-bit index starts.
    set_screen(m, 480, 800);
    m.symbol_images.assign(60, "f.png");
    m.of_next();
    EXPECT_EQ(m.game_level, MorvekManager::kMaxLevel);
}

TEST(SavedGame, FailedWritesKeepTheOldGame) {
    // The faults stand for successive stages of replacing a file, and the old text has to survive
    // a failure at each of them.
    for (WriteFault fault :
         {WriteFault::open, WriteFault::write, WriteFault::flush, WriteFault::rename}) {
        FakeServices services;
        MorvekManager m;
        set_small_game(m);
        m.of_save("continue");
        m.of_save("begin");
        // The fault is switched on only after both slots hold the old game, so the writes that
        // fail are the ones made from here on.
        set_write_fault(fault);
        set_screen(m, 480, 800);
        m.of_start(0);
        // The fault has to be lifted again, as it would otherwise carry over into the next round.
        set_write_fault(WriteFault::none);

        MorvekManager later;
        later.mode = "2";
        ASSERT_TRUE(later.of_load("continue"));
        EXPECT_EQ(later.game_level, 7);
        EXPECT_EQ(later.score_current, 1234);
        EXPECT_EQ(services.get("llk_save_continue_2_continue"), kSmallGameText);
        EXPECT_EQ(services.get("llk_save_continue_2_begin"), kSmallGameText);
    }
}

TEST(SavedGame, ClearedSlotLoadsNothing) {
    FakeServices services;
    MorvekManager m;
    set_small_game(m);
    m.of_save("continue");
    m.of_save_clear("continue");
    // Clearing keeps the entry in storage, so whether a slot can be loaded must not be judged by
    // whether it exists.
    EXPECT_TRUE(services.has("llk_save_continue_2_continue"));
    EXPECT_FALSE(m.of_load("continue"));
}

TEST(BestScore, ReadsDecimalAndDefaultsToZero) {
    // Leading digits count and the rest is ignored, so "123abc" gives 123. 9000000000 doesn't fit
    // 32 bits and shows that the full 64 are read.
    const std::vector<std::pair<std::string, int64_t>> cases = {
        {"123abc", 123}, {"", 0}, {"abc", 0}, {"-4", -4}, {"9000000000", 9000000000},
    };
    for (const auto& [text, best] : cases) {
        FakeServices services;
        services.put("llk_save_max_3", text);
        MorvekManager m;
        m.mode = "3";
        // Starting from 55 shows that unreadable text really sets the best score to 0 instead of
        // leaving it alone.
        m.score_max = 55;
        m.of_load_max();
        EXPECT_EQ(m.score_max, best) << text;
    }
    FakeServices services;
    MorvekManager m;
    m.mode = "3";
    m.score_max = 55;
    m.of_load_max();
    EXPECT_EQ(m.score_max, 0);
    m.score_max = 1042;
    m.of_save_max();
    EXPECT_EQ(services.get("llk_save_max_3"), "1042");
}

TEST(StorageKeys, AnyModeTextKeepsItsOwnGame) {
    // Another mode plays as mode "1" but keeps its saves under its own text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "llk_save_continue__continue"},
        {"4", "llk_save_continue_4_continue"},
        {"22", "llk_save_continue_22_continue"},
        {"Easy_mode-2", "llk_save_continue_Easy_mode-2_continue"},
    };
    for (const auto& [mode, key] : cases) {
        FakeServices services;
        MorvekManager m;
        set_screen(m, 480, 800);
        m.of_init_model(mode);
        // "continue" has 8 letters, so cutting them off and adding "begin" gives the key of the
        // other slot.
        EXPECT_EQ(services.get(key), services.get(key.substr(0, key.size() - 8) + "begin"));
        EXPECT_EQ(services.get(key).substr(0, 27), "[game_level]1[game_level]\r\n") << mode;
        m.score_max = 9;
        m.of_save_max();
        EXPECT_EQ(services.get("llk_save_max_" + mode), "9") << mode;
        // This stores level 2 under the mode's own key. The second model shares nothing with the
        // first but the storage, so it finds level 2 and the best score of 9 only if both were
        // kept under this mode.
        m.of_next();

        MorvekManager again;
        set_screen(again, 480, 800);
        again.of_init_model(mode);
        EXPECT_EQ(again.game_level, 2) << mode;
        EXPECT_EQ(again.score_max, 9) << mode;
    }
}

TEST(StorageKeys, TextsThatCouldNameAnotherFileHaveNoStorage) {
    using namespace std::string_literals;
    FakeServices services;
    std::filesystem::create_directory(services.path("sub"));
    // Storage is moved one directory down so that a name like "../2" would land in services.dir,
    // where the last check can see it.
    services.writable = services.dir + "/sub/";
    MorvekManager m;
    set_small_game(m);
    // The s suffix keeps the zero byte inside "2\0x"; as a plain C string it would end after the 2
    // and look like mode "2".
    for (const std::string& mode :
         {"../2"s, "2/x"s, "2\\x"s, "."s, ".."s, "a.b"s, "2\0x"s, " 2"s, std::string(33, '2')}) {
        m.mode = mode;
        m.of_save("continue");
        m.of_save_max();
        m.of_save_clear("begin");
        EXPECT_FALSE(m.of_load("continue")) << mode;
    }
    // With an accepted mode in place, the refusals below can only come from the slot text.
    m.mode = "2";
    for (const std::string& slot : {"../continue"s, "a/b"s, "x.tmp"s, std::string(33, 'c')}) {
        m.of_save(slot);
        m.of_save_clear(slot);
        EXPECT_FALSE(m.of_load(slot)) << slot;
    }
    EXPECT_TRUE(std::filesystem::is_empty(services.path("sub")));
    // Only the sub directory itself lies beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(services.dir),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
