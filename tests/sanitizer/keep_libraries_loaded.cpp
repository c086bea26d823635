// Preloaded into every process of ./dev test asan. A library unloaded before the leak check at
// exit takes with it the names of its code, so its leaks could be neither told apart nor
// suppressed, and the globals through which it still reaches its blocks: Mesa unloads its
// driver when the display closes. Nothing is unloaded here.
extern "C" int dlclose(void*) {
    return 0;
}
