#pragma once
// PF: static text and matrix operations on byte strings, and the bracket-key text format
// ("[name]value[name]") that saved games and the preload list are written in.

#include <cstdint>
#include <string>
#include <vector>

using IntMatrix = std::vector<std::vector<int32_t>>;
using TextMatrix = std::vector<std::vector<std::string>>;

class PF {
public:
    PF() = default;
    ~PF() = default;

    // Raw value between the first two occurrences of "[name]"; empty when there are fewer.
    static std::string key(const std::string& text, const std::string& name);
    // key() normalised with format_string().
    static std::string key_format(std::string text, const std::string& name);
    // CR LF to LF, drops tabs and spaces, collapses empty lines, trims one leading/trailing LF.
    static void format_string(std::string& text);
    // Replaces every occurrence of `from`; inserted text is never searched again.
    static void replaceall(std::string& text, const std::string& from, const std::string& to);
    // Fields between delimiters, empty fields kept; an empty delimiter splits into bytes.
    static std::vector<std::string> spilt(const std::string& text, const std::string& delimiter);
    // Lines fill rows bottom-up: the last non-empty line becomes row 0.
    static IntMatrix parse_matrix(std::string text, const std::string& delimiter, int32_t rows,
                                  int32_t cols, int32_t fill);
    static TextMatrix parse_matrix_string(std::string text, const std::string& delimiter,
                                          int32_t rows, int32_t cols, const std::string& fill);
    static IntMatrix create_matrix(uint64_t rows, uint64_t cols, int32_t fill);
    static TextMatrix create_matrix(uint64_t rows, uint64_t cols, const std::string& fill);
    // "[name]value[name]\r\n"
    static std::string create_key(const std::string& name, const int64_t& value);
    // "[name]\r\n" then one CR LF terminated line per row, then "[name]\r\n".
    static std::string create_key_array(const std::string& name, const IntMatrix& matrix);
    static std::string tostring(int32_t value);
    static std::string tostring(int64_t value);
    static std::string tostring(float value);
    // CSV data of the named layer of a tile-map XML text, normalised; empty when absent.
    static std::string key_tmx_matrix(const std::string& text, const std::string& layer);

    // Storage: one file per key in the writable directory. A key is a plain file name;
    // one holding a separator, "." or ".." reads as empty and is never written.
    // The whole file; empty when missing, unreadable or empty.
    static std::string read_string(const std::string& key);
    // Replaces the file with the text up to its first NUL byte. The write goes to a
    // temporary file beside it that is renamed over it, so a failed write keeps the old file.
    static void save_string(const std::string& key, const std::string& text);
    // The same into directory + "/" + name (no second "/" when directory ends with one).
    static void save_string(const std::string& directory, const std::string& name,
                            const std::string& text);
    // "x.ogg" names the shipped "x.mp3".
    static void trans_music_name(std::string& name);
};
