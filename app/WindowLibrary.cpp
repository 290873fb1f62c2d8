/*
 * Exports the C entry that the loader looks up by name. Both pointers are dereferenced and must be
 * valid.
 */
#include "app/WindowLibrary.h"

#include "app/NormalMode.h"

extern "C" KORVANE_WINDOW_LIBRARY_EXPORT int KorvaneRunWindow(int* argc, char** argv,
                                                              const KorvaneUpdater::RunOptions* options)
{
    return KorvaneUpdater::RunNormalMode(*argc, argv, *options);
}
