// A module with thread-local storage of its own: loaded with dlopen, so every
// thread that touches it gets a dynamic TLS block from the C library.
__thread char vx_module_block[40];

char* vx_touch_module_block(void) {
  vx_module_block[0] = 1;
  return vx_module_block;
}
