// A fault on a mapping (SIGBUS: the file was cut short under it) must not end the program. One
// handler for the process jumps back into the comparison of the thread that faulted; a fault
// outside a comparison goes to the handler that was there before, as if ours were not.

#include "platform/mapped_compare.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace dorvalin::platform {

namespace {

struct Guard {
  sigjmp_buf jump;
  const char* faulted = nullptr;
};
thread_local Guard* t_guard = nullptr;
struct sigaction g_before;

void OnBusFault(int signal, siginfo_t* info, void* context) {
  if (Guard* guard = t_guard) {
    guard->faulted = static_cast<const char*>(info->si_addr);
    siglongjmp(guard->jump, 1);
  }
  // Not ours: the previous handler, or the default action when the faulting access runs again.
  if (g_before.sa_flags & SA_SIGINFO) {
    g_before.sa_sigaction(signal, info, context);
  } else if (g_before.sa_handler != SIG_DFL && g_before.sa_handler != SIG_IGN) {
    g_before.sa_handler(signal);
  } else {
    sigaction(SIGBUS, &g_before, nullptr);
  }
}

void InstallOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusFault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_before);
  });
}

struct Mapping {
  void* base = MAP_FAILED;
  size_t length = 0;
  const char* data = nullptr;  // the byte at the requested offset
  ~Mapping() {
    if (base != MAP_FAILED) munmap(base, length);
  }
  bool Map(int fd, uint64_t offset, size_t bytes) {
    const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    const uint64_t start = offset / page * page;
    length = bytes + size_t(offset - start);
    base = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, off_t(start));
    if (base == MAP_FAILED) return false;
    (void)madvise(base, length, MADV_SEQUENTIAL);
    data = static_cast<const char*>(base) + (offset - start);
    return true;
  }
  bool Holds(const char* address) const {
    const char* begin = static_cast<const char*>(base);
    return address >= begin && address < begin + length;
  }
};

}  // namespace

RangeMatch CompareMapped(int first, int second, uint64_t offset, size_t length) {
  if (length == 0) return RangeMatch::Same;
  Mapping a, b;
  if (!a.Map(first, offset, length) || !b.Map(second, offset, length))
    return RangeMatch::Unmappable;
  InstallOnce();
  Guard guard;
  t_guard = &guard;
  volatile bool same = false;
  if (sigsetjmp(guard.jump, 1) == 0) same = std::memcmp(a.data, b.data, length) == 0;
  t_guard = nullptr;
  if (guard.faulted)
    return a.Holds(guard.faulted) ? RangeMatch::FirstFailed : RangeMatch::Differs;
  return same ? RangeMatch::Same : RangeMatch::Differs;
}

}  // namespace dorvalin::platform
