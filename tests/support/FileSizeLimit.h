#pragma once
// Runs part of a test in a child process whose files cannot grow beyond a
// size (RLIMIT_FSIZE), as on a full disk: writes past the limit fail with
// EFBIG instead of killing the process. The limit is the child's own, so the
// test program and its other files are never touched by it.
//
// The child reports through its exit status: the body returns 0 when every
// step held, else the number of the step that failed. The body may lift the
// limit again (LiftFileSizeLimit) to show that work continues once there is
// room.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace TestSupport {

// The exit status of `body` run in a child under a file-size limit of
// `limit` bytes; -1 when the child could not run or did not exit normally.
inline int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit current = {};
        getrlimit(RLIMIT_FSIZE, &current);
        current.rlim_cur = limit;
        if (setrlimit(RLIMIT_FSIZE, &current) != 0)
            _exit(100);
        int status = 101;
        try {
            status = body();
        } catch (...) {
        }
        // No exit handlers or destructors of the parent's objects run here.
        _exit(status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Inside the child: files may grow again as far as the hard limit allows.
inline bool LiftFileSizeLimit()
{
    rlimit current = {};
    getrlimit(RLIMIT_FSIZE, &current);
    current.rlim_cur = current.rlim_max;
    return setrlimit(RLIMIT_FSIZE, &current) == 0;
}

} // namespace TestSupport
