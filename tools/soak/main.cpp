// morvek_soak: long runs of the morvek program through its autoplay. By default the soak:
// levels of every mode on several screen sizes, the program restarted on the same data
// directories between games, saved games spoiled and saves made to fail now and then, a last
// run on a real full disk (a tmpfs, as root), and checks after every run. With --kill N, the kill test instead.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "soak.h"

namespace {

namespace fs = std::filesystem;

void usage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: morvek_soak [--levels N] [--per-run N] [--sizes WxH,...] [--seed S]\n"
        "                   [--no-full-disk] [--kill N] [--save-share F] [--program PATH]\n"
        "                   [--dir DIR] [--keep]\n"
        "  --levels N      level ends to play in all (default 1000)\n"
        "  --per-run N     level ends of one run of the program (default 40)\n"
        "  --sizes LIST    screen sizes, each with its own data directory\n"
        "                  (default 480x800,720x1280,1080x1920,240x320)\n"
        "  --no-full-disk  leave out the last run, on a real full disk: a 1 MB tmpfs\n"
        "                  mounted in DIR, full from the start, freed half way\n"
        "%s"
        "  --kill N        the kill test: N SIGKILLs during play instead\n"
        "  --save-share F  share of the kills aimed at a save (default 0.6)\n"
        "  --program PATH  the morvek program (default: the one built beside this)\n"
        "  --dir DIR       where data directories and logs go (default: a new\n"
        "                  temporary directory, removed when every check held)\n"
        "  --keep          keep that directory\n",
        ::geteuid() == 0 ? ""
                         : "                  (not root now: only the superuser may mount it,\n"
                           "                  so that run is skipped, with a line saying so)\n");
}

// The whole text must be one decimal number: strtol stops at the "x" of "12x", so *end is not the
// terminator and the value is refused. `out` is written even then, which is why main parses into a
// scratch variable and copies it to an option only on success.
bool parse_long(const char* text, long& out, long low) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && out >= low;
}

// Three parent_path() calls strip the binary's name, "soak" and "tools". With the error_code
// overload a failed link read throws nothing and leaves the path empty, so the result is the
// relative "app/morvek", which main's access() check then tests like any other path.
std::string default_program() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // build/<dir>/tools/soak/morvek_soak beside build/<dir>/app/morvek
    return (self.parent_path().parent_path().parent_path() / "app" / "morvek").string();
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        long n = 0;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--keep") {
            options.keep = true;
        } else if (a == "--no-full-disk") {
            options.full_disk = false;
        } else if (a == "--levels" && has_value && parse_long(argv[++i], n, 1)) {
            options.levels = n;
        } else if (a == "--per-run" && has_value && parse_long(argv[++i], n, 1)) {
            options.per_run = n;
        } else if (a == "--kill" && has_value && parse_long(argv[++i], n, 1)) {
            options.kills = n;
        } else if (a == "--seed" && has_value && parse_long(argv[++i], n, 0)) {
            options.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--save-share" && has_value) {
            options.save_share = std::atof(argv[++i]);
        } else if (a == "--program" && has_value) {
            options.program = argv[++i];
        } else if (a == "--dir" && has_value) {
            dir = argv[++i];
        } else if (a == "--sizes" && has_value) {
            options.sizes.clear();
            std::string list = argv[++i];
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                if (comma > start) options.sizes.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
            if (options.sizes.empty()) {
                usage(stderr);
                return 2;
            }
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (options.program.empty()) options.program = default_program();
    if (::access(options.program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "morvek_soak: no program at %s (give --program)\n",
                     options.program.c_str());
        return 2;
    }
    const bool own_dir = dir.empty();
    if (own_dir) {
        std::string pattern = (fs::temp_directory_path() / "morvek-soak-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "morvek_soak: no temporary directory\n");
            return 2;
        }
        dir = pattern;
    }
    fs::create_directories(dir);
    options.work_dir = fs::absolute(dir).string();
    const int code = options.kills > 0 ? run_kill_test(options) : run_soak(options);
    if (code == 0 && own_dir && !options.keep) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return code;
}
