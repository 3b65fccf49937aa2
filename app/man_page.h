#pragma once

#include <string>

namespace app {

// The manual page (roff, section 6) made from the --help text, so the two list the same
// options: "usage" gives the synopsis, the first paragraph the description, each
// "  --option ARG   text" line (and the lines that continue it) one entry, and the closing
// paragraphs the notes on play; the data directory and the keys close it.
std::string man_page(const std::string& help, const std::string& version);

}  // namespace app
