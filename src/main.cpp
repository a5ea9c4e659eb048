int runMainMobile(int argc, char** argv);
int main(int argc, char** argv) { return runMainMobile(argc, argv); }
