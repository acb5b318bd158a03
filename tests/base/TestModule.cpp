// A module for the procedure look-up tests: one plain export, and one whose
// exported name itself begins with "_", which an exact look-up must find.
extern "C" __attribute__((visibility("default"))) int dbsGetStorage(int n) {
    return n + 1;
}
extern "C" __attribute__((visibility("default"))) int _dbsExact() {
    return 7;
}
extern "C" __attribute__((visibility("default"))) int dbsExact() {
    return 8;
}
// State that lives as long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) int dbsTestBump() {
    static int count = 0;
    return ++count;
}
