// The program: everything it does at start-up and shut-down lives in Startup.cpp, where tests reach it.
#include "zentrelW6/Startup.h"

int main(int argc, char** argv)
{
    return zor::app::run(argc, argv);
}
