// Termination signals as the end of the session: the handler only sets the window manager's
// request flag and writes a byte to a pipe (both async-signal-safe); a watcher thread reading the
// pipe posts a message to the UI thread, so a loop blocked in its wait wakes and takes the request.
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <thread>

#include "user/input_feed.h"
#include "winplat/host.h"
#include "winplat/refusal.h"
#include "winplat/sync.h"
#include "winplat/user.h"

namespace winplat::host {
namespace {

constexpr Refuser refuse("winplat: end session on signals");
constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};
constexpr char kWake = 1;
constexpr char kStopWatching = 0;

// The pipe's write end for the handler; -1 while no watcher lives.
volatile sig_atomic_t wakeFd = -1;
volatile sig_atomic_t watching = 0;  // one at a time

void onSignal(int number) {
    if (user::endSessionPending()) {
        // The first request was never taken: the program no longer reads its messages.
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    user::requestEndSession();
    const int saved = errno;
    const char byte = kWake;
    const ssize_t written = write(wakeFd, &byte, 1);
    (void)written;  // a full pipe holds a wake already
    errno = saved;
}

void watch(int readFd, DWORD uiThread) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);  // the handler runs on the program's own threads
    for (;;) {
        char byte = kStopWatching;
        const ssize_t got = read(readFd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == kStopWatching) return;
        PostThreadMessageA(uiThread, WM_NULL, 0, 0);
    }
}

}  // namespace

struct EndSessionOnSignals::State {
    std::array<int, 2> pipe{-1, -1};
    std::array<struct sigaction, kSignals.size()> previous{};
    std::array<bool, kSignals.size()> taken{};
    std::thread watcher;
    bool ok = false;
};

EndSessionOnSignals::EndSessionOnSignals() : state_(std::make_unique<State>()) {
    State& s = *state_;
    if (watching) {
        refuse.log("the termination signals are taken already");
        return;
    }
    // The handler's end never blocks: a full pipe holds a wake already.
    if (pipe2(s.pipe.data(), O_CLOEXEC) != 0 || fcntl(s.pipe[1], F_SETFL, O_NONBLOCK) != 0) {
        refuse.log("no pipe for the signal handler");
        return;
    }
    watching = 1;
    wakeFd = s.pipe[1];
    s.watcher = std::thread(watch, s.pipe[0], GetCurrentThreadId());
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &s.previous[i]);
        // A signal the program was started to ignore (a background job's SIGINT, nohup's SIGHUP)
        // stays ignored.
        if (s.previous[i].sa_handler == SIG_IGN) continue;
        s.taken[i] = sigaction(kSignals[i], &action, nullptr) == 0;
    }
    s.ok = true;
}

EndSessionOnSignals::~EndSessionOnSignals() {
    State& s = *state_;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (s.taken[i]) sigaction(kSignals[i], &s.previous[i], nullptr);
    }
    if (s.watcher.joinable()) {
        const char byte = kStopWatching;
        while (write(s.pipe[1], &byte, 1) < 0 && errno == EINTR) {
        }
        s.watcher.join();
    }
    if (s.pipe[0] >= 0) {
        wakeFd = -1;
        watching = 0;
        close(s.pipe[0]);
        close(s.pipe[1]);
    }
}

bool EndSessionOnSignals::ok() const { return state_->ok; }

}  // namespace winplat::host
