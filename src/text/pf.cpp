/*
 * Reads and writes bracket-key text and turns delimited text blocks into matrices. For stored data
 * the usual path is key() to cut out the raw value, format_string() to reduce it to plain LF
 * lines, then parse_matrix() to spread those lines over a pre-filled grid; for tile maps
 * key_tmx_matrix() does the first two steps on XML. Parsing puts the last line in row 0 while
 * create_key_array() writes row 0 first, so a matrix written and parsed back has its rows
 * reversed. The functions share no state and report missing input as an empty result.
 */
#include "text/pf.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

std::string tag_of(const std::string& name) {
    return "[" + name + "]";
}

// Counts arrive as unsigned; a value with the top bit set is a negative count converted.
bool is_negative_count(uint64_t count) {
    return count > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

void remove_byte(std::string& text, char byte) {
    std::erase(text, byte);
}

// Non-empty lines of a block, last line first: the order in which they fill rows.
std::vector<std::string> lines_bottom_up(std::string text) {
    // CR LF has to go first: a blank line would otherwise survive the split as "\r", count as
    // non-empty and take up a row.
    PF::replaceall(text, "\r\n", "\n");
    std::vector<std::string> lines = PF::spilt(text, "\n");
    std::vector<std::string> result;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // Skipped lines use no row: "1,2\n\n3,4\n" yields "3,4" and then "1,2".
        if (!it->empty()) result.push_back(std::move(*it));
    }
    return result;
}

// Overwrites only the cells the text supplies; the others keep the fill value. With 3 rows, 3
// columns and fill 0, "1,2\n3,4,5,6" gives 3,4,5 then 1,2,0 then 0,0,0. Each matrix row must hold
// at least cols cells, which the callers ensure by creating the matrix with the same count.
template <typename Cell, typename Convert>
void fill_rows(std::vector<std::vector<Cell>>& matrix, std::string text,
               const std::string& delimiter, size_t cols, Convert convert) {
    size_t row = 0;
    for (const std::string& line : lines_bottom_up(std::move(text))) {
        // Rows fill from the bottom of the text, so surplus lines are lost from its top.
        if (row >= matrix.size()) break;
        const std::vector<std::string> fields = PF::spilt(line, delimiter);
        const size_t count = fields.size() < cols ? fields.size() : cols;
        for (size_t k = 0; k < count; ++k) matrix[row][k] = convert(fields[k]);
        ++row;
    }
}

// Document-order search from `from` (exclusive) for the first csv data element.
pugi::xml_node next_csv_data(pugi::xml_node from) {
    pugi::xml_node node = from;
    while (node) {
        // Children come before siblings; a node with neither climbs to the nearest ancestor that
        // has a next sibling. The climb may pass the starting node, and it ends with a null node
        // after the last one in the document.
        if (node.first_child()) {
            node = node.first_child();
        } else {
            while (node && !node.next_sibling()) node = node.parent();
            if (node) node = node.next_sibling();
        }
        if (node && node.type() == pugi::node_element && std::string_view(node.name()) == "data" &&
            std::string_view(node.attribute("encoding").value()) == "csv") {
            return node;
        }
    }
    return {};
}

}  // namespace

std::string PF::key(const std::string& text, const std::string& name) {
    const std::string tag = tag_of(name);
    const size_t first = text.find(tag);
    if (first == std::string::npos) return {};
    const size_t start = first + tag.size();
    // Searching from behind the first tag keeps it from matching itself. In "[hp]12[hp]" the value
    // starts at 4 and the second tag is at 6, so two bytes are cut out. An empty value and a
    // missing tag both give an empty string.
    const size_t second = text.find(tag, start);
    if (second == std::string::npos) return {};
    return text.substr(start, second - start);
}

std::string PF::key_format(std::string text, const std::string& name) {
    std::string value = key(text, name);
    format_string(value);
    return value;
}

void PF::format_string(std::string& text) {
    // The order matters: a line holding only blanks becomes empty once tabs and spaces are gone,
    // and only then can the loop below collapse it. One pass roughly halves a run of LFs, so the
    // loop repeats: 5 become 3, then 2, then 1.
    replaceall(text, "\r\n", "\n");
    remove_byte(text, '\t');
    remove_byte(text, ' ');
    while (text.find("\n\n") != std::string::npos) replaceall(text, "\n\n", "\n");
    // At most one LF is left at each end by now. A text that was just "\n" is empty after this
    // line, hence the second emptiness test.
    if (!text.empty() && text.front() == '\n') text.erase(0, 1);
    if (!text.empty() && text.back() == '\n') text.pop_back();
}

void PF::replaceall(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern would match everywhere forever; leave the text as it is.
    if (from.empty()) return;
    size_t pos = text.find(from);
    if (pos == std::string::npos) return;
    // Built into a new text so that many matches in a long text stay linear.
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    // Positions refer to the untouched source text, so a replacement that contains the pattern
    // cannot cause another match.
    for (; pos != std::string::npos; pos = text.find(from, start)) {
        result.append(text, start, pos - start);
        result += to;
        start = pos + from.size();
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

// With a delimiter, n matches give n + 1 fields: "1,,2," becomes "1", "", "2", "", and an empty
// text gives one empty field. With an empty delimiter an empty text gives no fields.
std::vector<std::string> PF::spilt(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> fields;
    if (delimiter.empty()) {
        for (char byte : text) fields.emplace_back(1, byte);
        return fields;
    }
    size_t start = 0;
    for (size_t pos = text.find(delimiter); pos != std::string::npos;
         pos = text.find(delimiter, start)) {
        fields.push_back(text.substr(start, pos - start));
        start = pos + delimiter.size();
    }
    fields.push_back(text.substr(start));
    return fields;
}

IntMatrix PF::parse_matrix(std::string text, const std::string& delimiter, int32_t rows,
                           int32_t cols, int32_t fill) {
    if (rows < 0 || cols < 0) return {};
    IntMatrix matrix =
        create_matrix(static_cast<uint64_t>(rows), static_cast<uint64_t>(cols), fill);
    // Zero columns still return the requested number of rows, each empty.
    if (rows < 1 || cols < 1) return matrix;
    // atoi yields 0 for a field without a leading number, so an empty field overwrites the fill:
    // "1,,3" with fill -1 gives 1,0,3.
    fill_rows(matrix, std::move(text), delimiter, static_cast<size_t>(cols),
              [](const std::string& field) { return std::atoi(field.c_str()); });
    return matrix;
}

TextMatrix PF::parse_matrix_string(std::string text, const std::string& delimiter, int32_t rows,
                                   int32_t cols, const std::string& fill) {
    if (rows < 0 || cols < 0) return {};
    TextMatrix matrix =
        create_matrix(static_cast<uint64_t>(rows), static_cast<uint64_t>(cols), fill);
    if (rows < 1 || cols < 1) return matrix;
    fill_rows(matrix, std::move(text), delimiter, static_cast<size_t>(cols),
              [](const std::string& field) { return field; });
    return matrix;
}

IntMatrix PF::create_matrix(uint64_t rows, uint64_t cols, int32_t fill) {
    // A signed -1 arrives here as 18446744073709551615; the vector constructor would throw on such
    // a length, so the result is an empty matrix instead.
    if (is_negative_count(rows) || is_negative_count(cols)) return {};
    return IntMatrix(rows, std::vector<int32_t>(cols, fill));
}

TextMatrix PF::create_matrix(uint64_t rows, uint64_t cols, const std::string& fill) {
    if (is_negative_count(rows) || is_negative_count(cols)) return {};
    return TextMatrix(rows, std::vector<std::string>(cols, fill));
}

std::string PF::create_key(const std::string& name, const int64_t& value) {
    const std::string tag = tag_of(name);
    return tag + tostring(value) + tag + "\r\n";
}

std::string PF::create_key_array(const std::string& name, const IntMatrix& matrix) {
    const std::string tag = tag_of(name);
    // The line break after the opening tag belongs to the value that key() returns; key_format()
    // trims it away.
    std::string text = tag + "\r\n";
    for (const auto& row : matrix) {
        for (size_t k = 0; k < row.size(); ++k) {
            if (k > 0) text += ',';
            text += tostring(row[k]);
        }
        text += "\r\n";
    }
    text += tag + "\r\n";
    return text;
}

std::string PF::tostring(int32_t value) {
    return std::to_string(value);
}

std::string PF::tostring(int64_t value) {
    return std::to_string(value);
}

std::string PF::tostring(float value) {
    std::ostringstream out;
    // Default stream formatting keeps six significant digits and no trailing zeros: 0.5 gives
    // "0.5", where std::to_string would give "0.500000".
    out << value;
    return out.str();
}

std::string PF::key_tmx_matrix(const std::string& text, const std::string& layer) {
    pugi::xml_document doc;
    // A partly broken document still yields the nodes parsed before the fault.
    doc.load_buffer(text.data(), text.size());
    const pugi::xml_node found = doc.find_node([&layer](const pugi::xml_node& node) {
        return std::string_view(node.name()) == "layer" &&
               std::string_view(node.attribute("name").value()) == layer;
    });
    if (!found) return {};
    const pugi::xml_node data = next_csv_data(found);
    if (!data) return {};
    // Takes the first text or CDATA child of the element; the normalised result can go straight to
    // parse_matrix() with "," as delimiter.
    std::string value = data.child_value();
    format_string(value);
    return value;
}
