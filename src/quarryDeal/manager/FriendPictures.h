// People's pictures by their Facebook id (or by an address from server data): the game's address rules over the
// platform's picture loader (platform::pictures::PictureLoader). Used by the
// map's faces and by the leaderboard rows, the area gate and the social
// popups.
//
// The address is the picture service's square picture of the id, N × N, on
// the configured host (FacebookExtension::pictureHost, a setting): only an
// https host is used, and only an id of digits (the service's ids are
// numbers), escaped as one path segment, so no id can change where the
// address leads. An empty or other id makes no request. Failures (no
// transfer, a refused status, an oversized or unreadable picture) are
// silent: the caller's onFailed, if any, is called and nothing is shown.
#pragma once

#include <string>

#include "platform/pictures/PictureLoader.h"

namespace quarryDeal::manager::friend_pictures {

// "" when the id or the host is not allowed.
std::string addressOf(const std::string& facebookId, int size);

// 0 and nothing called when the address is not allowed; otherwise the load's
// handle (cancel it with PictureLoader::instance().cancel, or let `owner` go).
platform::pictures::Handle load(const std::string& facebookId, int size, const platform::Lifetime& owner,
                                platform::pictures::PictureLoader::Loaded onLoaded,
                                platform::pictures::PictureLoader::Failed onFailed = {});

// A picture address given with server data (a friend record's
// "picture"."data"."url"), kept only when it leads over https to the
// configured host: it starts with the host and a "/", and holds no blank,
// control character, backslash, "@" or ".." path step. "" otherwise.
std::string checkedAddress(const std::string& url);

// As load(), for an address given with server data (checkedAddress).
platform::pictures::Handle loadAddress(const std::string& url, const platform::Lifetime& owner,
                                       platform::pictures::PictureLoader::Loaded onLoaded,
                                       platform::pictures::PictureLoader::Failed onFailed = {});

}  // namespace quarryDeal::manager::friend_pictures
