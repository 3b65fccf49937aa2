#pragma once
// The two long runs of the morvek program through its autoplay, on data directories that
// outlive each run: the soak (many levels, restarts, damaged files and failing saves) and the
// kill test (SIGKILL at random instants, many inside saves).

#include <cstdint>
#include <string>
#include <vector>

struct SoakOptions {
    std::string program;   // the morvek binary
    std::string work_dir;  // data directories and logs go here
    std::uint32_t seed = 1;
    bool keep = false;  // keep work_dir after a run that passed
    // Soak.
    long levels = 1000;  // level ends in all
    long per_run = 40;   // level ends of one run of the program
    std::vector<std::string> sizes{"480x800", "720x1280", "1080x1920", "240x320"};
    // A run on a real full disk (a small tmpfs; only as root) after the others.
    bool full_disk = true;
    // Kill test.
    long kills = 0;  // non-zero: the kill test
    double save_share = 0.6;  // kills aimed at a save
};

// Both print their figures and return the process exit code: 0 when every check held.
int run_soak(const SoakOptions& options);
int run_kill_test(const SoakOptions& options);
