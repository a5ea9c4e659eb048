// The platform parts the map stands on: the timeline player's bundles and
// clips, and pictures by address with the game's address rules.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MapTestSupport.h"
#include "platform/facebook/FacebookExtension.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/timeline/TimelinePlayer.h"
#include "quarryDeal/manager/FriendPictures.h"

namespace map_test {
namespace {

namespace fs = std::filesystem;
using platform::timeline::TimelineClipPtr;
using platform::timeline::TimelinePlayer;

// A missing file gives an empty vector and no error, so the caller checks for content before using
// it. The bytes are shared because convert works on them after the call has returned.
std::shared_ptr<const std::vector<std::uint8_t>> bundleBytes(const std::string& name) {
    std::ifstream in(fs::path(QD_TEST_APP_DIR) / "anims" / (name + ".zip"), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

using Timeline = MapTest;

// Ties the clip to a clock that the test advances by hand, so the frame numbers are exact. The
// factor 1.28 given to convert must arrive as the scale of the clip's first child.
TEST_F(Timeline, ABundleBecomesAClipOnALaterTurnThatPlaysItsFramesAndKeyframes) {
    auto bytes = bundleBytes("fishAnimation");
    ASSERT_FALSE(bytes->empty());
    platform::Lifetime owner;
    auto clock = std::make_shared<platform::anim::Juggler>("test");
    TimelineClipPtr clip;
    int calls = 0;
    TimelinePlayer::convert(bytes, 1.28, clock, owner, [&](TimelineClipPtr c, const std::string&) {
        ++calls;
        clip = c;
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    runTasks();
    ASSERT_EQ(calls, 1);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->numFrames(), 8);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(clip->loop());
    EXPECT_EQ(clip->getChildAt(0)->scaleX(), 1.28);
    const double x0 = clip->frames()->x();
    clock->advanceTime(1.0);
    // One second is 12 frames on a clip of 8, so it wraps once and stands at frame 4.
    EXPECT_EQ(clip->currentFrame(), 12 % 8) << "12 frames a second, looping";
    EXPECT_NE(clip->frames()->x(), x0) << "the keyframes move it";
    // Stopping also rewinds: the frame goes back to 0 and the keyframed position to x0. The half
    // second after it would be 6 frames if the clip were still on the clock.
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(clip->frames()->x(), x0);
    clock->advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 0) << "stopped";
}

TEST_F(Timeline, ABrokenBundleGivesNoClipAndAGoneOwnerNoCall) {
    // No bytes at all, a zip signature that breaks off, and text that is no zip. Each must end in
    // exactly one call with a null clip and a reason, so a caller waiting for the clip is not left
    // hanging.
    const std::vector<std::vector<std::uint8_t>> broken = {{}, {'P', 'K', 3, 4, 0, 0}, {'n', 'o', 't'}};
    for (const auto& bytes : broken) {
        platform::Lifetime owner;
        std::string reason;
        int calls = 0;
        TimelinePlayer::convert(std::make_shared<const std::vector<std::uint8_t>>(bytes), 1, nullptr, owner,
                                [&](TimelineClipPtr c, const std::string& error) {
                                    ++calls;
                                    EXPECT_EQ(c, nullptr);
                                    reason = error;
                                });
        runTasks();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(reason.empty());
    }
    // The shipped bundle reads.
    platform::timeline::TimelineData data;
    std::string error;
    auto fish = bundleBytes("fishAnimation");
    EXPECT_TRUE(platform::timeline::readBundle(fish->data(), fish->size(), data, error)) << error;

    platform::Lifetime owner;
    int calls = 0;
    TimelinePlayer::convert(fish, 1, nullptr, owner, [&](TimelineClipPtr, const std::string&) { ++calls; });
    // The owner goes between the request and the turn that would answer it, so the callback must
    // be dropped even though the bundle itself is good.
    owner.reset();
    runTasks();
    EXPECT_EQ(calls, 0);
}

// ---------------------------------------------------------------- pictures

class Pictures : public MapTest {
protected:
    // One picture for each outcome: 7 is fine, 8 is too large at 900 pixels a side, 9 is text
    // under a picture's name, and 10 is left without a file. The source is kept as a member so
    // that tests can count its fetches.
    void SetUp() override {
        MapTest::SetUp();
        dir = fs::path(QD_TEST_ARTIFACTS_DIR) / "map_pictures";
        fs::create_directories(dir);
        writePng(dir / "7_picture.png", 38);
        writePng(dir / "8_picture.png", 900);
        std::ofstream(dir / "9_picture.png") << "not a picture";
        source = std::make_shared<platform::pictures::FilePictureSource>(dir.string());
        platform::pictures::PictureLoader::instance().setSource(source);
        platform::facebook::FacebookExtension::instance().setPictureHost("https://pictures.test");
    }
    // A square of one opaque colour; the tests depend on its size, not on what it shows.
    static void writePng(const fs::path& file, int side) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF20A040);
        IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
    }
    fs::path dir;
    std::shared_ptr<platform::pictures::FilePictureSource> source;
};

TEST_F(Pictures, AddressesTakeDigitIdsOnAnHttpsHostOnly) {
    namespace fp = quarryDeal::manager::friend_pictures;
    auto& facebook = platform::facebook::FacebookExtension::instance();
    EXPECT_EQ(fp::addressOf("123", 38), "https://pictures.test/123/picture?type=square&height=38&width=38");
    // The id becomes part of the path, so anything but digits could lead to another address:
    // "../1" climbs out of it and "1?x=2" adds a query. Such ids give an empty address, as does a
    // size of 0.
    for (const char* id : {"", "12a", "../1", "1/2", "1?x=2", "%31", " 1"}) EXPECT_EQ(fp::addressOf(id, 38), "") << id;
    EXPECT_EQ(fp::addressOf("123", 0), "");
    // Refused in turn: plain http, no host name, a user part before the host, and another scheme.
    // SetUp puts the good host back for the next test.
    for (const char* host : {"http://pictures.test", "https://", "https://a@b", "ftp://x"}) {
        facebook.setPictureHost(host);
        EXPECT_EQ(fp::addressOf("123", 38), "") << host;
    }
}

TEST_F(Pictures, ALoadArrivesOnALaterTurnAndEveryFailureIsSilent) {
    namespace fp = quarryDeal::manager::friend_pictures;
    platform::Lifetime owner;
    struct Outcome {
        int loaded = 0, failed = 0;
    };
    std::map<std::string, Outcome> outcomes;
    for (const char* id : {"7", "8", "9", "10"})
        fp::load(id, 38, owner, [&outcomes, id](platform::display::TexturePtr t) { outcomes[id].loaded += t != nullptr; },
                 [&outcomes, id] { ++outcomes[id].failed; });
    EXPECT_TRUE(outcomes.empty()) << "nothing inside the call";
    runTasks();
    EXPECT_EQ(outcomes["7"].loaded, 1);
    EXPECT_EQ(outcomes["8"].failed, 1) << "larger than the side cap";
    EXPECT_EQ(outcomes["9"].failed, 1) << "not a picture";
    EXPECT_EQ(outcomes["10"].failed, 1) << "no such picture";

    // An empty id makes no request at all.
    const int before = source->fetches();
    EXPECT_EQ(fp::load("", 38, owner, [](platform::display::TexturePtr) {}), 0u);
    EXPECT_EQ(source->fetches(), before);

    // The size cap, a cancelled load and a gone owner call nothing more.
    platform::pictures::PictureLoader::instance().limits().maxBytes = 10;
    int late = 0;
    fp::load("7", 38, owner, [&](platform::display::TexturePtr) { ++late; }, [&] { late += 100; });
    runTasks();
    EXPECT_EQ(late, 100) << "over the size cap";
    late = 0;
    // The loader is shared, so the cap is raised again. The two loads below must be stopped by the
    // cancel and by the lost owner, not by their size.
    platform::pictures::PictureLoader::instance().limits().maxBytes = 256 * 1024;
    const auto handle = fp::load("7", 38, owner, [&](platform::display::TexturePtr) { ++late; }, [&] { ++late; });
    platform::pictures::PictureLoader::instance().cancel(handle);
    platform::Lifetime shortLived;
    fp::load("7", 38, shortLived, [&](platform::display::TexturePtr) { ++late; }, [&] { ++late; });
    shortLived.reset();
    // Checked before runTasks: both requests must be gone at once, not merely skipped when their
    // turn comes.
    EXPECT_EQ(platform::pictures::PictureLoader::instance().pendingCount(), 0u) << "nothing kept for a gone owner";
    runTasks();
    EXPECT_EQ(late, 0);
    // An address that is not https fails without a transfer.
    int refused = 0;
    // A handle of 0 does not mean silence. There is nothing to cancel, but the failure callback
    // still comes, once.
    EXPECT_EQ(platform::pictures::PictureLoader::instance().load("http://pictures.test/7/picture", owner,
                                                                 [](platform::display::TexturePtr) {}, [&] { ++refused; }),
              0u);
    runTasks();
    EXPECT_EQ(refused, 1);
}

}  // namespace
}  // namespace map_test
