// The kernel's numbers of scenarios and components are written once for the program
// (kernel_bridge/Kernel/Scenario.h, ComponentId.h) and once for the page
// (script/kernel_types/updater_kernel_types.js), where they cross the channel unchanged.
// Every row of the page's tables must be the program's row of the same number, and each
// side must have them all, or the page shows one scenario while the kernel runs another.

#include "kernel_bridge/Kernel/ComponentId.h"
#include "kernel_bridge/Kernel/Scenario.h"
#include "platform/TextConversion.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <string>

using namespace KorvaneUpdaterKernel;

namespace
{
// The rows `Name: number` of the page's table `var <table> = Object.freeze({ ... });`.
std::map<std::string, std::int32_t> PageTable(const std::string& table)
{
    const std::string script = Testing::ReadFile(KORVANE_PAGE_DIR "/script/kernel_types/updater_kernel_types.js");
    std::smatch found;
    if (!std::regex_search(script, found, std::regex("var " + table + R"( = Object\.freeze\(\{([^}]*)\}\);)")))
    {
        ADD_FAILURE() << "the page has no table " << table;
        return {};
    }
    std::map<std::string, std::int32_t> rows;
    std::set<std::int32_t> numbers;
    const std::string body = found[1].str();
    const std::regex row(R"((\w+)\s*:\s*(-?\d+))");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), row); it != std::sregex_iterator(); ++it)
    {
        const std::string name = (*it)[1].str();
        const std::int32_t number = std::stoi((*it)[2].str());
        EXPECT_TRUE(rows.emplace(name, number).second) << table << ": " << name << " twice";
        EXPECT_TRUE(numbers.insert(number).second) << table << ": " << number << " twice";
    }
    return rows;
}
}

TEST(PageNumbers, EveryScenarioOfThePageIsTheKernelsOfTheSameNumber)
{
    const auto page = PageTable("ScenarioEnum");
    for (const auto& [name, number] : page)
    {
        SCOPED_TRACE("page row " + name);
        const wchar_t* kernelName = Scenario::Name(number);
        ASSERT_NE(kernelName, nullptr) << "the kernel has no scenario " << number;
        EXPECT_EQ(Platform::Utf8ToWide(name), kernelName);
    }
    EXPECT_EQ(page.size(), static_cast<std::size_t>(Scenario::kCount)) << "scenarios of the kernel the page lacks";
}

TEST(PageNumbers, EveryComponentOfThePageIsTheKernelsOfTheSameNumber)
{
    // The page's own names where they are not the kernel's log names.
    const std::map<std::string, std::wstring> pageNames = {
        {"Korvane9", L"Korvane"},
        {"Korvane10", L"Korvane Antivirus"},
        {"Application", L"KorvaneInstaller"},
        {"Updater", L"KorvaneUpdater"},
        {"WebInstaller", L"KorvaneWebInstaller"},
        {"CommandLineScanner", L"KorvaneCommandLineScanner"}};
    const auto page = PageTable("ComponentIdEnum");
    for (const auto& [name, number] : page)
    {
        SCOPED_TRACE("page row " + name);
        const auto renamed = pageNames.find(name);
        const std::wstring kernelName = renamed != pageNames.end() ? renamed->second : Platform::Utf8ToWide(name);
        EXPECT_EQ(ComponentToString(static_cast<ComponentId>(number)), kernelName);
    }
    EXPECT_EQ(page.size(), static_cast<std::size_t>(kComponentCount)) << "components of the kernel the page lacks";
}
