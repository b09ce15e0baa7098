#include "platform/Process.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t kMaxOutput = 1 << 20, kMaxErrors = 64 << 10;

void CloseBoth(int fds[2]) {
    if (fds[0] >= 0) close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
}

PlatformProcessResult RunAndWait(const std::vector<std::string>& argv, const std::string* input) {
    PlatformProcessResult result;
    if (argv.empty() || argv[0].empty()) return result;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int out[2] = {-1, -1}, err[2] = {-1, -1}, in[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        CloseBoth(out);
        return result;
    }
    if (input && pipe2(in, O_CLOEXEC) != 0) {
        CloseBoth(out);
        CloseBoth(err);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input) posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (input) close(in[0]);
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        if (input) close(in[1]);
        return result;
    }
    if (input) {
        // Written before reading: a program that ends early makes the write fail
        // (EPIPE, its signal held back) rather than end this process.
        sigset_t pipeSignal, previous;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
        size_t written = 0;
        while (written < input->size()) {
            const ssize_t n = write(in[1], input->data() + written, input->size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += size_t(n);
        }
        close(in[1]);
        const timespec none = {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    // Both streams are read as they come, so a program filling one never blocks.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.errors};
    const size_t limits[2] = {kMaxOutput, kMaxErrors};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            const size_t room = limits[i] - std::min(limits[i], sinks[i]->size());
            sinks[i]->append(buffer, std::min(room, size_t(n)));
        }
    }
    for (pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // posix_spawnp reports a program it cannot run as exit status 127 from the child.
    result.started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127 && result.output.empty());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

PlatformProcessResult PlatformRunAndWait(const std::vector<std::string>& argv) {
    return RunAndWait(argv, nullptr);
}

PlatformProcessResult PlatformRunAndWait(const std::vector<std::string>& argv, const std::string& input) {
    return RunAndWait(argv, &input);
}

int PlatformProcessId() {
    return int(getpid());
}
