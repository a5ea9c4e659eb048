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

Value jsonOf(const Response& r) {
    bool ok = false;
    Value v = Value::parse(r.body, &ok);
    return ok ? v : Value("<not json: " + r.body + ">");
}

std::string echoField(const Response& r, const char* key) { return jsonOf(r).get(key).asString(); }

// Sends one request on `client` and polls it to its end.
Outcome runToEnd(HttpClient& client, Request request, const Lifetime& owner) {
    Pump pump(client);
    Outcome out;
    pump.send(std::move(request), out, owner);
    pump.until([&] { return out.calls() > 0; });
    return out;
}

// A transfer that the peer's certificate either lets through or stops in TLS.
void expectTlsVerdict(const Outcome& out, bool succeeds, const char* name) {
    if (succeeds) {
        EXPECT_EQ(out.completions, 1) << name << ": " << out.error.message;
    } else {
        ASSERT_EQ(out.failures, 1) << name;
        EXPECT_EQ(out.error.kind, FailureKind::Tls) << name << ": " << out.error.message;
    }
}

void keepLoopbackOffProxies() {
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
}

// What the servers of a suite share: the folder of their certificates
// (removed after them) and the reason to skip the suite's tests.
struct SuiteServers {
    std::string skipReason;
    std::string dir;
    std::string python, openssl;

    SuiteServers() {
        keepLoopbackOffProxies();
        python = nettest::findProgram("python3");
        openssl = nettest::findProgram("openssl");
        if (python.empty() || openssl.empty())
            skipReason = "python3 and openssl are needed for the loopback HTTPS tests";
        else if ((dir = nettest::makeTempDir()).empty())
            skipReason = "no temporary folder for the test certificates";
    }
    ~SuiteServers() { nettest::removeTree(dir); }
    bool usable() const { return skipReason.empty(); }
};

// Servers started once for a suite; each test has a client that trusts
// their CA, and an owner for its transfers. `Servers` is a SuiteServers with
// start(), which sets skipReason when it fails, and trustedCa().
template <class Servers>
class ServerSuiteTest : public ::testing::Test {
protected:
    static inline std::unique_ptr<Servers> servers;

    static void SetUpTestSuite() {
        servers = std::make_unique<Servers>();
        if (servers->usable()) servers->start();
    }
    static void TearDownTestSuite() { servers.reset(); }
    void SetUp() override {
        if (!servers->usable()) GTEST_SKIP() << servers->skipReason;
        client.setCaFile(servers->trustedCa());
    }

    HttpClient client;
    Pump pump{client};
    Lifetime owner;
};

// ---------------------------------------------------------------------------
// Against the team's test server of the request API. It makes its own
// throw-away CA and certificates in a fresh folder at start; a second
// instance serves a certificate from a CA that nobody trusts.

struct ApiServers : SuiteServers {
    nettest::HttpsServer trusted, untrusted;

    void start() {
        const std::string script = std::string(QD_SOURCE_DIR) + "/tests/server/qd_test_server.py";
        std::string error;
        if (!std::filesystem::exists(script))
            skipReason = "the test server " + script + " is missing";
        else if (!trusted.start({python, script, "--certs", dir}, error) ||
                 !untrusted.start({python, script, "--certs", dir, "--untrusted"}, error))
            skipReason = "the test server could not be started: " + error;
    }
    std::string trustedCa() const { return dir + "/ca.pem"; }
};

class ApiServerTest : public ServerSuiteTest<ApiServers> {
protected:
    void SetUp() override {
        ServerSuiteTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(control(R"({"cmd":"reset"})"));
    }

    static std::string caFile() { return servers->trustedCa(); }
    // The API address, ending in "?", followed by the query.
    static std::string apiUrl(const std::string& query) { return servers->trusted.baseUrl() + query; }
    static std::string serverUrl(const std::string& path) {
        const std::string& base = servers->trusted.baseUrl();
        return base.substr(0, base.find('/', std::string("https://").size())) + path;
    }

    // Runs one transfer to its end and returns what it reported.
    Outcome exchange(Request request) { return runToEnd(client, std::move(request), owner); }
    bool control(const std::string& command) {
        Outcome out = exchange(Request::post(serverUrl("/_control"), command, "application/json"));
        return out.completions == 1 && out.response.status == 200;
    }
    // The requests the server received, oldest first.
    Value requestLog() { return jsonOf(exchange(Request::get(serverUrl("/_log"))).response); }
};

TEST_F(ApiServerTest, FormPostReachesTheServerAndIsAnsweredOnlyFromPoll) {
    Value params = Value::object({
        {"api_token", ""},
        {"session_id", "s 1&2=3"},
        {"name", "Gr\xc3\xbc\xc3\x9f" "e + 100%"},
        {"stars", Value::array({1, 0, 1})},
        {"points", 1200.0},
        {"mobile", true},
    });
    FormFields fields = formFieldsFromValue(params);
    Outcome out;
    Handle h = pump.send(Request::formPost(apiUrl("Init&_c=1"), fields), out, owner);
    EXPECT_NE(h, 0u);
    EXPECT_TRUE(client.isActive(h));
    EXPECT_EQ(out.calls(), 0);

    ASSERT_TRUE(pump.until([&] { return out.calls() > 0; }));
    ASSERT_EQ(out.completions, 1) << out.error.message;
    EXPECT_FALSE(out.outsidePoll);
    EXPECT_FALSE(client.isActive(h));
    EXPECT_EQ(out.response.status, 200);
    EXPECT_TRUE(out.response.header("content-type").starts_with("application/json"));
    EXPECT_EQ(jsonOf(out.response).get("ex").asInt(-1), 0) << out.response.body;

    // Delivered once only.
    for (int i = 0; i < 5; ++i) pump.poll();
    EXPECT_EQ(out.calls(), 1);

    // What the server's form parser read, field by field and in order.
    Value entry = requestLog().at(0);
    EXPECT_EQ(entry.get("method").asString(), "POST");
    EXPECT_EQ(entry.get("name").asString(), "Init");
    EXPECT_TRUE(entry.get("c").asBool());
    EXPECT_EQ(entry.get("content_type").asString(), "application/x-www-form-urlencoded");
    const Value& received = entry.get("fields");
    ASSERT_EQ(received.size(), fields.size()) << entry.toJsonText();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(received.at(i).at(0).asString(), fields[i].name);
        EXPECT_EQ(received.at(i).at(1).asString(), fields[i].value);
    }
    EXPECT_EQ(received.at(3).at(0).asString(), "stars[]");
    EXPECT_EQ(received.at(6).at(1).asString(), "1200");
}

TEST_F(ApiServerTest, CancelledOrOrphanedTransfersNeverCallBack) {
    Outcome cancelled, reset, destroyed;
    Lifetime resetOwner;
    auto destroyedOwner = std::make_unique<Lifetime>();
    auto ping = [] { return Request::formPost(apiUrl("Ping&_c=1"), {{"mobile", "true"}}); };

    Handle c = pump.send(ping(), cancelled, owner);
    pump.send(ping(), reset, resetOwner);
    pump.send(ping(), destroyed, *destroyedOwner);
    // Two transfers whose callbacks cancel each other: whichever ends first
    // cancels the other, in flight or already ended in the same poll.
    int pairCalls = 0;
    Handle first = 0, second = 0;
    first = client.send(ping(), owner, [&](const Response&) {
        ++pairCalls;
        client.cancel(second);
    });
    second = client.send(ping(), owner, [&](const Response&) {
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

TEST_F(ApiServerTest, DroppedConnectionsAndTimeoutsAreTransferFailures) {
    struct Case {
        const char* name;
        const char* fault;
        double timeout;       // of the request; 0: the client's default
        double clientDefault; // 0: left as it is
        FailureKind kind;
    };
    const Case cases[] = {
        {"dropped connection", R"({"cmd":"fault","name":"Ping","drop":true})", 0, 0, FailureKind::Dropped},
        {"request timeout", R"({"cmd":"fault","name":"Ping","delay":3})", 0.3, 0, FailureKind::Timeout},
        {"default timeout", R"({"cmd":"fault","name":"Ping","delay":3})", 0, 0.3, FailureKind::Timeout},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(control(c.fault)) << c.name;
        // A client of its own: the transport sends a request again, once, when
        // a reused connection closes before any answer, which would hide the drop.
        HttpClient fresh;
        fresh.setCaFile(caFile());
        if (c.clientDefault > 0) fresh.setDefaultTimeout(c.clientDefault);
        Pump p(fresh);
        Request r = Request::formPost(apiUrl("Ping&_c=1"), {{"mobile", "true"}});
        r.timeoutSeconds = c.timeout;
        Outcome out;
        p.send(r, out, owner);
        ASSERT_TRUE(p.until([&] { return out.calls() > 0; })) << c.name;
        EXPECT_EQ(out.completions, 0) << c.name;
        ASSERT_EQ(out.failures, 1) << c.name;
        EXPECT_EQ(out.error.kind, c.kind) << c.name << ": " << out.error.message;
        EXPECT_FALSE(out.error.message.empty()) << c.name;
        EXPECT_FALSE(out.outsidePoll) << c.name;
    }
}

TEST_F(ApiServerTest, ServerCertificateIsRefusedUnlessItsCaIsTrusted) {
    struct Case {
        const char* name;
        const nettest::HttpsServer* server;
        bool trustTestCa;
        bool succeeds;
    };
    const Case cases[] = {
        {"system roots only", &servers->trusted, false, false},
        {"certificate of a CA not trusted", &servers->untrusted, true, false},
        {"certificate of the trusted CA", &servers->trusted, true, true},
    };
    for (const auto& c : cases) {
        HttpClient fresh;
        if (c.trustTestCa) fresh.setCaFile(caFile());
        expectTlsVerdict(runToEnd(fresh, Request::formPost(c.server->baseUrl() + "Ping&_c=1", {}), owner),
                         c.succeeds, c.name);
    }
}

// ---------------------------------------------------------------------------
// Against a small server of these tests for what the API server does not
// offer: binary bodies, error statuses, redirects, and a certificate for
// another host name. "good" has a certificate for 127.0.0.1 from its own
// CA, "misnamed" a certificate from another CA for a name that is not this
// host.


struct LoopbackServers : SuiteServers {
    nettest::TestCertificates good, misnamed;
    nettest::HttpsServer goodServer, misnamedServer;

    void start() {
        const std::string script = std::string(QD_SOURCE_DIR) + "/tests/net/loopback_server.py";
        std::string error;
        auto startOne = [&](const char* prefix, const char* names, nettest::TestCertificates& certs,
                            nettest::HttpsServer& server) {
            return nettest::makeCertificates(openssl, dir, prefix, names, certs, error) &&
                   server.start({python, script, "--cert", certs.certFile, "--key", certs.keyFile}, error);
        };
        if (!startOne("good", "IP:127.0.0.1,DNS:localhost", good, goodServer) ||
            !startOne("misnamed", "DNS:not-this-host.invalid", misnamed, misnamedServer))
            skipReason = "the loopback HTTPS server could not be set up: " + error;
    }
    std::string trustedCa() const { return good.caFile; }
};

class LoopbackTest : public ServerSuiteTest<LoopbackServers> {
protected:
    std::string url(const std::string& path) const { return servers->goodServer.url(path); }
};

TEST_F(LoopbackTest, ResponsesCarryStatusHeadersAndBytes) {
    Outcome bytes, missing;
    pump.send(Request::get(url("/bytes")), bytes, owner);
    pump.send(Request::get(url("/status/404")), missing, owner);
    ASSERT_TRUE(pump.until([&] { return bytes.calls() && missing.calls(); }));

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
}

TEST_F(LoopbackTest, RedirectsAreFollowedOnlyWithinHttps) {
    Outcome within, outOf;
    pump.send(Request::get(url("/redirect?to=" + url("/echo"))), within, owner);
    pump.send(Request::get(url("/redirect?to=http://127.0.0.1:1/echo")), outOf, owner);
    ASSERT_TRUE(pump.until([&] { return within.calls() && outOf.calls(); }));

    ASSERT_EQ(within.completions, 1) << within.error.message;
    EXPECT_EQ(within.response.status, 200);
    EXPECT_EQ(echoField(within.response, "path"), "/echo");
    EXPECT_EQ(within.response.header("Location"), "");  // the final response's headers

    ASSERT_EQ(outOf.failures, 1);
    EXPECT_EQ(outOf.error.kind, FailureKind::Refused) << outOf.error.message;
}

TEST_F(LoopbackTest, CertificatesAreVerifiedForTheHostNameAndFromACaDirectory) {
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
    const bool rehashed = nettest::runQuietly({servers->openssl, "rehash", caDir});

    const Case cases[] = {
        {"another CA", [](HttpClient& c) { c.setCaFile(servers->misnamed.caFile); }, false, false},
        {"its CA, but a certificate for another name", [](HttpClient& c) { c.setCaFile(servers->misnamed.caFile); },
         true, false},
        {"its CA file", [](HttpClient& c) { c.setCaFile(servers->good.caFile); }, false, true},
        {"its CA in a directory", [&](HttpClient& c) { c.setCaDirectory(caDir); }, false, rehashed},
    };
    for (const auto& c : cases) {
        HttpClient fresh;
        c.trust(fresh);
        const auto& server = c.misnamedServer ? servers->misnamedServer : servers->goodServer;
        expectTlsVerdict(runToEnd(fresh, Request::get(server.url("/echo")), owner), c.succeeds, c.name);
    }
}

TEST_F(LoopbackTest, LogLinesNameRequestAndHostButNeverQueryOrBody) {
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
