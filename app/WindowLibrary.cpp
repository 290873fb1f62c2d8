#include "app/WindowLibrary.h"

#include "app/NormalMode.h"

extern "C" __attribute__((visibility("default"))) int KorvaneRunWindow(int* argc, char** argv,
                                                                       const KorvaneUpdater::RunOptions* options)
{
    return KorvaneUpdater::RunNormalMode(*argc, argv, *options);
}
