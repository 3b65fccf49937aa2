// Writes the program's manual page, made from its --help text: morvek_man_page VERSION FILE.
#include <fstream>
#include <iostream>

#include "man_page.h"
#include "options.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: morvek_man_page VERSION FILE\n";
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << app::man_page(app::help_text(), argv[1]);
    return out.good() ? 0 : 1;
}
