/*
 * Picks Qt's OpenGL backend from the KORVANE_ANTIVIRUS_RENDER_MODE environment variable. When it
 * is unset or 0, OpenGL ES is used; 1 selects software OpenGL, and any other number only logs an
 * error.
 */
#include "app/QtRenderMode.h"

#include "common/Log.h"
#include "common/NumberParsing.h"
#include "platform/Environment.h"

#include <QCoreApplication>

#include <exception>

namespace KorvaneCommon
{
namespace QtRenderMode
{
void Configure()
{
    LOG_DEBUG(L"configure");
    try
    {
        std::wstring value;
        Platform::ReadEnvironmentVariable(L"KORVANE_ANTIVIRUS_RENDER_MODE", value);
        LOG_DEBUG(L"render mode=" << value);
        // If StringToInt throws on a text it cannot read, the catch below logs it and no attribute
        // is set.
        const int mode = value.empty() ? 0 : StringToInt(value);
        switch (mode)
        {
        case 0:
            // Qt applies these attributes only when they are set before the application object is
            // created.
            QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);
            break;
        case 1:
            QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, true);
            break;
        default:
            LOG_ERROR(L"unknown qt render mode=" << mode);
            break;
        }
    }
    catch (const std::exception& e)
    {
        LOG_ERROR(L"" << e.what());
    }
}
}
}
