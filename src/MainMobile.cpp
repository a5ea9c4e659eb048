int runMainMobile(int, char**) { return 0; }
