#include "platform/sdl/MessageBoxChild.h"

#include "platform/sdl/CloseSignals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <new>

namespace platform
{
namespace
{

// In a page shared with the forked child, which writes its process id there; null when the page could not be made.
std::atomic<pid_t>* g_shownChild = nullptr;
std::atomic<bool> g_standing{false};
pthread_t g_boxThread = {}; // written before g_standing is set
pid_t g_parent = 0;         // the same

static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler and shared between processes");

// Runs in every child forked while the game lives, before fork returns there.
extern "C" void OnForkInChild()
{
    if (!g_standing.load() || !pthread_equal(pthread_self(), g_boxThread))
        return;
    UncatchCloseSignals();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have ended before the line above.
    if (::getppid() != g_parent)
        ::_exit(1);
    if (g_shownChild)
        g_shownChild->store(::getpid());
}

void Prepare()
{
    void* page = ::mmap(nullptr, sizeof(std::atomic<pid_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED)
        g_shownChild = new (page) std::atomic<pid_t>(0);
    ::pthread_atfork(nullptr, nullptr, &OnForkInChild);
}

} // namespace

MessageBoxChild::MessageBoxChild()
{
    static std::once_flag prepared;
    std::call_once(prepared, &Prepare);
    g_boxThread = pthread_self();
    g_parent = ::getpid();
    g_standing = true;
}

MessageBoxChild::~MessageBoxChild()
{
    g_standing = false;
    if (g_shownChild)
        g_shownChild->store(0);
}

void MessageBoxChild::CloseShown()
{
    const pid_t child = g_shownChild ? g_shownChild->load() : 0;
    if (child > 0)
        ::kill(child, SIGTERM);
}

} // namespace platform
