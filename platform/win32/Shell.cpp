/*
 * Opens a target for the desktop's user. As an administrator, the open goes through the desktop
 * shell's automation object, reached from the shell windows list through the desktop view, so the
 * target starts in the shell's process with its token; otherwise ShellExecuteW opens it directly.
 * Com and Apartment undo their interface and COM initialisation on every way out.
 * HasInteractiveDesktop tells whether the process sits on a visible window station outside session
 * 0.
 */
#include "platform/Shell.h"

#include "platform/RunConditions.h"

#include "platform/win32/WindowsApi.h"

#include <exdisp.h>
#include <oleauto.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <cstdint>

namespace Platform
{
namespace
{
// Releases a COM interface on every way out.
template <class Interface>
class Com
{
public:
    Com() = default;
    ~Com()
    {
        if (pointer_ != nullptr)
            pointer_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;

    Interface* operator->() const { return pointer_; }
    // Out and OutVoid hand the slot to a call that fills it without releasing a pointer already
    // held, so each Com is filled only once.
    Interface** Out() { return &pointer_; }
    void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

class Apartment
{
public:
    // A failed initialisation, such as on a thread already in another apartment, is not undone; a
    // success, S_FALSE included, is.
    Apartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~Apartment()
    {
        if (SUCCEEDED(result_))
            ::CoUninitialize();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    HRESULT Result() const { return result_; }

private:
    HRESULT result_;
};

// The shell's automation object as the desktop window's own view serves it: its calls run
// in the desktop shell's process.
HRESULT DesktopShellDispatch(Com<IShellDispatch2>& shell)
{
    Com<IShellWindows> windows;
    HRESULT result =
        ::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.OutVoid());
    if (FAILED(result))
        return result;
    VARIANT location;
    ::VariantInit(&location);
    location.vt = VT_I4;
    location.lVal = CSIDL_DESKTOP;
    VARIANT root;
    ::VariantInit(&root);
    long window = 0;
    Com<IDispatch> desktop;
    // SWC_DESKTOP with SWFO_NEEDDISPATCH asks for the desktop's own window and its dispatch
    // interface; the empty root stands for none.
    result = windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.Out());
    if (result != S_OK) // S_FALSE: no desktop window
        return FAILED(result) ? result : E_FAIL;
    Com<IServiceProvider> services;
    if (FAILED(result = desktop->QueryInterface(IID_IServiceProvider, services.OutVoid())))
        return result;
    Com<IShellBrowser> browser;
    // The desktop's top-level browser gives the active view, whose background object leads to the
    // shell application object.
    if (FAILED(result = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid())))
        return result;
    Com<IShellView> view;
    if (FAILED(result = browser->QueryActiveShellView(view.Out())))
        return result;
    Com<IDispatch> background;
    if (FAILED(result = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid())))
        return result;
    Com<IShellFolderViewDual> folderView;
    if (FAILED(result = background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid())))
        return result;
    Com<IDispatch> application;
    if (FAILED(result = folderView->get_Application(application.Out())))
        return result;
    return application->QueryInterface(IID_IShellDispatch2, shell.OutVoid());
}

// Opens the target inside the desktop shell's process, with its token.
bool OpenThroughDesktopShell(const std::wstring& target)
{
    // The desktop shell of this session; without one there is no one to open it for.
    if (::GetShellWindow() == nullptr)
    {
        ::SetLastError(ERROR_NOT_FOUND);
        return false;
    }
    const Apartment apartment;
    if (FAILED(apartment.Result()))
    {
        ::SetLastError(static_cast<DWORD>(apartment.Result()));
        return false;
    }
    Com<IShellDispatch2> shell;
    HRESULT result = DesktopShellDispatch(shell);
    if (SUCCEEDED(result))
    {
        BSTR file = ::SysAllocStringLen(target.data(), static_cast<UINT>(target.size()));
        VARIANT none;
        ::VariantInit(&none);
        VARIANT verb;
        ::VariantInit(&verb);
        verb.vt = VT_BSTR;
        verb.bstrVal = ::SysAllocString(L"open");
        VARIANT show;
        ::VariantInit(&show);
        show.vt = VT_I4;
        show.lVal = SW_SHOWNORMAL;
        // Both strings must have been allocated; otherwise the call is not made and the failure is
        // reported as out of memory.
        result = file != nullptr && verb.bstrVal != nullptr ? shell->ShellExecute(file, none, none, verb, show)
                                                             : E_OUTOFMEMORY;
        ::VariantClear(&verb);
        ::SysFreeString(file);
    }
    // A Win32 error wrapped in an HRESULT is unwrapped to its code; any other HRESULT is set as
    // the last error as it stands.
    if (FAILED(result))
    {
        ::SetLastError(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                                   : static_cast<DWORD>(result));
        return false;
    }
    return true;
}
}

bool HasInteractiveDesktop()
{
    DWORD session = 0;
    // Session 0 holds services and has no user desktop, so a process there is never interactive.
    if (!::ProcessIdToSessionId(::GetCurrentProcessId(), &session) || session == 0)
        return false;
    USEROBJECTFLAGS flags{};
    const HWINSTA station = ::GetProcessWindowStation();
    // WSF_VISIBLE marks a window station with visible surfaces, as an interactive one has; a
    // service's station lacks it.
    return station != nullptr &&
           ::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
           (flags.dwFlags & WSF_VISIBLE) != 0;
}

bool OpenForDesktopUser(WindowHandle owner, const std::wstring& target)
{
    if (IsRunningAsAdministrator())
        return OpenThroughDesktopShell(target);
    const HINSTANCE result =
        ::ShellExecuteW(static_cast<HWND>(owner), L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW returns a value above 32 on success and an error code of 32 or less otherwise.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}
}
