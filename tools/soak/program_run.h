#pragma once
// One run of the morvek program as a child process: its standard output read line by line,
// its standard error appended to a file, and its end by exit or by SIGKILL.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class ProgramRun {
public:
    ProgramRun(const std::string& program, const std::vector<std::string>& args,
               const std::string& stderr_file);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // For poll(): readable when output or its end is there.
    int output_fd() const { return out_; }
    // Reads what is there without waiting; appends whole lines. False at the end of output.
    bool read_lines(std::vector<std::string>& lines);
    // Every line until the end of output.
    std::vector<std::string> all_lines();
    void kill_now();
    // The exit code, or 128 + the signal that ended it.
    int wait();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;
    std::optional<int> status_;
};
