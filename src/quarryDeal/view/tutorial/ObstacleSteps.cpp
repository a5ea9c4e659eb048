/*
 * Explains an obstacle on a faded screen: a cloud with text, an OK button that advances the
 * tutorial, and a dark panel under a small example made of cards and pictures. The base step does
 * all the building from a layout record and a list of elements; the derived steps supply just
 * those two. Sizes and positions in them are design units, which the base passes through scaled. A
 * step whose layout stops the minigame clock detaches it when built and attaches it again in
 * clean, so clean has to run for the clock to return.
 */
#include "quarryDeal/view/tutorial/ObstacleSteps.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/Language.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/CardDefinition.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/view/Theme.h"

namespace quarryDeal::view {

using model::SpecialTypes;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double CLOUD_X = 170;  // design units, where the base puts the cloud

using Element = ObstacleLevelStep::Element;

// A non-empty texture name is what makes buildExample treat the element as a picture.
Element pic(const char* texture, double x, double y) {
    Element e;
    e.texture = texture;
    e.x = x;
    e.y = y;
    return e;
}

// Leaves the texture empty, which buildExample reads as a playing card. An empty special makes a
// plain card.
Element card(const char* rank, const char* suit, double x, double y, const char* special = "", bool shadow = true) {
    Element e;
    e.rank = rank;
    e.suit = suit;
    e.special = special;
    e.x = x;
    e.y = y;
    e.shadow = shadow;
    return e;
}

// The offsets count from the card listed most recently before the star, and the star is centred on
// that point. After a card at (370, 0), starAt(-38, -45, 1) is centred on (332, -45).
Element starAt(double dx, double dy, double scale) {
    Element e = pic("star_tutorial", dx, dy);
    e.byCentre = true;
    e.fromLastCard = true;
    e.scale = scale;
    return e;
}

// Works on its own copy, so it can wrap another helper's result inside a list.
Element faded(Element e, double alpha) {
    e.alpha = alpha;
    return e;
}

// Takes degrees; buildExample converts them to radians.
Element turned(Element e, double degrees) {
    e.turnDeg = degrees;
    return e;
}

}  // namespace

// The layout is kept in _layout because clean reads the clock flag again.
ObstacleLevelStep::ObstacleLevelStep(interfaces::ITutorialLevel& level, const Layout& layout,
                                     const std::vector<Element>& example)
    : TutorialStep(level), _layout(layout) {
    showFade();
    constructInfoCook(manager::LanguageManager::byKey(layout.textKey), 280, 100, 18);
    auto cloud = cloudContainer();
    // Replaces the size the cloud was just built with by the one from the layout.
    bgImage()->setSize(scaled(layout.cloudWidth), scaled(layout.cloudHeight));
    // The margin of 20 is taken off either after or before scaling. If scaled doubled its
    // argument, a cloud 570 wide would leave 1140 - 20 = 1120 for the text one way and 1100 the
    // other.
    const double textWidth =
        layout.textWidthInStageUnits ? scaled(layout.cloudWidth) - 20 : scaled(layout.cloudWidth - 20);
    infoTextField()->setBoxSize(textWidth, infoTextField()->boxHeight());

    _okButton = std::make_shared<platform::ui::Button>();
    _okButton->setStyleName(Theme::GREEN_BUTTON);
    _okButton->setLabel("OK");
    _okButton->setSize(scaled(OK_WIDTH), scaled(OK_HEIGHT));
    // Centred across the cloud; the cut to whole design units comes before scaling.
    _okButton->setPosition(scaled(CLOUD_X + std::trunc(layout.cloudWidth / 2 - OK_WIDTH / 2)), scaled(layout.okTop));
    _okButton->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { advanceTutorial(); },
                                _lifetime);
    cloud->addChild(_okButton);

    // The panel shares the cloud's middle line: a cloud 530 wide and a panel 490 wide put its left
    // edge at 170 + 265 - 245 = 190.
    showDarkBackground(scaled(std::trunc(CLOUD_X + layout.cloudWidth / 2 - layout.panelWidth / 2)),
                       scaled(layout.panelTop), scaled(layout.panelWidth), scaled(layout.panelHeight));

    buildExample(example);
    // The bounds are known only after the example is filled. With the pivot in their middle, the
    // position below sets the example's centre, however far its elements reach to the left of or
    // above its origin.
    const auto box = _example->getBounds(_example.get());
    _example->setPivot(box.x + box.width / 2, box.y + box.height / 2);
    _example->setPosition(scaled(std::trunc(CLOUD_X + layout.cloudWidth / 2)), scaled(layout.exampleCentreY));
    cloud->addChild(_example);

    // Moves everything already added to the cloud along with it. The vertical amount is
    // subtracted, so a positive value moves the cloud up.
    cloud->setPosition(cloud->x() + scaled(layout.cloudMoveX), cloud->y() - scaled(layout.cloudMoveY));
    pointer()->setRotation(PI / 2);
    pointer()->setPosition(scaled(170), scaled(550));

    constructHintCat();
    blockAll();

    // Paired with the attach in clean, under the same flag.
    if (layout.stopsMinigameClock) {
        auto& clocks = manager::JugglerManager::instance();
        clocks.detach(clocks.minigame());
    }
}

// Elements are added in list order, so later ones lie over earlier ones; the lists name the arrows
// first to keep them beneath the cards.
void ObstacleLevelStep::buildExample(const std::vector<Element>& elements) {
    _example = std::make_shared<platform::display::Sprite>();
    _example->setTouchable(false);
    platform::display::Point lastCard;
    for (const Element& e : elements) {
        if (e.texture.empty()) {
            const int rank = model::CardMap::rankIndexOf(e.rank), suit = model::CardMap::suitIndexOf(e.suit);
            // A negative index is raised to 0 before the cast, since -1 as unsigned would become a
            // huge rank or suit.
            auto made = std::make_shared<model::Card>(static_cast<unsigned>(std::max(rank, 0)),
                                                      static_cast<unsigned>(std::max(suit, 0)));
            // The card has to be made special before its view is created from it.
            if (!e.special.empty()) {
                model::CardDefinition definition;
                definition.isSpecialCard = true;
                definition.specialType = e.special;
                definition.specialIndex = 1;
                made->initWithBoardDefinition(definition);
            }
            auto view = CardView::make(made);
            // A card marked face down is simply left inactive.
            if (!e.faceDown) view->setActive(true);
            const auto& button = view->view();
            button->setPosition(scaled(e.x), scaled(e.y));
            button->setAlpha(e.alpha);
            button->setTouchable(false);
            _example->addChild(button);
            if (e.shadow) addCardShadow(button, _example);
            // The example holds just the buttons; the views are kept here so that clean can reach
            // them.
            _cards.push_back(view);
            // Stored after scaling, so the scaled offsets of later pictures can be added directly.
            lastCard = {button->x(), button->y()};
            continue;
        }
        auto image = picture(e.texture);
        // Scaled before it is placed, because the centring below uses the resulting width and
        // height.
        image->setScale(e.scale);
        image->setAlpha(e.alpha);
        // A picture with this flag must follow its card in the list, and any card in between would
        // take over as the reference.
        const double x = scaled(e.x) + (e.fromLastCard ? lastCard.x : 0);
        const double y = scaled(e.y) + (e.fromLastCard ? lastCard.y : 0);
        if (e.byCentre)
            image->setPosition(x - image->width() / 2, y - image->height() / 2);
        else
            image->setPosition(x, y);
        // Turned last, so that the centring uses the size of the upright picture. 180 degrees
        // becomes PI.
        image->setRotation(e.turnDeg * PI / 180.0);
        _example->addChild(image);
    }
}

void ObstacleLevelStep::clean() {
    // A second call must not attach the clock again.
    if (isCleaned()) return;
    // The OK button can no longer advance the tutorial while the step is taken down.
    if (_okButton) _okButton->removeEventListeners(platform::ui::UiEvents::TRIGGERED);
    for (const auto& view : _cards)
        if (view) view->clean();
    TutorialStep::clean();
    if (_layout.stopsMinigameClock) {
        auto& clocks = manager::JugglerManager::instance();
        clocks.attach(clocks.minigame());
    }
}

// ------------------------------------------------------------ the three explanations

FireCardLevelStep::FireCardLevelStep(interfaces::ITutorialLevel& level)
    : ObstacleLevelStep(level,
                        {config::Language::FIRE_OBSTACLE_TUTORIAL_DESCRIPTION, 530, 400, false, 572, 325, 490, 240, 445,
                         70, 200, false},
                        {
                            pic("tutorial_arrow_green", 85, -75),
                            pic("tutorial_arrow_green", 85, 30),
                            pic("tutorial_summary_green", 215, -20),
                            pic("tutorial_fire", -60, -98),
                            pic("tutorial_fire", -60, -20),
                            faded(pic("tutorial_fire", 255, -98), 0.3),
                            card("7", "HEART", 0, 0, SpecialTypes::SPECIAL_CARD_ON_FIRE),
                            card("6", "ACORN", 160, -60),
                            card("8", "KIER", 160, 50),
                            card("7", "HEART", 310, 0),
                        }) {}

// The element list comes from a lambda called on the spot, because the sponge needs fields that
// the helpers do not set.
SpongeLevelStep::SpongeLevelStep(interfaces::ITutorialLevel& level)
    : ObstacleLevelStep(level,
                        {config::Language::SPONGE_OBSTACLE_TUTORIAL_DESCRIPTION, 530, 350, false, 522, 325, 490, 190,
                         420, 70, 200, true},
                        [] {
                            // Centred 4 right of and 7 below the card listed just before it: that
                            // card is at (240, 0), so the sponge's centre is at (244, 7).
                            Element sponge = pic("sponge_cleaning", 4, 7);
                            sponge.byCentre = true;
                            sponge.fromLastCard = true;
                            // The order matters here: the sponge has to stay ahead of the card at
                            // 370, and the five stars after it, so that each refers to its own
                            // card.
                            return std::vector<Element>{
                                pic("tutorial_arrow_green", 160, -20),
                                pic("tutorial_summary_green", 285, -20),
                                pic("tutorial_plus_green", 45, -20),
                                card("7", "HEART", 0, 0, SpecialTypes::SPECIAL_CARD_FLY_FLAP),
                                card("6", "ACORN", 120, 0, SpecialTypes::SPECIAL_CARD_FLY),
                                card("6", "ACORN", 240, 0),
                                sponge,
                                card("6", "ACORN", 370, 0),
                                starAt(-38, -45, 1),
                                starAt(-35, 43, 0.7),
                                starAt(39, -32, 0.7),
                                starAt(38, 30, 0.7),
                                starAt(5, 5, 0.7),
                            };
                        }()) {}

// Shows four states side by side, in columns starting at 0, 140, 280 and 420, with an arrow
// between neighbours.
RibbonLevelStep::RibbonLevelStep(interfaces::ITutorialLevel& level)
    : ObstacleLevelStep(level,
                        {config::Language::RIBBON_OBSTACLE_TUTORIAL_DESCRIPTION, 570, 450, true, 622, 335, 530, 280,
                         480, 50, 200, true},
                        [] {
                            // Stays inactive in the first column, partly covered by the "5" listed
                            // after it.
                            Element down = card("7", "KIER", 0, 20, SpecialTypes::SPECIAL_CARD_DIRTY);
                            down.faceDown = true;
                            // The faded "5" is made without a shadow, since the alpha is set on
                            // the card's button alone. Each turned ribbon piece is paired with an
                            // upright one, 40 to the right of it and 110 lower.
                            return std::vector<Element>{
                                pic("tutorial_arrow_green", 330, -40),
                                pic("tutorial_arrow_green", 190, -40),
                                pic("tutorial_arrow_green", 50, -40),
                                card("6", "ACORN", 0, -90, SpecialTypes::SPECIAL_CARD_DIRTY),
                                card("6", "ACORN", 140, -90, SpecialTypes::SPECIAL_CARD_DIRTY),
                                card("6", "ACORN", 280, -90),
                                card("6", "ACORN", 420, -90),
                                down,
                                card("5", "HEART", 40, 50, SpecialTypes::SPECIAL_CARD_DIRTY),
                                pic("card_vanishing", 100, -40),
                                faded(card("5", "HEART", 180, 50, SpecialTypes::SPECIAL_CARD_DIRTY, false), 0.3),
                                pic("cloud_0006", 125, -15),
                                card("7", "KIER", 280, 20),
                                card("7", "KIER", 420, 20),
                                pic("card_ribbon_vanishing", 260, -145),
                                turned(pic("card_ribbon_vanishing", 300, -35), 180),
                                pic("card_ribbon_vanishing", 260, -35),
                                turned(pic("card_ribbon_vanishing", 300, 75), 180),
                            };
                        }()) {}

}  // namespace quarryDeal::view
