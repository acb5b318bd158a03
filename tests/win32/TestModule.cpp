// A module for the loader tests, with two exported procedures.
extern "C" __attribute__((visibility("default"))) int win32TestAnswer() {
    return 42;
}

extern "C" __attribute__((visibility("default"))) int win32TestIncrement(int value) {
    return value + 1;
}
