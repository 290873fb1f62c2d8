/*
 * Checks the LOG_ macros. Log::Detail::FunctionName reduces GCC and MSVC function signatures to a
 * qualified name, and each record carries [module][function][line]: message. The other tests show
 * that a statement that is filtered out, or has no logger, never formats its arguments. They also
 * show that exceptions thrown while formatting stay inside the statement, and that wide and narrow
 * text is written as UTF-8, with invalid sequences replaced by U+FFFD. Testing::LogCapture
 * supplies the logger and its text for each check.
 */
#include "common/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// Counts every formatting of a Counted, showing whether a statement evaluated its arguments.
int evaluations = 0;

struct Counted
{
};

std::wostream& operator<<(std::wostream& stream, Counted)
{
    ++evaluations;
    return stream << L"counted";
}

struct Throwing
{
};

std::wostream& operator<<(std::wostream&, Throwing)
{
    // A throw derived from std::exception, raised from inside formatting; ThrowingAnything below
    // throws an int, which is not a std::exception.
    throw std::runtime_error("formatting failed");
}

struct ThrowingAnything
{
};

std::wostream& operator<<(std::wostream&, ThrowingAnything)
{
    throw 7;
}

namespace Outer
{
// Declared inside the anonymous namespace, so the names logged from here start with
// {anonymous}::Outer::Widget.
struct Widget
{
    void Method() { LOG_INFO(L"from method"); }
    void WithLambda()
    {
        auto lambda = [](int) { LOG_INFO(L"from lambda"); };
        lambda(1);
    }
};
}
}

TEST(FunctionName, QualifiedNameFromTheCompilersSignature)
{
    struct Case
    {
        const char* signature;
        const wchar_t* name;
    } cases[] = {
        {"void KorvaneCommon::LocalizationOptions::SaveLocale(std::size_t)",
         L"KorvaneCommon::LocalizationOptions::SaveLocale"},
        {"int main(int, char**)", L"main"},
        {"KorvaneUpdater::QtKernelWrapper::QtKernelWrapper()", L"KorvaneUpdater::QtKernelWrapper::QtKernelWrapper"},
        {"virtual KorvaneUpdater::QtKernelWrapper::~QtKernelWrapper()",
         L"KorvaneUpdater::QtKernelWrapper::~QtKernelWrapper"},
        {"static std::size_t A::B::Load() const", L"A::B::Load"},
        {"std::vector<std::pair<int, int> > A::Pairs(const std::map<int, int>&)", L"A::Pairs"},
        {"KorvaneUpdater::RunSilentMode()::<lambda(int32_t)>", L"KorvaneUpdater::RunSilentMode::<lambda>::operator ()"},
        {"void A::F()::<lambda()>::operator()() const", L"A::F::<lambda>::operator()"},
        {"DllHelper::Detail::Dll<Tag>::~Dll() [with Tag = DllHelper::DllTag]", L"DllHelper::Detail::Dll<Tag>::~Dll"},
        {"void {anonymous}::Helper(int)", L"{anonymous}::Helper"},
        {"void A::Callable::operator()(int)", L"A::Callable::operator()"},
        // MSVC's forms (__FUNCSIG__)
        {"void __cdecl KorvaneCommon::LocalizationOptions::SaveLocale(unsigned __int64)",
         L"KorvaneCommon::LocalizationOptions::SaveLocale"},
        {"class std::vector<struct std::pair<int,int>,class std::allocator<struct std::pair<int,int> > > __cdecl "
         "A::Pairs(const class std::map<int,int> &)",
         L"A::Pairs"},
        {"auto __cdecl KorvaneUpdater::`anonymous-namespace'::ConnectHandlers::<lambda_3>::operator ()(int) const",
         L"KorvaneUpdater::`anonymous-namespace'::ConnectHandlers::<lambda>::operator ()"},
        {"", L""},
    };
    // The cases show the rules. Return type, static, virtual, const, parameters and a [with ...]
    // suffix are dropped. A numbered or typed lambda becomes <lambda>, and a GCC lambda with no
    // operator part gains "::operator ()" with a space, while a spelled-out operator()() keeps its
    // own form.
    for (const Case& c : cases)
        EXPECT_EQ(Log::Detail::FunctionName(c.signature).Text(), c.name) << c.signature;
}

TEST(LogStatement, WritesModuleFunctionLineAndMessage)
{
    Testing::LogCapture log;
    // The statement sits on the next line, so its recorded line is one past this one.
    const int line = __LINE__ + 1;
    // Narrow std::string parts are accepted into the wide message too.
    LOG_INFO(L"answer=" << 42 << L" text=" << std::string("narrow"));
    Outer::Widget widget;
    widget.Method();
    widget.WithLambda();

    const std::string text = log.Text();
    // The test's own function appears under the class name that gtest's TEST macro generates.
    EXPECT_NE(text.find("[KorvaneUpdater][LogStatement_WritesModuleFunctionLineAndMessage_Test::TestBody][" +
                        std::to_string(line) + "]: answer=42 text=narrow\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[KorvaneUpdater][{anonymous}::Outer::Widget::Method]["), std::string::npos) << text;
    EXPECT_NE(text.find("[KorvaneUpdater][{anonymous}::Outer::Widget::WithLambda::<lambda>::operator ()]["),
              std::string::npos)
        << text;
}

TEST(LogStatement, FilteredOutMessagesAreNeverFormatted)
{
    evaluations = 0;
    // With no logger attached, the argument must not be evaluated.
    LOG_ERROR(Counted{}); // no logger at all
    {
        // A capture at Error level filters out debug and info, whose arguments must stay
        // unevaluated.
        Testing::LogCapture log(Log::Level::Error);
        LOG_DEBUG(Counted{});
        LOG_INFO(Counted{});
        EXPECT_EQ(evaluations, 0);
        LOG_ERROR(Counted{});
        EXPECT_EQ(evaluations, 1);
        EXPECT_EQ(log.Text().find("[debug]"), std::string::npos);
    }
    // Once the capture is destroyed, statements again evaluate nothing.
    LOG_ERROR(Counted{}); // after the logger has gone
    EXPECT_EQ(evaluations, 1);
}

TEST(LogStatement, NeverThrowsAndLaterStatementsStillWrite)
{
    Testing::LogCapture log;
    // Both a std::exception and a non-standard throw are caught inside the statement.
    EXPECT_NO_THROW(LOG_ERROR(L"before " << Throwing{}));
    EXPECT_NO_THROW(LOG_ERROR(L"before " << ThrowingAnything{}));
    // A failed statement must leave the logger usable for the next one.
    LOG_ERROR(L"still writing");
    EXPECT_NE(log.Text().find("still writing"), std::string::npos);
}

TEST(LogStatement, NonAsciiTextIsWrittenAsUtf8)
{
    Testing::LogCapture log;
    // Wide text is encoded to UTF-8; the narrow part is already UTF-8 and passes through
    // unchanged.
    LOG_INFO(L"wide=\u65e5\u672c\u8a9e narrow=" << std::string("\xd0\xa0\xd1\x83\xd1\x81"));
    EXPECT_NE(log.Text().find("wide=\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e narrow=\xd0\xa0\xd1\x83\xd1\x81"),
              std::string::npos);
}

// A text with a byte that is not UTF-8 (a path or argument in another encoding), or a
// wide one with a lone surrogate (a Windows file name may hold one), still makes its
// record: the character shows as U+FFFD and the rest stays.
TEST(LogStatement, TextThatIsNotUtf8LosesNoRecord)
{
    Testing::LogCapture log;
    LOG_INFO(L"narrow=" << std::string("J\xfcrgen \xe6\x97") << L" end");
    std::wstring wide = L"wide=a";
    wide += static_cast<wchar_t>(0xD800);
    wide += L"b";
    LOG_INFO(wide << L" end");
    const std::string text = log.Text();
    // The lone 0xFC and the incomplete \xe6\x97 sequence each become one U+FFFD (EF BF BD), and
    // the rest of the text stays.
    EXPECT_NE(text.find("]: narrow=J\xef\xbf\xbdrgen \xef\xbf\xbd end\n"), std::string::npos) << text;
    // The literal is split after \xbd so that the 'b' is not read as a further hex digit of that
    // escape.
    EXPECT_NE(text.find("]: wide=a\xef\xbf\xbd" "b end\n"), std::string::npos) << text;
}
