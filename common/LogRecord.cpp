/*
 * Turns a compiler's function-signature text into a short qualified name for log records, and
 * writes each record's bracketed prefix. Parse drops a trailing " [with ...]" clause, finds the
 * first parameter list outside angle brackets, and takes the blank-separated word that holds it.
 * It copies that word without its parameter groups and with each lambda marker shortened.
 * SkipGroup and IsCallOperator let it step over nested brackets and the call operator's own
 * parentheses. FunctionName runs Parse once when it is built and keeps the wide result, which
 * WritePrefix writes after imbuing the UTF-8 locale.
 */
#include "common/LogRecord.h"

#include "platform/TextConversion.h"

#include <string_view>

namespace Log
{
namespace Detail
{
namespace
{
constexpr std::string_view kLambda = "<lambda";

// Index just past the bracket group that opens at `open` ('(' or '<').
std::size_t SkipGroup(std::string_view text, std::size_t open)
{
    // Round and angle brackets share one depth count. For "f(vector<int>) const" with open at 1,
    // depth goes 1, 2, 1, 0 and the index just past ')' comes back. A group that never closes runs
    // to the end of the text.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '(' || c == '<')
            ++depth;
        else if ((c == ')' || c == '>') && --depth == 0)
            return i + 1;
    }
    return text.size();
}

// Whether the '(' at `open` is the call operator's own name, "operator()" (GCC) or
// "operator ()" (MSVC).
bool IsCallOperator(std::string_view text, std::size_t open)
{
    if (text.substr(open, 2) != "()")
        return false;
    // "operator" has 8 characters, and the 9-character form includes MSVC's blank. Each length
    // test keeps the subtraction from going below zero.
    return (open >= 8 && text.substr(open - 8, 8) == "operator") ||
           (open >= 9 && text.substr(open - 9, 9) == "operator ");
}

bool IsSpacedCallOperator(std::string_view text, std::size_t blank)
{
    // The blank belongs to "operator ()", so the name is not split at it.
    return IsCallOperator(text, blank + 1) && text[blank] == ' ';
}

std::string Parse(std::string_view text)
{
    // The GCC form of template arguments after the name plays no part in the name.
    const std::size_t with = text.find(" [with ");
    if (with != std::string_view::npos)
        text = text.substr(0, with);

    // The name is the blank-separated word that holds the first parameter list.
    std::size_t start = 0;
    std::size_t open = std::string_view::npos;
    int angle = 0;
    // Blanks outside angle brackets move the word start, so "void __cdecl Ns::C::M(int)" starts at
    // "Ns". Blanks inside template arguments are ignored.
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (angle == 0 && c == ' ' && !IsSpacedCallOperator(text, i))
            start = i + 1;
        else if (angle == 0 && c == '(')
        {
            if (IsCallOperator(text, i))
            {
                // This and the loop's own step pass both characters of "()", so the real parameter
                // list that follows is the one found.
                ++i;
                continue;
            }
            open = i;
            break;
        }
    }
    // A text without a parameter list is kept whole.
    if (open == std::string_view::npos)
        return std::string(text);

    std::string name;
    bool endsInLambda = false;
    std::size_t i = start;
    // For "Ns::f()::<lambda(int)>": "Ns::f" is copied, "()" is skipped and "::" is kept. The
    // lambda group becomes "<lambda>", and the text ends with the flag set, giving
    // "Ns::f::<lambda>::operator ()".
    while (i < text.size())
    {
        const char c = text[i];
        if (c == ' ' && IsSpacedCallOperator(text, i))
        {
            // i += 3 steps over the blank and "()".
            name += " ()";
            i += 3;
            continue;
        }
        if (c == ' ')
            break; // " const" and the like follow the parameter list
        if (c == '(')
        {
            if (IsCallOperator(text, i))
            {
                name += "()";
                i += 2;
                continue;
            }
            // Parameter groups, and anything in them, are left out of the name.
            i = SkipGroup(text, i);
            continue;
        }
        if (text.substr(i, kLambda.size()) == kLambda)
        {
            name += "<lambda>";
            endsInLambda = true;
            i = SkipGroup(text, i);
            continue;
        }
        if (c == '<')
        {
            // Template arguments are copied whole, blanks included, because the copy jumps past
            // them before any blank can end the word.
            const std::size_t end = SkipGroup(text, i);
            name.append(text.substr(i, end - i));
            endsInLambda = false;
            i = end;
            continue;
        }
        // ':' keeps the flag, so the "::" after a lambda marker does not count as more name. Any
        // other character means the lambda was not last.
        if (c != ':')
            endsInLambda = false;
        name += c;
        ++i;
    }
    // A name that ends at a lambda marker gets the call operator, which is the lambda's body.
    if (endsInLambda)
        name += "::operator ()";
    return name;
}
}

FunctionName::FunctionName(const char* signature)
{
    // A null signature gives an empty name.
    const std::string name = Parse(signature != nullptr ? signature : "");
    // Each byte becomes one wide character, with no decoding.
    text_.assign(name.begin(), name.end());
}

const std::locale& MessageLocale()
{
    return Platform::Utf8Locale();
}

void WritePrefix(boost::log::wrecord_ostream& stream, const wchar_t* module, const FunctionName& function, int line)
{
    // The stream must carry the UTF-8 locale before the message is streamed, so that narrow texts
    // in it are read as UTF-8.
    stream.imbue(MessageLocale());
    // Truth values are written as 1 and 0.
    stream.stream().unsetf(std::ios_base::boolalpha);
    stream << L'[' << module << L"][" << function.Text() << L"][" << line << L"]: ";
}
}
}
