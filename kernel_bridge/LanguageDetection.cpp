#include "kernel_bridge/LanguageDetection.h"

#include "common/ExceptionHelper.h"
#include "common/LocalizationOptions.h"
#include "common/Log.h"
#include "common/SuiteFolders.h"
#include "kernel_bridge/KernelHost.h"
#include "platform/HeldFolder.h"

#include <memory>

#include <string>

namespace KorvaneCommon
{
void UpdateLanguage()
{
    LOG_DEBUG(L"update language");
    try
    {
        // Whatever stands at the saved language's name is the person's choice, left as it
        // is; but not a link there, nor anything reached through Options that is a link
        // (or a link on the way to it): the file is never read that way either.
        const boost::filesystem::path path = LocalizationOptions::LocaleFilePath();
        const std::shared_ptr<Platform::HeldFolder> folder = SuiteFolders::OpenToRead(path.parent_path());
        if (folder && folder->HasEntry(path.filename().wstring()))
        {
            LOG_DEBUG(L"language changed by user. skip language detection");
            return;
        }
        const std::string language = KernelHost::Instance().GetDirector()->GetLanguage();
        LOG_DEBUG(L"language=" << language);
        for (const LanguageInfo& row : GetLanguages())
        {
            if (row.code == language)
            {
                LocalizationOptions::SaveLocale(static_cast<std::size_t>(row.id));
                return;
            }
        }
    }
    catch (const boost::exception&)
    {
        LOG_ERROR(L"" << ExceptionHelper::CurrentDiagnosticText());
    }
}
}
