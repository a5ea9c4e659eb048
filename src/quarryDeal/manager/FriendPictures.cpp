/*
 * Turns friend ids and addresses from server data into picture loads, with a check of the address
 * in front of each one. load() builds its address with addressOf(), loadAddress() tests the given
 * one with checkedAddress(), and "" from either becomes handle 0 without the loader being called.
 * The host is read from the extension at each call, so nothing is cached here.
 */
#include "quarryDeal/manager/FriendPictures.h"

#include <algorithm>
#include <cctype>

#include "platform/facebook/FacebookExtension.h"

namespace quarryDeal::manager::friend_pictures {

namespace {
// Ids are numbers; more digits than this is no id of the service.
constexpr std::size_t MAX_ID_DIGITS = 32;
constexpr int MAX_SIZE = 512;
constexpr std::size_t MAX_ADDRESS_LENGTH = 2048;

// The character is taken as unsigned char because std::isdigit is undefined for negative values,
// which bytes above 0x7F can be in a plain char.
bool digitsOnly(const std::string& id) {
    return !id.empty() && id.size() <= MAX_ID_DIGITS &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool httpsHost(const std::string& host) {
    if (host.rfind("https://", 0) != 0) return false;
    const std::string rest = host.substr(8);
    return !rest.empty() && rest.find_first_of("?#@ ") == std::string::npos;
}
}  // namespace

std::string addressOf(const std::string& facebookId, int size) {
    const auto& facebook = platform::facebook::FacebookExtension::instance();
    // Sizes from 1 to MAX_SIZE inclusive pass.
    if (!digitsOnly(facebookId) || !httpsHost(facebook.pictureHost()) || size <= 0 || size > MAX_SIZE) return "";
    return platform::facebook::pictureUrl(facebook.pictureHost(), facebookId, size);
}

platform::pictures::Handle load(const std::string& facebookId, int size, const platform::Lifetime& owner,
                                platform::pictures::PictureLoader::Loaded onLoaded,
                                platform::pictures::PictureLoader::Failed onFailed) {
    const std::string address = addressOf(facebookId, size);
    if (address.empty()) return 0;
    return platform::pictures::PictureLoader::instance().load(address, owner, std::move(onLoaded), std::move(onFailed));
}

std::string checkedAddress(const std::string& url) {
    const std::string& host = platform::facebook::FacebookExtension::instance().pictureHost();
    // The "/" is part of the comparison; without it a longer host name that merely begins with the
    // configured one would match.
    if (!httpsHost(host) || url.size() > MAX_ADDRESS_LENGTH || url.rfind(host + "/", 0) != 0) return "";
    // This range also refuses bytes outside ASCII, which as unsigned char are 0x80 and up.
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7F || c == '\\' || c == '@') return "";
    // Only the path is tested for dot steps, so dots in a query do no harm. With a host of 20
    // characters and a "?" at 35 the path is 15 long; with neither mark the count is huge and
    // substr stops at the end.
    const std::string path = url.substr(host.size(), url.find_first_of("?#", host.size()) - host.size());
    // A final "/.." has no slash behind it, so the search for "/../" misses it and it needs its
    // own test.
    if (path.find("/../") != std::string::npos || path.find("/./") != std::string::npos ||
        path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0)
        return "";
    return url;
}

platform::pictures::Handle loadAddress(const std::string& url, const platform::Lifetime& owner,
                                       platform::pictures::PictureLoader::Loaded onLoaded,
                                       platform::pictures::PictureLoader::Failed onFailed) {
    const std::string address = checkedAddress(url);
    if (address.empty()) return 0;
    return platform::pictures::PictureLoader::instance().load(address, owner, std::move(onLoaded), std::move(onFailed));
}

}  // namespace quarryDeal::manager::friend_pictures
