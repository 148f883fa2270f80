// A library of the tests' own that LoadLibraryA loads: one exported call with a known answer and
// nothing else.
extern "C" __attribute__((visibility("default"))) int probe_answer() {
    return 42;
}
