// fontconfig links parts of its configuration by offsets, which the leak checker cannot follow and reports as lost.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Nor does a program print which suppressions it used as it ends: a helper program's standard error is its caller's.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "print_suppressions=0";
}
