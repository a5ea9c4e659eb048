// The start-up class of the program: reads the command line, starts the
// application shell (window or headless) and puts the first scene on the
// stage.
#pragma once

class MainMobile {
public:
    // The whole program; returns its exit code.
    static int run(int argc, char** argv);
};
