// The server client over a hand-answered transport and the virtual "ui" clock.
#include <gmock/gmock.h>

#include <functional>

#include "platform/core/Base64.h"
#include "quarryDeal/config/PopupNames.h"
#include "server_link/ServerLinkFixture.h"

namespace server_link_test {
namespace {

using ::testing::ElementsAre;

// Builds a server reply. The code is passed as JSON text so that a number and a string stay apart:
// "207" gives {"ex":207,"res":{}}, while "\"207\"" gives {"ex":"207","res":{}}. A null pointer
// leaves ex out altogether.
Value envelope(const char* exJson, Value res = Value::object()) {
    Value v = Value::object();
    if (exJson) v.set("ex", Value::parse(exJson));
    v.set("res", std::move(res));
    return v;
}

// A request made with send() shows up in the sender, where the test answers it with reply() or
// fail(). Nothing moves by itself: spacing and retry waits pass only through advance(), and popups
// the client asks for are collected in popups. The sender is shared by the clients of a test, so
// its count runs on when a test creates a new client.
class RemoteManagerTest : public ServerLinkTest {
protected:
    void SetUp() override {
        ServerLinkTest::SetUp();
        client = RemoteManager::create();
    }
    void send(const std::string& name, Value params = Value::object()) { client->getData(name, "POST", params); }

    std::shared_ptr<RemoteManager> client;
};

TEST_F(RemoteManagerTest, QueuedRequestsGoOutOneAtATimeHalfASecondAfterTheReplyBefore) {
    // Gives the reply event a name of its own. Tests that leave this out listen for
    // saveProgressDone instead.
    client->setRequestResponseEventName("GetGiftFriends");
    auto replies = listen(*client, "GetGiftFriends");
    for (const char* friendId : {"u1", "u2", "u3"})
        send("SendNotification", Value::object({{"type", 4}, {"dst_user", friendId}}));

    ASSERT_EQ(sender->count(), 1u);
    EXPECT_EQ(sender->field("dst_user"), "u1");
    // Five seconds is ten times the spacing, so it is the missing reply and not the clock that
    // holds the second request back.
    advance(5);
    EXPECT_EQ(sender->count(), 1u) << "nothing goes out before the reply";

    for (const char* next : {"u2", "u3"}) {
        ASSERT_TRUE(sender->reply(envelope("0")));
        // 0.49 and 0.02 seconds lie on either side of the half second. After the first reply one
        // request is out and one reply heard, so the counts match; once 0.51 seconds have passed
        // the second request is out.
        advance(0.49);
        EXPECT_EQ(sender->count(), replies->count()) << "still spacing";
        advance(0.02);
        EXPECT_EQ(sender->field("dst_user"), next);
    }
    ASSERT_TRUE(sender->reply(envelope("0")));
    advance(5);
    EXPECT_EQ(sender->count(), 3u);
    EXPECT_EQ(replies->count(), 3u);
    EXPECT_FALSE(client->isBusy());
    EXPECT_EQ(client->queueLength(), 0u);
}

// Four transfers are the first one plus three retries. Each failed transfer raises
// saveProgressError with the transport's message, even when a retry will follow, but the popup
// waits for the fourth failure.
TEST_F(RemoteManagerTest, FailingTransferIsSentFourTimesThreeSecondsApartThenConnectionLostAndTheQueueGoesOn) {
    auto failures = listen(*client, "saveProgressError");
    auto replies = listen(*client, "saveProgressDone");
    send("GetCountryProgress", Value::object({{"country_id", "area1"}}));

    for (int attempt = 1; attempt <= 4; ++attempt) {
        ASSERT_EQ(sender->count(), static_cast<std::size_t>(attempt));
        if (attempt == 2) send("Ping");  // made during a retry wait: waits behind
        ASSERT_TRUE(sender->fail("Connection reset by peer"));
        EXPECT_EQ(failures->count(), static_cast<std::size_t>(attempt));
        if (attempt < 4) {
            EXPECT_TRUE(popups.empty());
            // 2.99 seconds is still inside the three second wait, and 0.02 more ends it. After the
            // fourth failure there is no such wait to check.
            advance(2.99);
            EXPECT_EQ(sender->count(), static_cast<std::size_t>(attempt));
            advance(0.02);
        }
    }
    EXPECT_EQ(failures->data.back().asString(), "Connection reset by peer");
    // Ping was queued from the second attempt on, yet it does not appear here: a request being
    // retried keeps its place at the head of the queue.
    EXPECT_THAT(sender->names(), ElementsAre("GetCountryProgress", "GetCountryProgress", "GetCountryProgress",
                                             "GetCountryProgress"));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].name, quarryDeal::config::PopupNames::ERROR_POPUP);
    EXPECT_EQ(popups[0].data.get("label").asString(), "game_connection_lost");
    // The popup is handed the client itself, so that it can act on the client that gave up, for
    // instance through forceRetry().
    EXPECT_EQ(popups[0].data.get("manager").as<RemoteManager>(), client);
    EXPECT_EQ(replies->count(), 0u) << "with handleErrors on the caller hears no reply";

    // The request that waited goes out next, on its own, and its reply is its own.
    advance(0.5);
    ASSERT_EQ(sender->count(), 5u);
    EXPECT_EQ(sender->last().name, "Ping");
    ASSERT_TRUE(sender->reply(envelope("0", Value::object({{"x_sid", "s2"}}))));
    ASSERT_EQ(replies->count(), 1u);
    EXPECT_EQ(replies->data[0].get("res").get("x_sid").asString(), "s2");
    // The count must be back at zero, or a later request would start with some of its retries
    // already used.
    EXPECT_EQ(client->retryCount(), 0);
}

// With handleErrors off there is no retry. One failure raises two events: saveProgressError with
// the message, and the reply event with {error: 1}, so a caller that listens just for its reply
// still learns of the end.
TEST_F(RemoteManagerTest, FailureWithHandleErrorsOffIsReportedOnceAndDroppedNotResentAheadOfTheNext) {
    client->setHandleErrors(false);
    client->setRequestResponseEventName("mine");
    auto failures = listen(*client, "saveProgressError");
    auto replies = listen(*client, "mine");
    send("Order", Value::object({{"vendor", "ios"}}));
    send("GetNotificationsCount");

    ASSERT_TRUE(sender->fail("Operation timed out"));
    ASSERT_EQ(failures->count(), 1u);
    EXPECT_EQ(failures->data[0].asString(), "Operation timed out");
    ASSERT_EQ(replies->count(), 1u);
    EXPECT_EQ(replies->data[0], Value::object({{"error", 1}}));
    EXPECT_TRUE(popups.empty());

    advance(0.5);
    ASSERT_EQ(sender->count(), 2u);
    EXPECT_EQ(sender->last().name, "GetNotificationsCount") << "the failed request is not sent again";
    ASSERT_TRUE(sender->reply(envelope("0", Value::object({{"nR", 2}}))));
    ASSERT_EQ(replies->count(), 2u);
    EXPECT_EQ(replies->data[1].get("res").get("nR").asInt(), 2);
    // Ten seconds is well past the three second retry wait, so a retry of the failed request would
    // have shown up by now.
    advance(10);
    EXPECT_EQ(sender->count(), 2u);
    EXPECT_EQ(failures->count(), 1u);
}

// What a reply with a given ex leads to while handleErrors is on.
struct CodeCase {
    const char* ex;  // JSON text; null: no ex at all
    const char* heardAs;  // the event that carries it: "mine", "saveProgressDone", or null
    const char* popup;    // the popup asked for, or null
};

class ReplyCodeTest : public RemoteManagerTest, public ::testing::WithParamInterface<CodeCase> {};

// Two requests are made so that the second one shows whether the queue goes on after the first
// one's reply. Both events are listened to because a code can send the reply to saveProgressDone
// although the client was given the event name "mine".
TEST_P(ReplyCodeTest, HandleErrorsOnActsOnTheCodeAndTheQueueGoesOnUnlessMaintenance) {
    const CodeCase& c = GetParam();
    client->setRequestResponseEventName("mine");
    auto mine = listen(*client, "mine");
    auto done = listen(*client, "saveProgressDone");
    send("StartLevel");
    send("GetNotifications");
    ASSERT_TRUE(sender->reply(envelope(c.ex)));

    // A std::string must not be built from a null pointer. Null becomes an empty text here, which
    // matches neither event name, so both counts are expected to be zero.
    const std::string heard = c.heardAs ? c.heardAs : "";
    EXPECT_EQ(mine->count(), heard == "mine" ? 1u : 0u);
    EXPECT_EQ(done->count(), heard == "saveProgressDone" ? 1u : 0u);
    if (c.popup) {
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].name, c.popup);
        // The label belongs to the connection-lost popup. A popup opened because of a reply code
        // comes without one.
        EXPECT_FALSE(popups[0].data.has("label"));
    } else {
        EXPECT_TRUE(popups.empty());
    }

    advance(0.5);
    // c.popup is tested first because it may be null. The names are then compared as text, since
    // comparing two const char* would compare addresses.
    const bool maintenance = c.popup && std::string(c.popup) == quarryDeal::config::PopupNames::MAINTENANCE_POPUP;
    EXPECT_EQ(sender->count(), maintenance ? 1u : 2u);
    if (maintenance) {
        EXPECT_EQ(client->queueLength(), 1u) << "the waiting request stays queued";
        EXPECT_TRUE(popups[0].data.isObject() && popups[0].data.size() == 0) << "empty data";
        EXPECT_FALSE(client->isBusy());
        EXPECT_EQ(root->size(), 0u) << "without a popup to do it, the client stops the root clock itself";
    }
}

const char* const ERROR = quarryDeal::config::PopupNames::ERROR_POPUP;
const char* const MAINTENANCE = quarryDeal::config::PopupNames::MAINTENANCE_POPUP;

// Number and string are not treated alike for every code. 0 and 221 reach the caller in both
// forms, while 207 goes to saveProgressDone as a number but opens the error popup as a string. 81,
// 84, 102 and 215 end silently, with no event and no popup. 5, which has no rule of its own, and a
// reply without ex both open the error popup.
INSTANTIATE_TEST_SUITE_P(Codes, ReplyCodeTest,
                         ::testing::Values(CodeCase{"0", "mine", nullptr}, CodeCase{"\"0\"", "mine", nullptr},
                                           CodeCase{"207", "saveProgressDone", nullptr},
                                           CodeCase{"\"207\"", nullptr, ERROR}, CodeCase{"81", nullptr, nullptr},
                                           CodeCase{"84", nullptr, nullptr}, CodeCase{"102", nullptr, nullptr},
                                           CodeCase{"215", nullptr, nullptr}, CodeCase{"218", nullptr, MAINTENANCE},
                                           CodeCase{"221", "mine", nullptr}, CodeCase{"\"221\"", "mine", nullptr},
                                           CodeCase{"5", nullptr, ERROR}, CodeCase{nullptr, nullptr, ERROR}));

TEST_F(RemoteManagerTest, WithHandleErrorsOffOrDuringTheFriendsCheckEveryCodeReachesTheCaller) {
    for (bool friendsCheck : {false, true}) {
        client = RemoteManager::create();
        // The two rounds reach the same result by different ways. The first turns handleErrors
        // off; the second leaves it on and relies on checkingFriendsAccess to let the codes
        // through.
        client->setHandleErrors(friendsCheck);
        client->setRequestResponseEventName("mine");
        GlobalConfig::checkingFriendsAccess = friendsCheck;
        auto mine = listen(*client, "mine");
        // 218 is among the codes, so here it opens no maintenance popup and does not stop the
        // queue: the three requests after it are still sent and answered.
        for (const char* ex : {"218", "81", "207", "5"}) {
            send("GetFBGiftFriends");
            ASSERT_TRUE(sender->reply(envelope(ex)));
            // Lets the spacing after the reply pass, so that the next request goes out at once and
            // there is a transfer to answer.
            advance(0.5);
            EXPECT_EQ(mine->data.back().get("ex").toJsonText(), ex) << "friends check " << friendsCheck;
        }
        EXPECT_EQ(mine->count(), 4u);
        EXPECT_TRUE(popups.empty());
    }
}

TEST_F(RemoteManagerTest, UnreadableRepliesOpenTheErrorPopupOrReachTheCallerOnceAsError1) {
    // The first and third bodies are not valid JSON. The second and fourth are valid but hold an
    // array and a string, and the client must treat a reply that is not an object as unreadable
    // too.
    for (const char* body : {"{\"ex\":0,", "[0, \"not an object\"]", "", "\"text\""}) {
        for (bool handleErrors : {true, false}) {
            SCOPED_TRACE(std::string(body) + (handleErrors ? " on" : " off"));
            popups.clear();
            client = RemoteManager::create();
            client->setHandleErrors(handleErrors);
            auto done = listen(*client, "saveProgressDone");
            send("Leaderboards");
            send("Ping");
            ASSERT_TRUE(sender->reply(std::string(body)));
            if (handleErrors) {
                ASSERT_EQ(popups.size(), 1u);
                EXPECT_EQ(popups[0].name, ERROR);
                EXPECT_EQ(popups[0].data.get("manager").as<RemoteManager>(), client);
                EXPECT_EQ(done->count(), 0u);
            } else {
                EXPECT_TRUE(popups.empty());
                ASSERT_EQ(done->count(), 1u);
                EXPECT_EQ(done->data[0], Value::object({{"error", 1}}));
            }
            // The sender counts over all rounds, so the step is measured from here: exactly one
            // more transfer, the waiting Ping.
            const auto before = sender->count();
            advance(0.5);
            EXPECT_EQ(sender->count(), before + 1) << "the queue goes on";
            // Answers Ping so that this round's client becomes idle. A busy client keeps itself
            // alive and would reach into the next round with an open transfer.
            sender->reply(envelope("0"));
        }
    }
}

TEST_F(RemoteManagerTest, FormHasSessionFieldsListsAsBracketFieldsObjectsAsJsonAndLeavesTheCallersObjectAlone) {
    GlobalConfig::API_TOKEN = "tok";
    GlobalConfig::phpSessionId = "sid";
    Value llm = Value::object({{"lL", 1700000000}, {"tZo", -60}});
    Value gates = Value::array({Value::object({{"areaID", "area2"}, {"locked", 1}})});
    Value params = Value::object({{"lpm", Value::object()},
                                  {"scm", 3.0},
                                  {"ratio", 0.25},
                                  {"llm", llm},
                                  {"lBlocking", gates},
                                  {"boosters", Value::array({"b1", "b2"})},
                                  {"silent", true}});
    // A separate copy to compare with. The client adds fields such as mobile to what it sends, and
    // those must not turn up in the object the caller still holds.
    const Value before = params.clone();
    send("Merge", params);

    EXPECT_EQ(params, before);
    EXPECT_FALSE(params.has("mobile"));
    EXPECT_EQ(sender->last().url, GlobalConfig::API_URL + "Merge&_c=1");
    std::vector<std::string> rows;
    for (const auto& f : sender->last().fields) rows.push_back(f.name + "=" + f.value);
    // The session fields come first, then the parameters in the order they were given, then mobile
    // and request_id. A list gives one field per element under its name with [], so boosters makes
    // two rows; objects are written as JSON, also inside a list. The whole number 3.0 is written
    // as 3. The id is generated, so just its name can be checked.
    EXPECT_THAT(rows, ElementsAre("api_token=tok", "session_id=sid", "lpm={}", "scm=3", "ratio=0.25",
                                  "llm={\"lL\":1700000000,\"tZo\":-60}", "lBlocking[]={\"areaID\":\"area2\",\"locked\":1}",
                                  "boosters[]=b1", "boosters[]=b2", "silent=true", "mobile=true",
                                  ::testing::StartsWith("request_id=")));
}

TEST_F(RemoteManagerTest, LocalOnlyNamesAreDroppedWithoutTransferOrEvent) {
    auto done = listen(*client, "saveProgressDone");
    for (const char* name : {"UseBooster", "SaveOrder", "SAVE_LEVEL_FINISHED"}) send(name);
    // Longer than the half second between requests, so a name that had merely been queued would
    // have gone out by now.
    advance(1);
    EXPECT_EQ(sender->count(), 0u);
    EXPECT_EQ(done->count(), 0u);
    EXPECT_EQ(client->queueLength(), 0u);
}

// The LevelFinished form, decoded as the server decodes it.
Value decodeLevelFinished(const FakeSender& sender, const std::string& key) {
    Value data = Value::parse(sender.field("data"));
    bool ok = false;
    std::string bytes = platform::base64Decode(data.get("ed").asString(), ok);
    EXPECT_TRUE(ok);
    return Value::parse(RemoteManager::xor_encrypt_decrypt(bytes, key));
}

TEST_F(RemoteManagerTest, LevelFinishedTravelsAsScrambledPayloadThatDecodesBackToItsFields) {
    GlobalConfig::API_TOKEN = "tok";
    GlobalConfig::phpSessionId = "sid";
    // The last letter is not ASCII, so the key also brings in bytes above 0x7F. These must be
    // combined as plain bytes on both sides or the payload would not decode.
    GlobalConfig::X_KEY = "k3y-Ä";
    Value won = Value::object({{"country_id", "area1"},
                               {"level_id", "level_2"},
                               {"stars", Value::array({1, 0, 1})},
                               {"points", 1234},
                               {"tip", 40}});
    send("LevelFinished", won);

    EXPECT_EQ(sender->last().url, GlobalConfig::API_URL + "LevelFinished");
    std::vector<std::string> names;
    for (const auto& f : sender->last().fields) names.push_back(f.name);
    // The game's own fields do not appear in the form; they travel inside data. mobile moves in
    // there as well, while the session fields and the request id stay outside.
    EXPECT_THAT(names, ElementsAre("api_token", "session_id", "data", "request_id"));
    Value payload = decodeLevelFinished(*sender, GlobalConfig::X_KEY);
    // The list keeps its elements together here, under the name stars[], instead of being split
    // into one field per element as in the plain form.
    EXPECT_EQ(payload, Value::object({{"country_id", "area1"},
                                      {"level_id", "level_2"},
                                      {"stars[]", Value::array({1, 0, 1})},
                                      {"points", 1234},
                                      {"tip", 40},
                                      {"mobile", true}}));
    EXPECT_FALSE(won.has("mobile"));
}

TEST_F(RemoteManagerTest, WithoutSessionKeyThePayloadTravelsUnscrambledAndThatIsLogged) {
    platform::LogCapture log;
    send("LevelFinished", Value::object({{"country_id", "area1"}, {"level_id", "level_1"}, {"points", 0}}));
    EXPECT_EQ(decodeLevelFinished(*sender, "").get("level_id").asString(), "level_1");
    EXPECT_TRUE(log.contains("unscrambled"));
}

TEST_F(RemoteManagerTest, XorGivesTheTextBackWithTheSameKeyOverEveryByte) {
    const std::string text = "{\"name\":\"Zoë\",\"n\":[1,2,3]}";
    // The keys cover one byte repeated over the whole text, a key longer than the text (39 bytes
    // against 27), and bytes that are not printable.
    for (const char* key : {"a", "longer than the text is, by far, really", "\x7f\x01"}) {
        std::string once = RemoteManager::xor_encrypt_decrypt(text, key);
        EXPECT_NE(once, text);
        EXPECT_EQ(RemoteManager::xor_encrypt_decrypt(once, key), text);
    }
    // Worked by hand: 'A' is 0x41, and 0x41 ^ 0x01 = 0x40; 'B' is 0x42, and 0x42 ^ 0x02 = 0x40.
    // Both give '@', which shows that the second byte uses the second key byte.
    EXPECT_EQ(RemoteManager::xor_encrypt_decrypt("AB", "\x01\x02"), "@@");
    EXPECT_EQ(RemoteManager::xor_encrypt_decrypt(text, ""), text);
}

// The planted values share one marker word, so a single search covers them, and their numbers tell
// which one got out. They sit in the session settings, in request parameters, in a reply, in JSON
// held inside a string and in a nested object, because a filter on top-level names would miss the
// last two.
TEST_F(RemoteManagerTest, LogLinesNeverHoldTokensKeysReceiptsOrSignatures) {
    GlobalConfig::API_TOKEN = "tok-SECRET-1";
    GlobalConfig::phpSessionId = "sid-SECRET-2";
    GlobalConfig::X_KEY = "key-SECRET-3";
    platform::LogCapture log;
    // With handleErrors off the failed Order is dropped at once, so LevelFinished can go out a
    // second later without three retries in between.
    client->setHandleErrors(false);
    send("Init", Value::object({{"fb_id", "100"}, {"fb_at", "fbat-SECRET-4"}}));
    sender->reply(envelope("0", Value::object({{"api_token", "tok-SECRET-5"}, {"encKey", "key-SECRET-6"}})));
    advance(1);
    send("Order", Value::object({{"vendor", "android"},
                                 {"receipt", "{\"jsonData\":\"rcpt-SECRET-7\",\"signature\":\"sig-SECRET-8\"}"},
                                 {"nested", Value::object({{"signature", "sig-SECRET-9"}})}}));
    sender->fail("dropped");
    advance(1);
    send("LevelFinished", Value::object({{"country_id", "area1"}, {"level_id", "level_1"}, {"points", 5}}));
    sender->reply(std::string("not json"));

    // These lines must be there, or the absence of the marker would prove nothing: an empty log
    // would pass as well.
    EXPECT_TRUE(log.contains("Calling Init"));
    EXPECT_TRUE(log.contains("Calling Order"));
    EXPECT_TRUE(log.contains("Could not pars response"));
    EXPECT_FALSE(log.contains("SECRET")) << log.joined();
}

TEST_F(RemoteManagerTest, ACleanedOrDroppedClientNeverCallsBack) {
    auto done = listen(*client, "saveProgressDone");
    send("Ping");
    client->clean();
    EXPECT_FALSE(sender->reply(envelope("0"))) << "the transfer was cancelled";
    EXPECT_EQ(done->count(), 0u);
    EXPECT_EQ(client->queueLength(), 1u) << "the request waits for the next getData";
    // The Ping left behind by clean() goes out now, and this new one queues behind it. The count
    // is therefore two: the cancelled transfer and its repeat.
    send("Ping");
    EXPECT_EQ(sender->count(), 2u);

    // A busy client lives on by itself; once idle, it goes with its last holder.
    std::weak_ptr<RemoteManager> weak = client;
    client.reset();
    ASSERT_FALSE(weak.expired());
    ASSERT_TRUE(sender->reply(envelope("0")));
    EXPECT_EQ(done->count(), 1u);
    advance(0.5);
    ASSERT_TRUE(sender->reply(envelope("0")));
    EXPECT_EQ(done->count(), 2u);
    EXPECT_TRUE(weak.expired());
}

// ---- request ids

TEST_F(RemoteManagerTest, ARequestKeepsItsIdOverItsRetriesAndTheErrorPopupsRetryEachRequestHasItsOwn) {
    send("Buy", Value::object({{"id", "b1"}, {"type", "booster"}}));
    const std::string first = sender->field("request_id");
    ASSERT_FALSE(first.empty());
    // The ids in flight are asked for on the class and not on a client, so any part of the game
    // can tell whether a request is still open.
    EXPECT_TRUE(RemoteManager::isInFlight(first));
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(sender->fail());
        advance(RemoteManager::RETRY_DELAY);
        EXPECT_EQ(sender->field("request_id"), first);
    }
    ASSERT_TRUE(sender->fail());
    ASSERT_EQ(popups.size(), 1u) << "given up: the connection-lost popup";
    // Sends the request that was given up once more, without a wait: it is the fifth transfer,
    // after the first one and its three retries. Keeping the id lets the receiver see that it is
    // the same purchase.
    client->forceRetry();
    EXPECT_EQ(sender->count(), 5u);
    EXPECT_EQ(sender->field("request_id"), first) << "the popup's retry is the same request";
    ASSERT_TRUE(sender->reply(envelope("0")));
    EXPECT_FALSE(RemoteManager::isInFlight(first));

    advance(1);
    send("Buy", Value::object({{"id", "b1"}, {"type", "booster"}}));
    EXPECT_NE(sender->field("request_id"), first) << "the same purchase again is a new request";
    ASSERT_TRUE(sender->reply(envelope("0")));
    advance(1);
    // An id given by the caller is used in place of a generated one, while the other parameters
    // are sent as usual.
    send("Buy", Value::object({{"id", "b1"}, {"type", "booster"}, {"request_id", "given-7"}}));
    EXPECT_EQ(sender->field("request_id"), "given-7");
    EXPECT_EQ(sender->field("id"), "b1");
    for (const auto& f : sender->last().fields)
        EXPECT_NE(f.name + "=" + f.value, "request_id=") << "sent once, as the id";
}

TEST_F(RemoteManagerTest, OneSuccessReplyPerRequestIdIsAppliedWhicheverClientGetsIt) {
    auto replies = listen(*client, "saveProgressDone");
    auto other = RemoteManager::create();
    auto otherReplies = listen(*other, "saveProgressDone");
    // Both clients send the same id, as if one request had been made twice. Both transfers are
    // answered with success, but the result may be applied once, so the two listeners together
    // hear one reply. Which of them hears it is left open.
    const Value params = Value::object({{"id", "b1"}, {"type", "booster"}, {"request_id", "r-1"}});
    client->getData("Buy", "POST", params);
    other->getData("Buy", "POST", params);
    ASSERT_TRUE(sender->reply(envelope("0", Value::object({{"hC", 5}}))));
    ASSERT_TRUE(sender->reply(envelope("0", Value::object({{"hC", 5}}))));
    EXPECT_EQ(replies->count() + otherReplies->count(), 1u);

    // Neither a failure nor a success without its result uses the id up:
    // the request sent again is answered.
    auto third = RemoteManager::create();
    third->setHandleErrors(false);
    auto thirdReplies = listen(*third, "saveProgressDone");
    // The first round answers with a failure code, the second with success but without res.
    // handleErrors is off, so the caller hears both, and with the full answer below that makes
    // three replies for one id.
    for (const char* ex : {"81", "0"}) {
        third->getData("Ping", "POST", Value::object({{"request_id", "r-2"}}));
        ASSERT_TRUE(sender->reply(std::string(ex) == "0" ? Value::parse(R"({"ex": 0})") : envelope(ex)));
        advance(1);
    }
    third->getData("Ping", "POST", Value::object({{"request_id", "r-2"}}));
    ASSERT_TRUE(sender->reply(envelope("0", Value::object({{"x_sid", "s"}}))));
    ASSERT_EQ(thirdReplies->count(), 3u);
    EXPECT_EQ(thirdReplies->data[2].get("res").get("x_sid").asString(), "s");
}

// ---- reporting failures

TEST_F(RemoteManagerTest, ReportingFailuresHandsEveryFailureToTheCallerOnceWithoutPopupsButMaintenanceStands) {
    // The text in what is more than a label for the trace: the checks below compare it to pick out
    // the two cases that differ from the rest, "no ex" and "given up".
    struct Case {
        const char* what;
        std::function<void(FakeSender&)> answer;
        const char* heardEx;  // the ex heard, or null for {error: 1}
    };
    const Case cases[] = {
        {"dropped code", [](FakeSender& s) { s.reply(envelope("81")); }, "81"},
        {"unlisted code", [](FakeSender& s) { s.reply(envelope("9")); }, "9"},
        {"no ex", [](FakeSender& s) { s.reply(envelope(nullptr)); }, nullptr},
        {"not JSON", [](FakeSender& s) { s.reply(std::string("{\"ex\": 0, \"res\"")); }, nullptr},
        {"not an object", [](FakeSender& s) { s.reply(std::string("[0]")); }, nullptr},
        {"given up", [this](FakeSender& s) {
             // Four failures use up the first transfer and its three retries. The wait after each
             // lets the next retry go out, so that fail() has a transfer to act on.
             for (int i = 0; i < 4; ++i) {
                 s.fail();
                 advance(RemoteManager::RETRY_DELAY);
             }
         }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popups.clear();
        auto reporting = RemoteManager::create();
        reporting->setReportFailures(true);
        reporting->setRequestResponseEventName("Init");
        auto heard = listen(*reporting, "Init");
        reporting->getData("Init", "POST", Value::object());
        // Taken after the first transfer has gone out, so the difference further down counts
        // retries alone: three when given up, none for a reply that arrived but was no success.
        const auto sent = sender->count();
        c.answer(*sender);
        advance(1);
        EXPECT_TRUE(popups.empty());
        ASSERT_EQ(heard->count(), 1u);
        if (c.heardEx) {
            EXPECT_EQ(heard->data[0].get("ex").toJsonText(), c.heardEx);
        } else if (std::string(c.what) == "no ex") {
            // The reply could be read, so the caller gets it as it came, without ex. {error: 1}
            // stands for the cases where there is no usable reply to hand over.
            EXPECT_FALSE(heard->data[0].has("ex"));
        } else {
            EXPECT_EQ(heard->data[0], Value::object({{"error", 1}}));
        }
        EXPECT_EQ(sender->count() - sent, std::string(c.what) == "given up" ? 3u : 0u) << "retried, not re-sent";
        EXPECT_FALSE(reporting->isBusy());
    }

    // Maintenance is the exception: even a client that reports its failures opens the popup for
    // 218, and its caller hears nothing.
    popups.clear();
    auto reporting = RemoteManager::create();
    reporting->setReportFailures(true);
    auto heard = listen(*reporting, "saveProgressDone");
    reporting->getData("Init", "POST", Value::object());
    ASSERT_TRUE(sender->reply(envelope("218")));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].name, quarryDeal::config::PopupNames::MAINTENANCE_POPUP);
    EXPECT_EQ(heard->count(), 0u);
}

}  // namespace
}  // namespace server_link_test
