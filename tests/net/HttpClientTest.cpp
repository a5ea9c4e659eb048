#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "net/TestServer.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/net/HttpClient.h"

using namespace platform::net;
using platform::Lifetime;
using platform::Value;

namespace {

// What one transfer reported.
struct Outcome {
    int completions = 0;
    int failures = 0;
    bool outsidePoll = false;  // a callback arrived while no poll() was running
    Response response;
    TransferError error;
    int calls() const { return completions + failures; }
};

// Drives a client the way the main loop does, and records whether callbacks
// arrive from inside poll().
class Pump {
public:
    explicit Pump(HttpClient& client) : _client(client) {}

    Handle send(Request request, Outcome& out, const Lifetime& owner) {
        return _client.send(
            std::move(request), owner,
            [this, &out](const Response& r) {
                ++out.completions;
                out.outsidePoll |= !_inPoll;
                out.response = r;
            },
            [this, &out](const TransferError& e) {
                ++out.failures;
                out.outsidePoll |= !_inPoll;
                out.error = e;
            });
    }

    // Polls until `done` holds, waiting on the sockets between polls; gives
    // up after `rounds` waits of at most 20 ms.
    bool until(const std::function<bool()>& done, int rounds = 750) {
        for (int i = 0; i < rounds && !done(); ++i) {
            _client.waitForActivity(20);
            poll();
        }
        return done();
    }
    void poll() {
        _inPoll = true;
        _client.poll();
        _inPoll = false;
    }

private:
    HttpClient& _client;
    bool _inPoll = false;
};

std::string echoField(const Response& r, const char* key) {
    bool ok = false;
    Value v = Value::parse(r.body, &ok);
    return ok ? v.get(key).asString() : "<not json: " + r.body + ">";
}

// A test server and throw-away certificates shared by the tests of a suite:
// "good" has a certificate for 127.0.0.1 from its own CA, "misnamed" a
// certificate from another CA for a name that is not this host.
struct Servers {
    std::string skipReason;
    std::string dir;
    nettest::TestCertificates good, misnamed;
    nettest::HttpsServer goodServer, misnamedServer;
};
Servers* servers = nullptr;

class HttpsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loopback traffic never goes through a proxy of the environment.
        ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        servers = new Servers;
        std::string python = nettest::findProgram("python3"), openssl = nettest::findProgram("openssl");
        if (python.empty() || openssl.empty()) {
            servers->skipReason = "python3 and openssl are needed for the loopback HTTPS tests";
            return;
        }
        servers->dir = nettest::makeTempDir();
        std::string error;
        const std::string script = std::string(QD_SOURCE_DIR) + "/tests/net/loopback_server.py";
        auto startServer = [&](const char* prefix, const char* names, nettest::TestCertificates& certs,
                               nettest::HttpsServer& server) {
            return nettest::makeCertificates(openssl, servers->dir, prefix, names, certs, error) &&
                   server.start({python, script, "--cert", certs.certFile, "--key", certs.keyFile}, error);
        };
        if (!startServer("good", "IP:127.0.0.1,DNS:localhost", servers->good, servers->goodServer) ||
            !startServer("misnamed", "DNS:not-this-host.invalid", servers->misnamed, servers->misnamedServer))
            servers->skipReason = "the loopback HTTPS server could not be set up: " + error;
    }
    static void TearDownTestSuite() {
        nettest::removeTree(servers->dir);
        delete servers;
        servers = nullptr;
    }
    void SetUp() override {
        if (!servers->skipReason.empty()) GTEST_SKIP() << servers->skipReason;
        client.setCaFile(servers->good.caFile);
    }

    std::string url(const std::string& path) const { return servers->goodServer.url(path); }

    HttpClient client;
    Pump pump{client};
    Lifetime owner;
};

TEST_F(HttpsTest, FormPostReachesTheServerAndIsAnsweredOnlyFromPoll) {
    FormFields fields = {{"api_token", ""}, {"session_id", "s 1&2"}, {"stars[]", "1"}, {"mobile", "1"}};
    Outcome out;
    Handle h = pump.send(Request::formPost(url("/echo?Init&_c=1"), fields), out, owner);
    EXPECT_NE(h, 0u);
    EXPECT_TRUE(client.isActive(h));
    EXPECT_EQ(out.calls(), 0);

    ASSERT_TRUE(pump.until([&] { return out.calls() > 0; }));
    ASSERT_EQ(out.completions, 1) << out.error.message;
    EXPECT_FALSE(out.outsidePoll);
    EXPECT_FALSE(client.isActive(h));
    EXPECT_EQ(out.response.status, 200);
    EXPECT_EQ(echoField(out.response, "method"), "POST");
    EXPECT_EQ(echoField(out.response, "query"), "Init&_c=1");
    EXPECT_EQ(echoField(out.response, "body"), encodeForm(fields));
    EXPECT_EQ(echoField(out.response, "contentType"), "application/x-www-form-urlencoded");

    // Delivered once only.
    for (int i = 0; i < 5; ++i) pump.poll();
    EXPECT_EQ(out.calls(), 1);
}

TEST_F(HttpsTest, ResponsesCarryStatusHeadersAndBytes) {
    Outcome bytes, missing, redirected;
    pump.send(Request::get(url("/bytes")), bytes, owner);
    pump.send(Request::get(url("/status/404")), missing, owner);
    pump.send(Request::get(url("/redirect?to=" + url("/echo"))), redirected, owner);
    ASSERT_TRUE(pump.until([&] { return bytes.calls() && missing.calls() && redirected.calls(); }));

    ASSERT_EQ(bytes.completions, 1) << bytes.error.message;
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(bytes.response.body, all);
    EXPECT_EQ(bytes.response.header("CONTENT-type"), "image/png");
    EXPECT_EQ(bytes.response.header("X-Absent"), "");

    // An error status is an answer, not a transfer failure.
    ASSERT_EQ(missing.completions, 1);
    EXPECT_EQ(missing.response.status, 404);
    EXPECT_EQ(missing.response.body, "status 404");

    // Redirects within https are followed; the headers are the final response's.
    ASSERT_EQ(redirected.completions, 1) << redirected.error.message;
    EXPECT_EQ(redirected.response.status, 200);
    EXPECT_EQ(echoField(redirected.response, "path"), "/echo");
    EXPECT_EQ(redirected.response.header("Location"), "");
}

TEST_F(HttpsTest, CancelledOrOrphanedTransfersNeverCallBack) {
    Outcome cancelled, reset, destroyed;
    Lifetime resetOwner;
    auto destroyedOwner = std::make_unique<Lifetime>();

    Handle c = pump.send(Request::get(url("/echo")), cancelled, owner);
    pump.send(Request::get(url("/echo")), reset, resetOwner);
    pump.send(Request::get(url("/echo")), destroyed, *destroyedOwner);
    // Two transfers whose callbacks cancel each other: whichever ends first
    // cancels the other, in flight or already ended in the same poll.
    int pairCalls = 0;
    Handle first = 0, second = 0;
    first = client.send(Request::get(url("/echo")), owner, [&](const Response&) {
        ++pairCalls;
        client.cancel(second);
    });
    second = client.send(Request::get(url("/echo")), owner, [&](const Response&) {
        ++pairCalls;
        client.cancel(first);
    });
    client.cancel(c);
    client.cancel(c);       // twice: ignored
    client.cancel(123456);  // unknown: ignored
    resetOwner.reset();
    destroyedOwner.reset();
    EXPECT_FALSE(client.isActive(c));

    ASSERT_TRUE(pump.until([&] { return client.activeCount() == 0; }));
    for (int i = 0; i < 5; ++i) pump.poll();
    EXPECT_EQ(pairCalls, 1);
    EXPECT_EQ(cancelled.calls(), 0);
    EXPECT_EQ(reset.calls(), 0);
    EXPECT_EQ(destroyed.calls(), 0);
}

TEST_F(HttpsTest, TransferFailuresAreReportedOnceByKind) {
    struct Case {
        const char* name;
        std::string url;
        double timeout;
        FailureKind kind;
    };
    const Case cases[] = {
        {"dropped connection", url("/drop"), 0, FailureKind::Dropped},
        {"no answer in time", url("/hang"), 0.3, FailureKind::Timeout},
        {"redirect out of https", url("/redirect?to=http://127.0.0.1:1/echo"), 0, FailureKind::Refused},
    };
    for (const auto& c : cases) {
        Outcome out;
        Request r = Request::get(c.url);
        r.timeoutSeconds = c.timeout;
        pump.send(r, out, owner);
        ASSERT_TRUE(pump.until([&] { return client.activeCount() == 0; })) << c.name;
        EXPECT_EQ(out.completions, 0) << c.name;
        ASSERT_EQ(out.failures, 1) << c.name;
        EXPECT_EQ(out.error.kind, c.kind) << c.name << ": " << out.error.message;
        EXPECT_FALSE(out.error.message.empty()) << c.name;
        EXPECT_FALSE(out.outsidePoll) << c.name;
    }
}

TEST_F(HttpsTest, DefaultTimeoutAppliesToRequestsWithoutTheirOwn) {
    EXPECT_EQ(client.defaultTimeout(), HttpClient::DEFAULT_TIMEOUT_SECONDS);
    client.setDefaultTimeout(0.3);
    client.setDefaultTimeout(-1);  // ignored
    EXPECT_EQ(client.defaultTimeout(), 0.3);
    Outcome out;
    pump.send(Request::formPost(url("/hang"), {{"a", "b"}}), out, owner);
    ASSERT_TRUE(pump.until([&] { return out.calls() > 0; }));
    ASSERT_EQ(out.failures, 1);
    EXPECT_EQ(out.error.kind, FailureKind::Timeout);
}

TEST_F(HttpsTest, CertificatesAreVerifiedAgainstTheTrustedRootsAndTheHostName) {
    struct Case {
        const char* name;
        std::function<void(HttpClient&)> trust;
        bool misnamedServer;
        bool succeeds;
    };
    const std::string caDir = servers->dir + "/trusted";
    std::filesystem::create_directories(caDir);
    std::filesystem::copy_file(servers->good.caFile, caDir + "/ca.pem",
                               std::filesystem::copy_options::overwrite_existing);
    const bool rehashed = nettest::runQuietly({nettest::findProgram("openssl"), "rehash", caDir});

    const Case cases[] = {
        {"system roots only", [](HttpClient&) {}, false, false},
        {"another CA", [](HttpClient& c) { c.setCaFile(servers->misnamed.caFile); }, false, false},
        {"its CA, but a certificate for another name", [](HttpClient& c) { c.setCaFile(servers->misnamed.caFile); },
         true, false},
        {"its CA file", [](HttpClient& c) { c.setCaFile(servers->good.caFile); }, false, true},
        {"its CA in a directory", [&](HttpClient& c) { c.setCaDirectory(caDir); }, false, rehashed},
    };
    for (const auto& c : cases) {
        HttpClient fresh;
        Pump p(fresh);
        c.trust(fresh);
        Outcome out;
        const auto& server = c.misnamedServer ? servers->misnamedServer : servers->goodServer;
        p.send(Request::get(server.url("/echo")), out, owner);
        ASSERT_TRUE(p.until([&] { return out.calls() > 0; })) << c.name;
        if (c.succeeds) {
            EXPECT_EQ(out.completions, 1) << c.name << ": " << out.error.message;
        } else {
            ASSERT_EQ(out.failures, 1) << c.name;
            EXPECT_EQ(out.error.kind, FailureKind::Tls) << c.name << ": " << out.error.message;
        }
    }
}

TEST_F(HttpsTest, LogLinesNameRequestAndHostButNeverQueryOrBody) {
    platform::LogCapture log;
    Outcome ok, failed;
    Request post = Request::formPost(url("/echo?token=QUERYSECRET"), {{"api_token", "BODYSECRET"}});
    post.name = "Init";
    pump.send(post, ok, owner);
    Request bad = Request::get(url("/redirect?to=http://127.0.0.1:1/x?token=REDIRECTSECRET"));
    bad.name = "picture";
    pump.send(bad, failed, owner);
    ASSERT_TRUE(pump.until([&] { return ok.calls() && failed.calls(); }));
    ASSERT_EQ(ok.completions, 1);
    ASSERT_EQ(failed.failures, 1);

    const std::string text = log.joined();
    EXPECT_NE(text.find("Init"), std::string::npos) << text;
    EXPECT_NE(text.find("picture"), std::string::npos) << text;
    EXPECT_NE(text.find("127.0.0.1"), std::string::npos) << text;
    for (const char* secret : {"QUERYSECRET", "BODYSECRET", "REDIRECTSECRET", "/echo", "/redirect"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in:\n" << text;
}

// Addresses refused before any connection is made still fail from poll().
TEST(HttpClient, UnfetchableAddressesFailFromPoll) {
    const std::pair<const char*, FailureKind> cases[] = {
        {"file:///etc/passwd", FailureKind::Refused},
        {"ftp://127.0.0.1/x", FailureKind::Refused},
        {"not an address", FailureKind::Refused},
        {"https://127.0.0.1:1/closed-port", FailureKind::Connect},
    };
    HttpClient client;
    Pump pump(client);
    Lifetime owner;
    for (const auto& [address, kind] : cases) {
        Outcome out;
        pump.send(Request::get(address), out, owner);
        EXPECT_EQ(out.calls(), 0) << address;
        ASSERT_TRUE(pump.until([&] { return out.calls() > 0; })) << address;
        ASSERT_EQ(out.failures, 1) << address;
        EXPECT_EQ(out.error.kind, kind) << address << ": " << out.error.message;
        EXPECT_FALSE(out.outsidePoll) << address;
    }
}

TEST(HttpClient, ResetForTestsDropsTransfersAndSettingsOfTheProgramsClient) {
    auto& client = HttpClient::instance();
    client.setCaFile("some.pem");
    client.setCaDirectory("certs");
    client.setDefaultTimeout(1);
    Lifetime owner;
    int calls = 0;
    client.send(Request::get("https://127.0.0.1:1/"), owner, [&](const Response&) { ++calls; },
                [&](const TransferError&) { ++calls; });
    HttpClient::resetForTests();
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_EQ(client.caFile(), "");
    EXPECT_EQ(client.caDirectory(), "");
    EXPECT_EQ(client.defaultTimeout(), HttpClient::DEFAULT_TIMEOUT_SECONDS);
    HttpClient::frameHook()(1.0 / 60);
    EXPECT_EQ(calls, 0);
}

}  // namespace
