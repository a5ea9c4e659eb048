/*
 * Passes the command line to MainMobile::run and returns its exit code.
 */
#include "MainMobile.h"

int main(int argc, char** argv) { return MainMobile::run(argc, argv); }
