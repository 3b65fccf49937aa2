/*
 * Starts a child with its standard output on a pipe and collects that output as whole lines, then
 * its end as a single number. The constructor makes the pipe and spawns; if either fails, pid_
 * stays -1 and started() is false, which callers must check first. The read end does not block, so
 * a caller can poll it beside other descriptors. The status is kept once the child is reaped, and
 * kill_now() and wait() both depend on it.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
                       const std::string& stderr_file) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 loses the close-on-exec flag, so the child keeps only its standard
    // output, not the two pipe ends.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    // With the parent's write end closed, reading reaches the end of output once no process holds
    // the pipe open for writing.
    out_ = pipe_fds[0];
    ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
}

ProgramRun::~ProgramRun() {
    // An early return in the caller thus leaves neither a running child nor a zombie.
    if (started() && !status_) {
        kill_now();
        wait();
    }
    if (out_ >= 0) ::close(out_);
}

bool ProgramRun::read_lines(std::vector<std::string>& lines) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n > 0) {
            // A read may end inside a line; the rest waits in partial_ for the next read or call.
            partial_.append(buffer, static_cast<std::size_t>(n));
            std::size_t start = 0;
            for (std::size_t nl; (nl = partial_.find('\n', start)) != std::string::npos;
                 start = nl + 1) {
                lines.push_back(partial_.substr(start, nl - start));
            }
            partial_.erase(0, start);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        // The last line may lack its newline.
        if (!partial_.empty()) lines.push_back(std::move(partial_));
        partial_.clear();
        return false;
    }
}

std::vector<std::string> ProgramRun::all_lines() {
    std::vector<std::string> lines;
    // The timeout only bounds one wait; the loop ends at the end of output.
    pollfd p{out_, POLLIN, 0};
    while (read_lines(lines)) ::poll(&p, 1, 1000);
    return lines;
}

void ProgramRun::kill_now() {
    // Once reaped, the pid may belong to another process, so no signal is sent then.
    if (started() && !status_) ::kill(pid_, SIGKILL);
}

int ProgramRun::wait() {
    if (!started()) return -1;
    // waitpid can reap a child only once, so later calls return the stored value. SIGKILL gives
    // 128 + 9 = 137.
    if (!status_) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return *status_;
}
