/*
 * Parses the simulator's settings from a comma-separated key=value string, normally an environment
 * variable, into a Configuration. ParseConfiguration first fills in defaults: the language from
 * the locale, the default error text, and a step pause derived from the Install run script. It
 * then splits items on commas, splits each item at its first '=', trims blanks, and hands the pair
 * to Apply, which picks a small parser for each key. Parsers write their target only on success,
 * so a bad value keeps the earlier or default value. Unknown keys and bad values become log texts
 * in errors rather than failures.
 */
#include "simulator/kernel/Configuration.h"

#include "kernel_bridge/Kernel/Scenario.h"
#include "simulator/kernel/RunScript.h"

#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace KernelSimulator
{
namespace
{
// The intended length of a whole Install run. DefaultStepMs divides it among the script's pause
// units.
constexpr std::uint32_t kInstallRunMs = 10000;

// Drops spaces and tabs at both ends. Text made only of blanks gives an empty view.
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Parses the whole text as a decimal number. Empty text, a value the type cannot hold, a leading
// '+', or trailing characters all fail: "12ms" fails because ptr stops at 'm'. For unsigned types
// a '-' fails too. number is written only on success.
template <class Number>
bool ParseNumber(std::string_view text, Number& number)
{
    Number parsed{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return false;
    number = parsed;
    return true;
}

// Negative partners are refused. 0 is accepted and means no offer.
bool ParseOffer(std::string_view text, std::int32_t& offer)
{
    std::int32_t partner = 0;
    if (!ParseNumber(text, partner) || partner < 0)
        return false;
    offer = partner;
    return true;
}

// Only exactly "0" or "1" is accepted, so "true" or "yes" is a bad value.
bool ParseFlag(std::string_view text, bool& flag)
{
    if (text != "0" && text != "1")
        return false;
    flag = text == "1";
    return true;
}

// Folds ASCII case on both sides. The loop stops at whichever text ends first, and the final check
// requires both to end together, so a prefix of a name does not match it.
bool EqualsIgnoringCase(std::string_view ascii, const wchar_t* name)
{
    std::size_t i = 0;
    for (; i < ascii.size() && name[i] != L'\0'; ++i)
    {
        const auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (lower(static_cast<unsigned char>(ascii[i])) != lower(static_cast<unsigned>(name[i])))
            return false;
    }
    return i == ascii.size() && name[i] == L'\0';
}

// Each scenario number below kCount is tried by its name first. Only then is the text read as a
// plain number, which is not checked against that range.
bool ParseScenario(std::string_view text, std::int32_t& scenario)
{
    for (std::int32_t number = 0; number < KorvaneUpdaterKernel::Scenario::kCount; ++number)
    {
        if (EqualsIgnoringCase(text, KorvaneUpdaterKernel::Scenario::Name(number)))
        {
            scenario = number;
            return true;
        }
    }
    return ParseNumber(text, scenario);
}

// One of a few words, each standing for a value.
template <class Value>
bool ParseChoice(std::string_view text, std::initializer_list<std::pair<std::string_view, Value>> choices,
                 Value& value)
{
    // An exact, case-sensitive match against each word in turn. If nothing matches, value is left
    // unchanged.
    for (const auto& [word, meaning] : choices)
    {
        if (text == word)
        {
            value = meaning;
            return true;
        }
    }
    return false;
}

// End events joined by '+' ("Complete+Error").
bool ParseEndEvents(std::string_view text, std::vector<EndEvent>& events)
{
    // The list is built aside and assigned only when every part parses, so one bad name keeps the
    // earlier list. "Complete + Error" gives {Complete, Error}. A trailing '+' is tolerated
    // ("Complete+" gives {Complete}), but "+Error" and "Complete++Error" fail on their empty part.
    std::vector<EndEvent> parsed;
    while (!text.empty())
    {
        const auto plus = text.find('+');
        EndEvent event{};
        if (!ParseChoice(Trim(text.substr(0, plus)),
                         {{"Complete", EndEvent::Complete}, {"Interrupted", EndEvent::Interrupted}, {"Error", EndEvent::Error}},
                         event))
            return false;
        parsed.push_back(event);
        text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
    }
    // An empty value gives no events and counts as a bad value.
    if (parsed.empty())
        return false;
    events = std::move(parsed);
    return true;
}

bool ParseLanguage(std::string_view text, std::string& language)
{
    // Any text that is not empty is taken as it is, with no check against known languages.
    if (text.empty())
        return false;
    language = text;
    return true;
}

// Applies one pair; false for an unknown key, a bad value sets `bad`.
bool Apply(std::string_view key, std::string_view value, Configuration& configuration, bool& bad)
{
    // error_text and journal take any value, even an empty one, so they never count as bad. Every
    // other key goes through a parser that may refuse its value.
    bool ok = true;
    if (key == "scenario")
    {
        // "none" turns detection off but keeps the scenario number. Any other accepted value turns
        // detection back on, so a later scenario=5 undoes an earlier scenario=none.
        ok = value == "none" || ParseScenario(value, configuration.scenario);
        if (ok)
            configuration.detect = value != "none";
    }
    else if (key == "scenario_again")
    {
        // Parsed into a local so that the optional is set only on success. A bad value leaves it
        // as it was, possibly unset.
        std::int32_t scenario = 0;
        ok = ParseScenario(value, scenario);
        if (ok)
            configuration.scenarioAgain = scenario;
    }
    else if (key == "init_events")
        ok = ParseEndEvents(value, configuration.initEvents);
    else if (key == "hang")
        ok = ParseChoice(value, {{"Interrupt", Hang::Interrupt}, {"Unload", Hang::Unload}}, configuration.hang);
    else if (key == "null_options")
        ok = ParseFlag(value, configuration.nullOptions);
    else if (key == "throw")
        ok = ParseChoice(value, {{"Init", Throw::Init}, {"Start", Throw::Start}}, configuration.throwIn);
    else if (key == "offer")
        ok = ParseOffer(value, configuration.offer);
    else if (key == "incompatibles")
        ok = ParseFlag(value, configuration.incompatibles);
    else if (key == "reboot")
        ok = ParseFlag(value, configuration.reboot);
    else if (key == "language")
        ok = ParseLanguage(value, configuration.language);
    else if (key == "outcome")
        ok = ParseChoice(value, {{"complete", Outcome::Complete}, {"error", Outcome::Error}}, configuration.outcome);
    else if (key == "error_text")
        configuration.errorText = value;
    else if (key == "disk_full")
        ok = ParseNumber(value, configuration.diskFull);
    else if (key == "busy")
        ok = ParseNumber(value, configuration.busy);
    else if (key == "start_error")
        ok = ParseNumber(value, configuration.startError);
    else if (key == "step_ms")
        ok = ParseNumber(value, configuration.stepMs);
    else if (key == "run_step_ms")
    {
        std::uint32_t ms = 0;
        // Same as above: runStepMs stays unset, and Perform falls back to stepMs, unless this
        // parse succeeds.
        ok = ParseNumber(value, ms);
        if (ok)
            configuration.runStepMs = ms;
    }
    else if (key == "journal")
        configuration.journal = value;
    else if (key == "crash")
        ok = ParseNumber(value, configuration.crash);
    else if (key == "progress_events")
        ok = ParseNumber(value, configuration.progressEvents);
    else if (key == "progress_rate")
        ok = ParseNumber(value, configuration.progressRate);
    else if (key == "crash_kind")
        ok = ParseChoice(value, {{"null", CrashKind::NullWrite}, {"overflow", CrashKind::StackOverflow}},
                         configuration.crashKind);
    else if (key == "interrupt_ms")
        ok = ParseNumber(value, configuration.interruptMs);
    else if (key == "answer_ms")
        ok = ParseNumber(value, configuration.answerMs);
    else if (key == "null_export")
        ok = ParseChoice(value, {{"CreateParameters", std::string("CreateParameters")},
                                 {"CreateDirector", std::string("CreateDirector")}},
                         configuration.nullExport);
    else
        return false;
    // Only known keys reach this point. false above means an unknown key, and bad reports whether
    // its value was refused.
    bad = !ok;
    return true;
}
}

std::string LanguageOfLocale(const char* locale)
{
    // A null locale is treated as an empty name.
    std::string_view name = locale != nullptr ? locale : "";
    // Cuts at the first '_', '.' or '@', so "sr@latin" gives "sr" and "en" stays "en".
    name = name.substr(0, name.find_first_of("_.@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "en";
    return std::string(name);
}

std::uint32_t DefaultStepMs()
{
    // Computed once, on the first call. Integer division truncates: 40 pause units give 10000 / 40
    // = 250 ms, and 3 units give 3333 ms. A script with no pauses gets the whole 10000 ms.
    static const std::uint32_t stepMs = [] {
        const std::uint32_t units = PauseUnits(BuildRunScript(KorvaneUpdaterKernel::Scenario::Install));
        return units > 0 ? kInstallRunMs / units : kInstallRunMs;
    }();
    return stepMs;
}

Configuration ParseConfiguration(const char* text, const char* lang, std::vector<std::string>& errors)
{
    Configuration configuration;
    configuration.language = LanguageOfLocale(lang);
    configuration.errorText = kDefaultErrorText;
    configuration.stepMs = DefaultStepMs();

    // A null text counts as an empty list and leaves every default in place.
    std::string_view rest = text != nullptr ? text : "";
    while (!rest.empty())
    {
        // Items are split on every comma, so no value, not even error_text, can contain a comma.
        // Empty items such as those in "a=1,,b=2" are skipped.
        const auto comma = rest.find(',');
        const std::string_view item = Trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty())
            continue;

        // Only the first '=' splits, so a value may contain '='. An item without '=' gets an empty
        // value, which most parsers refuse: "reboot" alone is a bad value.
        const auto equals = item.find('=');
        const std::string_view key = Trim(item.substr(0, equals));
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : Trim(item.substr(equals + 1));
        bool bad = false;
        if (!Apply(key, value, configuration, bad))
            errors.push_back("unknown simulation key=" + std::string(key));
        else if (bad)
            errors.push_back("bad simulation value. key=" + std::string(key) + " value=" + std::string(value));
    }
    return configuration;
}

Configuration ReadConfiguration(std::vector<std::string>& errors)
{
    // Both getenv results are used at once, before anything else can change the environment.
    return ParseConfiguration(std::getenv(kConfigurationVariable), std::getenv("LANG"), errors);
}
}
