#include "app/WindowLibrary.h"

#include "app/NormalMode.h"

extern "C" KORVANE_WINDOW_LIBRARY_EXPORT int KorvaneRunWindow(int* argc, char** argv)
{
    return KorvaneUpdater::RunNormalMode(*argc, argv);
}
