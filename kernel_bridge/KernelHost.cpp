/*
 * Loads the kernel library from the executable's folder, creates its parameters and director, and
 * keeps both in a singleton created on first use. Instance registers an exit handler once, so a
 * host that was not destroyed by hand is destroyed at process exit; after Destroy, a later
 * Instance builds a new host. Destruction releases the director before the library and then tells
 * RunInProgress that the kernel has gone.
 */
#include "kernel_bridge/KernelHost.h"

#include "common/ExceptionHelper.h"
#include "common/LogInstance.h"
#include "common/ProcessHelper.h"
#include "common/RunInProgress.h"
#include "kernel_bridge/Kernel/Exports.h"
#include "platform/CommandLine.h"
#include "platform/LibraryNames.h"

#include <boost/make_shared.hpp>

#include <cstdlib>

namespace
{
KernelHost* instance = nullptr;
// Kept apart from instance, so that std::atexit is called only once even when the host is
// destroyed and created again.
bool exitHandlerRegistered = false;

void DestroyAtExit()
{
    KernelHost::Destroy();
}
}

KernelHost& KernelHost::Instance()
{
    if (instance == nullptr)
    {
        instance = new KernelHost; // a failed construction leaves nothing behind
        if (!exitHandlerRegistered)
        {
            exitHandlerRegistered = true;
            std::atexit(DestroyAtExit);
        }
    }
    return *instance;
}

void KernelHost::Destroy()
{
    // Deleting a null pointer does nothing, so Destroy called twice, or before Instance, has no
    // effect.
    delete instance;
    instance = nullptr;
}

KernelHost::KernelHost()
{
    using namespace KorvaneUpdaterKernel;
    using DllHelper::Detail::DllFunction;

    const boost::filesystem::path library =
        ProcessHelper::Process::Path().parent_path() / Platform::kKernelLibraryName;
    dll_ = boost::make_shared<DllHelper::Detail::Dll<DllHelper::DllTag>>(library);

    boost::intrusive_ptr<IParameters> parameters =
        DllFunction<CreateParametersFunction>(dll_, kCreateParametersExport)();
    if (!parameters)
        BOOST_THROW_EXCEPTION(ExceptionHelper::Exception(std::string(kCreateParametersExport) + " returned nothing"));
    parameters->SetLogger(Log::Instance::Get());
    parameters->SetCommandLine(Platform::ProcessCommandLine());
    director_ = DllFunction<CreateDirectorFunction>(dll_, kCreateDirectorExport)(parameters);
    // Everyone who takes the director relies on there being one.
    if (!director_)
        BOOST_THROW_EXCEPTION(ExceptionHelper::Exception(std::string(kCreateDirectorExport) + " returned nothing"));
}

KernelHost::~KernelHost()
{
    // Every kernel object must be gone before the library is unloaded.
    director_.reset();
    dll_.reset();
    // No run goes on without the kernel; another kernel starts from nothing.
    KorvaneCommon::RunInProgress::KernelGone();
}

boost::intrusive_ptr<KorvaneUpdaterKernel::IDirector> KernelHost::GetDirector() const
{
    return director_;
}

boost::intrusive_ptr<KorvaneUpdaterKernel::IInstallOptions> KernelHost::GetOptions() const
{
    boost::intrusive_ptr<KorvaneUpdaterKernel::IInstallOptions> options = director_->GetOptions();
    if (!options)
        BOOST_THROW_EXCEPTION(ExceptionHelper::Exception("GetOptions returned nothing"));
    return options;
}
