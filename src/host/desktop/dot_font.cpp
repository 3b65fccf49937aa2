/*
 * Turns a line of text into dot positions from a built-in glyph table, without a font file.
 * for_each_dot reports each lit dot to a callback, x growing along the line and y downwards, and
 * width gives the line's extent in the same units, so scaling and placing are left to the caller.
 */
#include "host/desktop/dot_font.h"

#include <array>
#include <cctype>
#include <utility>

namespace host {
namespace {

// Rows top to bottom, three dots each.
constexpr std::array<std::pair<char, std::string_view>, 47> kGlyphs = {{
    {'A', "010101111101101"}, {'B', "110101110101110"},  {'C', "011100100100011"},
    {'D', "110101101101110"}, {'E', "111100110100111"},  {'F', "111100110100100"},
    {'G', "011100101101011"}, {'H', "101101111101101"},  {'I', "111010010010111"},
    {'J', "001001001101010"}, {'K', "101101110101101"},  {'L', "100100100100111"},
    {'M', "101111111101101"}, {'N', "110101101101101"},  {'O', "010101101101010"},
    {'P', "110101110100100"}, {'Q', "010101101110011"},  {'R', "110101110101101"},
    {'S', "011100010001110"}, {'T', "111010010010010"},  {'U', "101101101101111"},
    {'V', "101101101101010"}, {'W', "101101111111101"},  {'X', "101101010101101"},
    {'Y', "101101010010010"}, {'Z', "111001010100111"},  {'0', "111101101101111"},
    {'1', "010110010010111"}, {'2', "110001010100111"},  {'3', "110001010001110"},
    {'4', "101101111001001"}, {'5', "111100110001110"},  {'6', "011100111101111"},
    {'7', "111001010010010"}, {'8', "111101111101111"},  {'9', "111101111001110"},
    {'(', "010100100100010"}, {')', "010001001001010"},  {':', "000010000010000"},
    {'+', "000010111010000"}, {'-', "000000111000000"},  {'.', "000000000000010"},
    {'!', "010010010000010"}, {',', "000000000010100"},  {'?', "110001010000010"},
    {' ', "000000000000000"}, {'\'', "010010000000000"},
}};

// Letters are looked up as capitals, and a character not in the table shows as a question mark.
// That entry must stay in the table, or the fallback would call itself without end.
std::string_view glyph(char c) {
    // std::toupper is undefined for negative values other than EOF, hence the cast.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& [ch, dots] : kGlyphs) {
        if (ch == upper) return dots;
    }
    return glyph('?');
}

}  // namespace

void DotFont::for_each_dot(std::string_view line, const std::function<void(int, int)>& dot) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string_view dots = glyph(line[i]);
        // k runs row by row: with three columns, k = 7 is column 1 of row 2, counted from 0.
        for (int k = 0; k < kColumns * kRows; ++k) {
            if (dots[static_cast<std::size_t>(k)] == '1') {
                dot(static_cast<int>(i) * kAdvance + k % kColumns, k / kColumns);
            }
        }
    }
}

int DotFont::width(std::string_view line) {
    // The last character has no gap after it, hence the minus one; an empty line would otherwise
    // give -1.
    return line.empty() ? 0 : static_cast<int>(line.size()) * kAdvance - 1;
}

}  // namespace host
