// The program: everything it does at start-up and shut-down lives in Startup.cpp, where tests reach it.
#include "zentrelW6/Startup.h"

#include "ptwutils/lib/QtFillPath.h"

int main(int argc, char** argv)
{
    // Qt picks its drawing routines as it loads: decided before anything else, restarting the process if need be.
    zor::QtFillPath::choose(argv);
    zor::app::prepareOpenGl();
    return zor::app::run(argc, argv);
}
