// Where there is no /proc, the threads library tells the stack of the
// calling thread: macOS by pthread_get_stackaddr_np (the top itself), the
// BSDs by pthread_attr_get_np and glibc and musl by pthread_getattr_np
// (the lowest address and the size). Otherwise the top stays unknown.
#include <pthread.h>
#if defined(CONSOLE_HAVE_PTHREAD_ATTR_GET_NP)
#include <pthread_np.h>
#endif

#include "stack_top.h"

std::uintptr_t MainStackTop() {
#if defined(CONSOLE_HAVE_PTHREAD_GET_STACKADDR_NP)
  return reinterpret_cast<std::uintptr_t>(pthread_get_stackaddr_np(pthread_self()));
#elif defined(CONSOLE_HAVE_PTHREAD_ATTR_GET_NP) || defined(CONSOLE_HAVE_PTHREAD_GETATTR_NP)
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return 0;
#if defined(CONSOLE_HAVE_PTHREAD_ATTR_GET_NP)
  int status = pthread_attr_get_np(pthread_self(), &attributes);
#else
  int status = pthread_getattr_np(pthread_self(), &attributes);
#endif
  void* lowest = nullptr;
  std::size_t size = 0;
  if (status == 0) status = pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  return status == 0 ? reinterpret_cast<std::uintptr_t>(lowest) + size : 0;
#else
  return 0;
#endif
}
