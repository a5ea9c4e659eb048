// The level popups' fixture serves these tests too.
#include "levelpopups/LevelPopupsShots.cpp"
#include "levelpopups/LevelPopupsSupport.cpp"

#include "SocialSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/view/popups/GiftsPopup.h"

namespace social_test {

using quarryDeal::config::GlobalConfig;

// The base comes first, since the later steps build on it: the event bus and the virtual clock are
// its work. TearDown() resets the managers and settings changed here.
void SocialTest::SetUp() {
    LevelPopupsTest::SetUp();
    sender = std::make_shared<server_link_test::FakeSender>();
    quarryDeal::manager::RemoteManager::setSender(sender);
    GlobalConfig::REMOTE = true;
    GlobalConfig::TEMPORAY_OFFLINE = false;
    GlobalConfig::API_URL = "https://api.test/api/?";
    // The same id as the Facebook user set below, so the game's player and the logged-in account
    // are one person.
    GlobalConfig::player = std::make_shared<quarryDeal::model::Player>("100001", "Eve Tester");

    facebook = std::make_shared<platform::facebook::FakeFacebookExtension>();
    facebook->setSupported(true);
    facebook->setLoggedIn(true);
    facebook->setUser("100001", "token");
    // Facebook's answers go through the application's callLater(), so they arrive after the call
    // that asked for them has returned. A test therefore has to let time pass before it looks at
    // the result.
    facebook->deferred().setForwarder([](platform::facebook::DeferredCalls::Call call) {
        platform::app::Application::instance().callLater(std::move(call), platform::Lifetime::wholeRun());
    });
    facebook->setPictureHost(PICTURE_HOST);
    // The fake has to be in place before the manager is reset and initialised, so that init()
    // already runs with it.
    platform::facebook::FacebookExtension::setInstance(facebook);
    quarryDeal::manager::FacebookManager::resetForTests();
    quarryDeal::manager::FacebookManager::instance().init("app-1");

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A folder per suite and test, so that pictures of one test cannot turn up in another.
    dir = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "social" / info->test_suite_name() / info->name();
    // Emptied at the start and not at the end: a picture left by an earlier run would satisfy a
    // test that expects none, while the files of the latest run stay there to be looked at.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::pictures::PictureLoader::resetForTests();
    pictures = std::make_shared<platform::pictures::FilePictureSource>(dir.string());
    platform::pictures::PictureLoader::instance().setSource(pictures);

    auto shop = std::make_shared<quarryDeal::model::ShopDataProvider>();
    // The two hearts differ only in their id, and their order counts: the sending tests expect
    // "heart-1".
    for (const char* id : {"heart-1", "heart-2"}) {
        auto item = std::make_shared<quarryDeal::model::ShopItemDescription>(
            quarryDeal::model::Price(5), 1, quarryDeal::model::ShopItemDescription::TYPE_ENERGY_SHOP_ITEM);
        item->setDbId(id);
        shop->addItem(item);
    }
    GlobalConfig::shop = shop;

    // The data is cloned because objects inside a Value are shared, and a later change would alter
    // the record. The listener captures the fixture, so it is tied to owner, which TearDown()
    // resets.
    bus().addEventListener(
        "updateGameManager",
        [this](platform::Event& e) { executed.push_back({e.data().get("command").asString(), e.data().clone()}); },
        owner);
}

void SocialTest::TearDown() {
    // Goes first, so that commands sent while the stage is taken down no longer reach the
    // recorder.
    owner.reset();
    // The stage goes while the fakes are still installed; only then are the managers and sources
    // reset that popups may use while closing.
    LevelPopupsTest::TearDown();
    quarryDeal::view::GiftAcceptSession::resetForTests();
    platform::pictures::PictureLoader::resetForTests();
    quarryDeal::manager::FacebookManager::resetForTests();
    platform::facebook::FacebookExtension::resetForTests();
    quarryDeal::manager::SaveProgressManager::resetForTests();
    quarryDeal::manager::RemoteManager::resetForTests();
    GlobalConfig::resetToDefaults();
}

std::vector<SocialTest::Command> SocialTest::commands(const std::string& name) const {
    std::vector<Command> out;
    for (const auto& c : executed)
        if (name.empty() || c.name == name) out.push_back(c);
    return out;
}

// The pointers lead into the sender's own transfers, so they are meant to be read at once and not
// kept across further requests.
std::vector<const server_link_test::FakeSender::Transfer*> SocialTest::sent(const std::string& name) const {
    std::vector<const server_link_test::FakeSender::Transfer*> out;
    for (const auto& t : sender->transfers)
        if (t.request.name == name) out.push_back(&t);
    return out;
}

std::string SocialTest::field(const server_link_test::FakeSender::Transfer& t, const std::string& name) {
    std::string out;
    // A list is sent as repeated "name[]" fields: two fields "ids[]" with 1 and 2 come back as
    // "1,2" when asked for "ids".
    for (const auto& f : t.request.fields)
        if (f.name == name || f.name == name + "[]") out += (out.empty() ? "" : ",") + f.value;
    return out;
}

bool SocialTest::answer(const Value& envelope) {
    for (auto& t : sender->transfers) {
        if (!t.open) continue;
        // Closed before the callback runs, so an answer() reached from inside it would go on to
        // the next transfer.
        t.open = false;
        // With its owner gone the transfer counts as answered, but the callback is not run, and
        // the caller learns of it by false.
        if (t.owner.expired()) return false;
        // Copied first, because the callback may send a new request and so change the container
        // that t refers into.
        auto done = t.done;
        done(envelope.toJsonText());
        advance(0.6);
        return true;
    }
    return false;
}

// Saves a square of one colour as "<pathName>.png" in the test's folder, which SetUp() has
// created. It returns nothing because the ASSERT macros need a void function.
void SocialTest::writePicture(const std::string& pathName, int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 160, 220, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / (pathName + ".png")).c_str()), 0);
    SDL_FreeSurface(s);
}

Value SocialTest::gift(const std::string& id, int action, const std::string& item, const std::string& name,
                       const std::string& fbid) {
    return Value::object({{"_id", Value::object({{"$id", id}})},
                          {"fbid", fbid},
                          {"na", name},
                          {"it", item},
                          {"itTy", 3},
                          {"ty", 4},
                          {"x_action", action}});
}

// Each gift becomes a notification of its own, added in the given order.
// GlobalConfig::notificationsData must exist by then.
void SocialTest::hold(const std::vector<Value>& gifts) {
    for (const auto& g : gifts)
        GlobalConfig::notificationsData->addNotification(std::make_shared<quarryDeal::model::SingleNotification>(g));
}

}  // namespace social_test
