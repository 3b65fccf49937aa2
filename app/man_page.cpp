#include "man_page.h"

#include <sstream>
#include <vector>

namespace app {

namespace {

// roff reads '-' as a hyphen, '\' as an escape and a leading '.' or '\'' as a request.
std::string roff_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

struct Entry {
    std::string option;  // "--size WxH"
    std::string text;
};

}  // namespace

std::string man_page(const std::string& help, const std::string& version) {
    std::vector<std::string> lines;
    {
        std::istringstream in(help);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::vector<std::string> description, notes;
    std::vector<Entry> entries;
    bool in_options = false;
    std::string paragraph;
    auto end_paragraph = [&](std::vector<std::string>& into) {
        if (!paragraph.empty()) into.push_back(paragraph);
        paragraph.clear();
    };
    for (const std::string& line : lines) {
        if (line.rfind("usage:", 0) == 0) continue;
        if (line.rfind("  -", 0) == 0) {
            end_paragraph(description);
            in_options = true;
            // The option and its argument end where a run of two spaces begins.
            const std::string body = line.substr(2);
            const auto gap = body.find("  ");
            entries.push_back({gap == std::string::npos ? body : body.substr(0, gap),
                               gap == std::string::npos ? "" : trim(body.substr(gap))});
            continue;
        }
        if (in_options && !entries.empty() && line.rfind("      ", 0) == 0) {
            entries.back().text += " " + trim(line);
            continue;
        }
        if (trim(line).empty()) {
            end_paragraph(in_options ? notes : description);
            continue;
        }
        paragraph += (paragraph.empty() ? "" : " ") + trim(line);
    }
    end_paragraph(in_options ? notes : description);

    std::ostringstream out;
    out << ".TH MORVEK 6 \"\" \"Morvek " << version << "\" \"Games\"\n"
        << ".SH NAME\nmorvek \\- tile\\-linking puzzle game\n"
        << ".SH SYNOPSIS\n.B morvek\n[\\fIoptions\\fR]\n"
        << ".SH DESCRIPTION\n"
        << "A level is a board of fruit and food pairs: pick two equal symbols, and when a chain "
           "of row and column steps through empty cells joins them, both vanish. Clear the "
           "board before the time runs out to reach the next level.\n";
    for (const std::string& p : description) out << ".PP\n" << roff_text(p) << '\n';
    out << ".SH OPTIONS\n";
    for (const Entry& e : entries) {
        const auto space = e.option.find(' ');
        out << ".TP\n.B " << roff_text(e.option.substr(0, space));
        if (space != std::string::npos) out << " \\fI" << roff_text(e.option.substr(space + 1)) << "\\fR";
        out << '\n' << roff_text(e.text) << '\n';
    }
    out << ".SH KEYS\n";
    for (const std::string& p : notes) out << ".PP\n" << roff_text(p) << '\n';
    out << ".SH FILES\n.TP\n.I ~/.local/share/morvek/morvek/\n"
        << "Saved games, best scores, the music and sound switches and the window's size and "
           "place (under \\fB$XDG_DATA_HOME\\fR when it is set, or the directory given with "
           "\\fB\\-\\-data\\-dir\\fR).\n";
    return out.str();
}

}  // namespace app
