// Loading the page with the real web engine, against a scheme whose answers the tests hold
// back: a load that stalls is started again, and the load's end is told once.

#include "support/EventWait.h"
#include "support/WebEngineTestMain.h"
#include "ui/PageLoadWatch.h"

#include <QBuffer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
// Answers the requests after the first `held` with a small page, or fails them all; the
// held ones are never answered.
class Server : public QWebEngineUrlSchemeHandler
{
public:
    enum class Answer { Page, Failure };

    Server(int held, Answer answer) : held(held), answer(answer)
    {
        QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(Testing::kTestScheme, this);
    }
    ~Server() override { QWebEngineProfile::defaultProfile()->removeUrlSchemeHandler(this); }

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        if (++requests <= held)
            return;
        if (answer == Answer::Failure)
        {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* body = new QBuffer(job);
        body->setData("<!doctype html><title>page</title><p>page</p>");
        body->open(QIODevice::ReadOnly);
        job->reply("text/html", body);
    }

    int requests = 0;

private:
    const int held;
    const Answer answer;
};

struct Case
{
    const char* name;
    int held;
    Server::Answer answer;
    int tries;
    bool ok;
    int minRequests;
    int maxRequests;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class PageLoadWatchCases : public testing::TestWithParam<Case>
{
};

TEST_P(PageLoadWatchCases, EndsOnceAsTheLastTryEnds)
{
    const Case& c = GetParam();
    Server server(c.held, c.answer);
    QWebEnginePage page;
    KorvaneUpdater::PageLoadWatch watch(page, QUrl(QStringLiteral("korvane-test:/page.html")), 1000, c.tries);
    std::vector<bool> ends;
    QObject::connect(&watch, &KorvaneUpdater::PageLoadWatch::LoadEnded, [&](bool ok) { ends.push_back(ok); });
    watch.Start();
    ASSERT_TRUE(Testing::WaitUntil([&] { return !ends.empty(); }, 60000));
    EXPECT_EQ(ends, std::vector<bool>{c.ok});
    // A stalled try is only left once the next has started, and a failed load is no stall.
    EXPECT_GE(server.requests, c.minRequests);
    EXPECT_LE(server.requests, c.maxRequests);
    if (c.ok)
    {
        EXPECT_EQ(page.url(), QUrl(QStringLiteral("korvane-test:/page.html")));
    }
}

// A page that loads at once is asked for once; under load a slow answer may be asked for
// again, which the upper bounds allow.
INSTANTIATE_TEST_SUITE_P(Loads, PageLoadWatchCases,
    testing::Values(Case{"Answered", 0, Server::Answer::Page, 3, true, 1, 3},
                    Case{"FirstTryStalls", 1, Server::Answer::Page, 3, true, 2, 3},
                    Case{"EveryTryStalls", 2, Server::Answer::Page, 2, false, 2, 2},
                    Case{"Fails", 0, Server::Answer::Failure, 3, false, 1, 3}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });
}
