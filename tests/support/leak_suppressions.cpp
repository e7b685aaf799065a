// fontconfig links parts of its configuration by offsets, which the leak checker cannot follow and reports as lost.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
