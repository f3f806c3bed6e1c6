// Threads that hold dynamic TLS blocks of a loaded module are alive when the
// program exits, as the window player's audio and driver threads can be, and
// one block is leaked on purpose. Under the sanitizer build's options the
// exit-time leak scan must finish and report that leak: the runtime's
// __tls_get_addr interceptor (GCC up to 13, LLVM up to 16) mistakes a block
// that starts 16 bytes into a page for one with a pre-2.25 glibc header and
// hands the scan a nonsense range, which crashes its tracer.
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

enum { kThreads = 200 };

static char* (*touch_block)(void);
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t ready = PTHREAD_COND_INITIALIZER;
static int started;
static int at_old_header_offset;

static void* hold_block(void* unused) {
  (void)unused;
  char* block = touch_block();
  pthread_mutex_lock(&lock);
  if (((uintptr_t)block & 4095u) == 16u) ++at_old_header_offset;
  ++started;
  pthread_cond_signal(&ready);
  pthread_mutex_unlock(&lock);
  for (;;) pause();
  return NULL;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s MODULE.so\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (!module) {
    fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 2;
  }
  touch_block = (char* (*)(void))dlsym(module, "vx_touch_module_block");
  for (int i = 0; i < kThreads; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, hold_block, NULL) != 0) return 2;
    pthread_detach(thread);
  }
  pthread_mutex_lock(&lock);
  while (started < kThreads) pthread_cond_wait(&ready, &lock);
  pthread_mutex_unlock(&lock);
  printf("%d of %d dynamic TLS blocks start 16 bytes into a page\n", at_old_header_offset, kThreads);
  fflush(stdout);
  void* volatile leaked = malloc(77);
  leaked = NULL;
  return 0;
}
