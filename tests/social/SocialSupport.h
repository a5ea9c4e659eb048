// Fixture of the social popups' tests: the level popups' fixture (stage,
// "common" group, English texts, popup layers, virtual clock) with the game
// online over a transport answered by hand, the scripted Facebook logged in,
// friends' pictures read from files of the test's own folder, a catalogue
// with two heart items, and every bus command recorded.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "levelpopups/LevelPopupsSupport.h"
#include "platform/facebook/FakeFacebookExtension.h"
#include "platform/pictures/PictureLoader.h"
#include "server_link/ServerLinkFixture.h"

namespace social_test {

using platform::Value;

class SocialTest : public levelpopups_test::LevelPopupsTest {
protected:
    static constexpr const char* PICTURE_HOST = "https://pictures.test";

    void SetUp() override;
    void TearDown() override;

    struct Command {
        std::string name;
        Value data;
    };
    // The commands executed so far of that name ("" for all), in order.
    std::vector<Command> commands(const std::string& name = "") const;
    // The transfers of that request name, in order.
    std::vector<const server_link_test::FakeSender::Transfer*> sent(const std::string& name) const;
    // A form field of a transfer ("" when absent); list fields joined by ",".
    static std::string field(const server_link_test::FakeSender::Transfer& t, const std::string& name);
    // Answers the oldest open transfer (the client sends one at a time) and
    // lets the client's spacing pass.
    bool answer(const Value& envelope);
    // A picture file for that address path ("123_picture"), `side` pixels.
    void writePicture(const std::string& pathName, int side = 8);

    static Value gift(const std::string& id, int action, const std::string& item = "heart-1",
                      const std::string& name = "Ann Smith", const std::string& fbid = "1001");
    // Puts the gifts on the device, in order.
    static void hold(const std::vector<Value>& gifts);

    std::shared_ptr<server_link_test::FakeSender> sender;
    std::shared_ptr<platform::facebook::FakeFacebookExtension> facebook;
    std::shared_ptr<platform::pictures::FilePictureSource> pictures;
    std::filesystem::path dir;
    std::vector<Command> executed;
    platform::Lifetime owner;
};

}  // namespace social_test
