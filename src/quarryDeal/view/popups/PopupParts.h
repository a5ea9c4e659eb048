// Small building blocks shared by the popups of the level flow.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "quarryDeal/model/Objective.h"

namespace quarryDeal::view::popup_parts {

// A child of `parent` by name, as a container / text field, or null.
std::shared_ptr<platform::display::DisplayObjectContainer> groupIn(const platform::display::DisplayObjectContainer* parent,
                                                                   const std::string& name);
std::shared_ptr<platform::display::TextField> textIn(const platform::display::DisplayObjectContainer* parent,
                                                     const std::string& name);

// Writes `text` into the named text field in that font, shrunk to fit its
// box, white unless the layout's colour is kept; nothing when there is no
// such field. Gives the field.
std::shared_ptr<platform::display::TextField> fillText(const platform::display::DisplayObjectContainer* parent,
                                                       const std::string& name, const std::string& text,
                                                       const std::string& fontName, bool white = true);

// Empties the named holder and puts in it a button of the theme style, of
// width × height design units (times the design scale), centred on the
// holder's former box and labelled with the text of `labelKey` (none when
// empty). Null when there is no such holder.
std::shared_ptr<platform::ui::Button> buttonIn(const platform::display::DisplayObjectContainer* parent,
                                               const std::string& holderName, const std::string& styleName,
                                               double width, double height, const std::string& labelKey = "");

// Puts the object's pivot in the middle of its own box and moves it by as
// much, so that it keeps its place and scales and turns about its centre.
void centrePivot(platform::display::DisplayObject& object);

// The objectives as the level popups list them: all cards and time behind
// the others, each part in its given order.
std::vector<model::ObjectivePtr> displayOrder(const std::vector<model::ObjectivePtr>& objectives);

// The share button of the end popups in that holder: 250 × 58, 30 units left
// of its place; logged in to Facebook, a green button labelled "button_share"
// with the Facebook sign at its left; otherwise the Facebook style, unlabelled.
std::shared_ptr<platform::ui::Button> shareButtonIn(const platform::display::DisplayObjectContainer* parent,
                                                    const std::string& holderName, bool loggedIn);

// The invite button of the level popups, whose tap runs `onTap`: logged in
// to Facebook, a small green button of 120 × 40 labelled "button_invite";
// otherwise the Facebook style, 180 × 60, moved 30 × 20 design units up and
// to the left, unlabelled.
std::shared_ptr<platform::ui::Button> inviteButtonIn(const platform::display::DisplayObjectContainer* parent,
                                                     const std::string& holderName, std::function<void()> onTap,
                                                     const platform::Lifetime& owner);
// Opens the invite popup on the default layer.
void openInvitePopup();

// The Facebook sign inside a share button, 20 units from its left edge and
// centred, with the label moved 22 units right to make room for it.
void addFacebookSign(platform::ui::Button& button);

// Shows a loaded picture in the container, side × side, in place of what it
// held; nothing for a null texture or container.
void showPicture(const std::shared_ptr<platform::display::DisplayObjectContainer>& container,
                 platform::display::TexturePtr texture, double side);

// The database id of the catalogue's first heart item (the item of a life
// sent to a friend); "" when the catalogue has none.
std::string firstHeartItemId();

}  // namespace quarryDeal::view::popup_parts
