// Linked into every executable of a sanitizer build (HEARTLINE_SANITIZE): a library, once loaded,
// stays loaded until the process exits. SDL unloads Mesa when its video quits, and LeakSanitizer
// would then report what Mesa still held as leaks of an unknown library, which no suppression can
// name; kept loaded, Mesa's memory stays reachable from its own globals.
extern "C" int dlclose(void*) { return 0; }
