// A shared library that is no module: it has no acrxEntryPoint.

extern "C" int fennimarNotAModule() {
    return 1;
}
