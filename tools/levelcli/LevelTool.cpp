/*
 * Reads localConfig.json into the game's global state, builds one level definition from it and
 * drives that level through a MinigameController without a screen. run() fills the globals, then
 * starts a Session, which steps a virtual clock frame by frame until the deal is done and
 * remembers the dealt board. Each tap goes through the headless view or the event dispatcher, gets
 * some virtual time, and is described by comparing the state before and after it. Order matters:
 * the globals are filled before the level is looked up, and the taps are checked only after the
 * deal, because board indexes depend on it.
 */
#include "LevelTool.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>

#include "platform/anim/Juggler.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/MinigameResult.h"
#include "quarryDeal/model/Objective.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/testing/ComboRewardFlights.h"
#include "quarryDeal/testing/HeadlessMinigameView.h"
#include "quarryDeal/utils/RemoteDataParser.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace levelcli {

namespace qd = quarryDeal;
using qd::controller::MinigameController;
using qd::model::CardList;
using qd::model::CardPtr;
using platform::Value;

namespace {

// Time given to every move for its motions (flights, flips, end buttons).
constexpr double MOVE_TIME_S = 1.5;
// One step of the virtual clock. The waiting loops count in it, so MOVE_TIME_S is 90 frames and
// DEAL_LIMIT_S is about 3600.
constexpr double FRAME_S = 1.0 / 60.0;
// The longest a deal or an end show may take before the tool gives up waiting.
constexpr double DEAL_LIMIT_S = 60.0;
constexpr double END_LIMIT_S = 120.0;

using qd::model::BoosterNames;

// A booster tap: "Bn" (undo and shuffle fire at once) or "Bn:bK".
struct BoosterTap {
    // Index into BoosterNames::BOOSERS, 0 to 4 once readBooster() has accepted a tap; -1 means not
    // read yet.
    int booster = -1;
    std::string target;  // "bK" or empty
};

// A null card gives "none", so callers can pass an empty hand without a check.
std::string cardText(const CardPtr& card) {
    if (!card) return "none";
    return card->cardName + " " + card->cardSuit;
}

// The separator goes in only once `out` holds text, so {"b3", "b5"} gives "b3, b5" and an empty
// list gives an empty string.
std::string join(const std::vector<std::string>& parts, const std::string& sep = ", ") {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

// Failure is reported through `error`, which is left alone on success, so the caller has to pass
// an empty string and test it afterwards. Valid JSON whose root is not an object, such as [1, 2],
// is refused too, because run() reads named keys from the root.
Value readJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return {};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    bool ok = true;
    Value v = Value::parse(buffer.str(), &ok);
    if (!ok || !v.isObject()) {
        error = path + " is not a JSON object";
        return {};
    }
    return v;
}

// One level being played: the controller on a headless view, the clock,
// and the deal order that names the board cards.
class Session {
public:
    // Keeps a reference to the stream, which must outlive the session.
    Session(std::ostream& out) : _out(out) {}
    // The popup opener set in start() captures `this`. It is cleared here, after the controller's
    // clean-up, so that the popup factory is not left calling into a destroyed session.
    ~Session() {
        if (_controller) _controller->clean();
        qd::view::PopupFactory::instance().setOpener({});
    }

    // Deals the level and returns when the controller accepts moves or the time limit is reached.
    // The caller must test playing() to tell the two apart.
    void start(const std::shared_ptr<qd::model::LevelDefinition>& level, const std::vector<bool>& softBoosters) {
        qd::manager::JugglerManager::instance().init(_root);
        // The tool sends no request and buys nothing.
        auto& services = MinigameController::services();
        // The services object is reached by reference and nothing here puts the old values back,
        // so these settings outlast the session.
        services.makeProgressManager = nullptr;
        services.purchases = nullptr;
        // Popups are named in the output, not shown.
        qd::view::PopupFactory::instance().setOpener(
            [this](const std::string& name, const Value& data, const std::string&) {
                // The names pile up in opening order for printSummary(). The caller still gets a
                // BasePopup built from its data, so it has an object to work with.
                _popups.push_back(name);
                return std::make_shared<qd::view::BasePopup>(data);
            });
        // Taken before the controller is initialised, so a coin or a life that init() itself takes
        // or gives counts in the differences printed at the end.
        if (auto& player = qd::config::GlobalConfig::player) {
            _coinsBefore = player->softCurrency();
            _livesBefore = player->lives();
        }
        _hud = std::make_unique<qd::testing::ComboRewardFlights>();
        _view = std::make_shared<qd::testing::HeadlessMinigameView>();
        _controller = std::make_shared<MinigameController>(_view);
        Value flags = Value::array();
        for (bool b : softBoosters) flags.push(b);
        // The level travels as a reference inside the Value, and the four flags as an array in the
        // order they have in Options.
        _controller->init(Value::object({{"levelDefinition", Value::ref<qd::model::LevelDefinition>(level)},
                                         {"softBoosters", flags}}));
        // Each pass runs exactly one frame, so the wait stops at the first frame in which the
        // controller is playing.
        for (double t = 0; t < DEAL_LIMIT_S && !_controller->playing(); t += FRAME_S) advance(FRAME_S);
        // This copy fixes the names b0, b1 and so on for the whole session. The controller's own
        // board list changes as cards leave, so indexing that one would make b7 mean another card
        // after a match.
        _dealt = _controller->board();
    }

    bool playing() const { return _controller && _controller->playing(); }

    // Call it before the first play(): the board part prints the dealt list with the cards'
    // present state.
    void printDeal(const qd::model::LevelDefinition& level, std::uint64_t seed) {
        const auto& c = *_controller;
        _out << "level " << level.countryName() << "/" << level.levelName() << " (global " << level.globalLevelNumber()
             << "), seed " << seed << ": board " << _dealt.size() << ", deck " << c.deck().size() << ", jokers "
             << c.jockers().size() << ", reserve " << c.reservedDeck().size()
             << (c.forceFail ? ", steered" : "") << "\n";
        _out << "board (lowest first):\n";
        for (std::size_t i = 0; i < _dealt.size(); ++i) {
            const CardPtr& card = _dealt[i];
            // Each line gets its own stream, so the std::left set here does not stick to `_out`.
            // setw holds for the next item only, which is why every column sets it again.
            std::ostringstream line;
            line << "  " << std::left << std::setw(5) << ("b" + std::to_string(i)) << std::setw(11) << cardText(card)
                 << std::setw(10) << (card->isActive ? "face up" : "face down")
                 << (_view->isCardOnTop(card) ? "top" : "covered");
            if (card->isLevelObjective()) line << ", goal";
            if (card->isSpecialCard) line << ", " << card->specialType;
            _out << line.str() << "\n";
        }
        _out << "hand: " << cardText(c.handCard()) << "\n";
        // The last element of the deck is its top card, so the list is turned round to print the
        // next draw first; the reserve is handled the same way.
        _out << "deck (top first): " << listText(reversed(c.deck())) << "\n";
        _out << "jokers: " << listText(c.jockers()) << "\n";
        _out << "reserve (next first): " << listText(reversed(c.reservedDeck())) << "\n";
        _out << "boosters: " << boosterCounts() << "\n";
    }

    // Whether a tap can be read, with a line on `err` when it cannot.
    bool readable(const std::string& tap, std::ostream& err) const {
        if (tap == "d" || tap == "j" || tap == "e" || tap == "q") return true;
        if (!tap.empty() && tap[0] == 'B') {
            BoosterTap b;
            if (!readBooster(tap, b)) {
                err << "qd-level: unknown booster tap \"" << tap << "\" (B0 to B4, or Bn:bK for a board card)\n";
                return false;
            }
            return b.target.empty() || readable(b.target, err);
        }
        std::size_t index = 0;
        if (tap.size() > 1 && tap[0] == 'b' && readIndex(tap.substr(1), index)) {
            if (index < _dealt.size()) return true;
            err << "qd-level: no board card " << tap << " (the deal has "
                << (_dealt.empty() ? std::string("none") : "b0 to b" + std::to_string(_dealt.size() - 1)) << ")\n";
            return false;
        }
        err << "qd-level: unknown tap \"" << tap << "\" (bN, d, j, e, q, Bn or Bn:bK)\n";
        return false;
    }

    // Plays one readable tap and prints its line.
    void play(std::size_t number, const std::string& tap) {
        // Taps listed after the end are still numbered and printed, but change nothing.
        if (_controller->levelEnded()) {
            _out << number << ". " << tap << ": ignored, the level has ended\n";
            return;
        }
        // The view's call log keeps growing, so its present length marks where this tap's calls
        // begin. Shakes from earlier taps are left out that way.
        const std::size_t callsBefore = _view->calls().size();
        const CardPtr handBefore = _controller->handCard();
        const std::size_t deckBefore = _controller->deck().size();
        // Four lists parallel to `_dealt`: entry i describes card bi before the tap. The cards
        // themselves change in place, so the old values must be copied out now.
        std::vector<bool> faceUpBefore, onBoardBefore, specialBefore;
        std::vector<unsigned> rankBefore;
        for (const auto& card : _dealt) {
            faceUpBefore.push_back(card->isActive);
            onBoardBefore.push_back(onBoard(card));
            specialBefore.push_back(card->isSpecialCard);
            rankBefore.push_back(card->cardId);
        }
        // A copy, not a reference: the check for a burnt card needs the hand as it was before the
        // tap.
        const auto handListBefore = _controller->hand();

        std::string what;
        if (tap[0] == 'B') {
            what = playBooster(tap);
        } else if (tap == "q") {
            // There is no button to tap for this, so the exit event is sent directly, and the time
            // that follows lets its effects run.
            qd::event::GameEventDispatcher::instance().dispatchEventWith(qd::event::EventNames::EXIT_GAME);
            advance(MOVE_TIME_S);
            what = "quit through the pause popup";
        } else if (tap.size() > 1 && tap[0] == 'b') {
            std::size_t index = 0;
            // The result can be ignored because readable() has already accepted the tap; the same
            // goes for the index range.
            readIndex(tap.substr(1), index);
            const CardPtr card = _dealt.at(index);
            const bool wasOnBoard = onBoard(card);
            if (!wasOnBoard) {
                what = "not on the board any more";
            } else if (!_view->tapBoardCard(card)) {
                what = "ignored, the board takes no touches now";
            } else {
                // The outcome is known only after the motions have run. The tests then go from the
                // clearest sign to the weakest: the card has left the board, the view shook it, or
                // the hand changed while the card stayed. If none holds, the tap had no effect.
                advance(MOVE_TIME_S);
                if (!onBoard(card))
                    what = "matched " + cardText(card) + " onto " + cardText(handBefore);
                else if (shaken(callsBefore, card))
                    what = "refused " + cardText(card) + " onto " + cardText(handBefore);
                else if (_controller->handCard() != handBefore)
                    what = "played " + cardText(card) + " onto " + cardText(handBefore);
                else
                    what = "nothing, the card is face down or covered";
            }
        } else if (tap == "d") {
            // Two ways to find the deck empty: the view refuses the tap and the deck was already
            // at 0, or it takes the tap and the deck does not shrink.
            if (!_view->tapDeck()) {
                what = deckBefore == 0 ? "the deck is empty" : "ignored, the deck takes no touches now";
            } else {
                advance(MOVE_TIME_S);
                if (_controller->deck().size() < deckBefore)
                    what = "drew " + cardText(_controller->handCard());
                else
                    what = "the deck is empty";
                std::vector<std::string> missed;
                // Cards the view shook during the draw are listed as missed, each with its board
                // index.
                for (const auto& card : shakenCards(callsBefore)) missed.push_back(name(card));
                if (!missed.empty()) what += "; missed " + join(missed);
            }
        } else if (tap == "j") {
            if (!_view->tapJocker()) {
                what = "ignored, the joker slot takes no touches now";
            } else {
                advance(MOVE_TIME_S);
                // A changed hand card is the sign that a joker was played; the tap itself being
                // accepted does not prove it.
                what = _controller->handCard() != handBefore ? "joker onto " + cardText(handBefore) : "no joker to use";
            }
        } else {
            // Only "e" can get here, since readable() let no other tap through.
            what = _view->tapEndGame() ? "END GAME" : "ignored, the END GAME button is not shown";
            advance(MOVE_TIME_S);
        }

        // What follows works for every kind of tap. It compares each dealt card with its saved
        // state, so side effects on cards that were not tapped are reported as well.
        std::vector<std::string> turned, removed, cleaned, changed, back, restored;
        const auto& hand = _controller->hand();
        for (std::size_t i = 0; i < _dealt.size(); ++i) {
            const CardPtr& card = _dealt[i];
            if (!faceUpBefore[i] && card->isActive) turned.push_back(name(card));
            // A matched card moves into the hand and is already named in the main text, so only a
            // card found in neither place counts as removed.
            if (onBoardBefore[i] && !onBoard(card) && std::find(hand.begin(), hand.end(), card) == hand.end())
                removed.push_back(name(card));
            // Limited to cards still on the board, so a special card that left is not listed here.
            // The type text is read after the flag has gone off.
            if (specialBefore[i] && !card->isSpecialCard && onBoard(card))
                cleaned.push_back(name(card) + " (" + card->specialType + ")");
            // The list shows the new rank, because name() reads the card as it is now.
            if (onBoard(card) && rankBefore[i] != card->cardId) changed.push_back(name(card));
            // Works because `_dealt` still holds cards that have left the board, for example when
            // an undo returns one.
            if (!onBoardBefore[i] && onBoard(card)) back.push_back(name(card));
            if (!specialBefore[i] && card->isSpecialCard) restored.push_back(name(card) + " (" + card->specialType + ")");
        }
        if (!turned.empty()) what += "; turned up " + join(turned);
        if (!removed.empty()) what += "; removed " + join(removed);
        if (!cleaned.empty()) what += "; special off " + join(cleaned);
        if (!changed.empty()) what += "; now " + join(changed);
        if (!back.empty()) what += "; back on the board " + join(back);
        if (!restored.empty()) what += "; special back " + join(restored);
        // A burnt hand card has left every pile.
        if (!handListBefore.empty()) {
            // Only the front card of the old hand is tested. It counts as burnt when it is now in
            // neither hand, board nor deck.
            const CardPtr& front = handListBefore.front();
            const auto& deck = _controller->deck();
            if (std::find(hand.begin(), hand.end(), front) == hand.end() && !onBoard(front) &&
                std::find(deck.begin(), deck.end(), front) == deck.end())
                what += "; burnt " + cardText(front);
        }

        const auto& c = *_controller;
        _out << number << ". " << tap << ": " << what << " | combo " << c.comboCount() << ", points "
             << c.currentPoints() << ", hand " << cardText(c.handCard()) << ", deck " << c.deck().size() << ", jokers "
             << c.jockers().size();
        if (_view->endButtonsShown()) _out << ", end buttons shown";
        if (c.levelEnded()) _out << ", level ended";
        _out << "\n";
    }

    // Arms the booster and taps its target; undo and shuffle fire at once.
    std::string playBooster(const std::string& tap) {
        BoosterTap b;
        readBooster(tap, b);
        const std::string booster = BoosterNames::BOOSERS[static_cast<std::size_t>(b.booster)];
        const unsigned before = boosterCount(booster);
        // Returns before the event is sent, so an empty stock neither arms anything nor uses up
        // virtual time.
        if (before == 0) return booster + ": none left";
        // The event comes before the tap on the card, so that the tap finds the booster armed.
        qd::event::GameEventDispatcher::instance().dispatchEventWith(MinigameController::ENABLE_BOOSTER, false,
                                                                     booster);
        std::string what = booster;
        if (!b.target.empty()) {
            std::size_t index = 0;
            readIndex(b.target.substr(1), index);
            const CardPtr card = _dealt.at(index);
            what += " on " + name(card);
            if (!onBoard(card))
                what += ": not on the board any more";
            else if (!_view->tapBoardCard(card))
                what += ": ignored, the board takes no touches now";
        } else if (!_controller->activatedBooster().empty()) {
            what += " armed";
        }
        advance(MOVE_TIME_S);
        const unsigned after = boosterCount(booster);
        if (after < before)
            what += ": used, " + std::to_string(after) + " left";
        else if (_controller->activatedBooster().empty())
            what += ": refused, " + std::to_string(after) + " left";
        return what;
    }

    // A level still running prints just the first line, a quit level adds its report at once, and
    // a level that ended otherwise is run on until its result exists.
    void printSummary() {
        const auto& c = *_controller;
        _out << "end: " << c.board().size() << " cards left on the board, points " << c.currentPoints()
             << (c.levelQuit() ? ", level quit" : c.levelEnded() ? ", level ended" : ", level still running") << "\n";
        if (c.levelQuit()) _out << "report LevelFinished: " << c.levelReport().toJsonText() << "\n";
        if (!c.levelEnded() || c.levelQuit()) return;
        // The end show, then the result and its popup.
        for (double t = 0; t < END_LIMIT_S && !c.result(); t += FRAME_S) advance(FRAME_S);
        const auto& result = c.result();
        if (!result) {
            _out << "result: the end show did not end\n";
            return;
        }
        std::vector<std::string> stars, awards;
        for (const auto& objective : result->objectives) {
            // Stars and awards are filled in the same pass, so the two printed lists match
            // position by position.
            stars.push_back(objective->isCompleted() ? "1" : "0");
            awards.push_back(std::to_string(objective->award()));
        }
        const auto& player = qd::config::GlobalConfig::player;
        // showpos marks gains with a plus sign. It stays set on the stream, so noshowpos must
        // follow or later numbers would carry the sign too.
        _out << "result: " << (result->gameWon ? "won" : "lost") << ", points " << result->points << ", stars ["
             << join(stars, " ") << "], coins per star [" << join(awards, " ") << "], tip " << result->tip
             << ", silver " << std::showpos << (player ? player->softCurrency() - _coinsBefore : 0) << ", lives "
             << (player ? player->lives() - _livesBefore : 0) << std::noshowpos << "\n";
        _out << "report LevelFinished: " << c.levelReport().toJsonText() << "\n";
        _out << "popup: " << (_popups.empty() ? std::string("none") : join(_popups)) << "\n";
    }

private:
    // Moves the clock first, then the animations, then lands the reward flights, so animations see
    // the new time in each frame. Time takes milliseconds and the juggler seconds. The small 1e-9
    // margin absorbs rounding in the summed frames: advance(FRAME_S) runs one frame, never two.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME_S) {
            platform::Time::advance(FRAME_S * 1000.0);
            _root->advanceTime(FRAME_S);
            if (_hud) _hud->land();
        }
    }
    // Accepts "B3" or "B1:b4" and refuses "B7", "B12" and "B1:". In "B1:b4" the target starts at
    // position 3, giving "b4", and its digits follow the b. The limit of 4 also keeps the index
    // valid for BOOSERS. Whether the card exists is left to readable().
    static bool readBooster(const std::string& tap, BoosterTap& out) {
        if (tap.size() < 2 || tap[0] != 'B' || tap[1] < '0' || tap[1] > '4') return false;
        out.booster = tap[1] - '0';
        if (tap.size() == 2) return true;
        if (tap[2] != ':' || tap.size() < 5 || tap[3] != 'b') return false;
        out.target = tap.substr(3);
        std::size_t index = 0;
        return readIndex(out.target.substr(1), index);
    }
    // No player, or a booster the player has no entry for, counts as 0.
    static unsigned boosterCount(const std::string& booster) {
        const auto& player = qd::config::GlobalConfig::player;
        const auto b = player ? player->getBooster(booster) : nullptr;
        return b ? b->value() : 0;
    }
    static std::string boosterCounts() {
        std::vector<std::string> parts;
        for (const char* booster : BoosterNames::BOOSERS)
            parts.push_back(std::string(booster) + " " + std::to_string(boosterCount(booster)));
        return join(parts);
    }
    // Digits only, so signs and spaces are refused. The limit of six digits keeps stoul far from
    // overflow; the largest value is 999999.
    static bool readIndex(const std::string& text, std::size_t& out) {
        if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
        out = static_cast<std::size_t>(std::stoul(text));
        return true;
    }
    // Asks the controller's present board, not `_dealt`, and compares pointers, so two cards with
    // the same rank and suit are not mixed up.
    bool onBoard(const CardPtr& card) const {
        const auto& board = _controller->board();
        return std::find(board.begin(), board.end(), card) != board.end();
    }
    // Cards that were not on the dealt board, such as those drawn from the deck, have no index and
    // appear by their text alone.
    std::string name(const CardPtr& card) const {
        const auto at = std::find(_dealt.begin(), _dealt.end(), card);
        const std::string index = at == _dealt.end() ? "" : "b" + std::to_string(at - _dealt.begin()) + " ";
        return index + cardText(card);
    }
    std::vector<CardPtr> shakenCards(std::size_t fromCall) const {
        std::vector<CardPtr> cards;
        const auto& calls = _view->calls();
        // The operation must match the view's spelling letter for letter. Calls whose argument is
        // not a card are skipped.
        for (std::size_t i = fromCall; i < calls.size(); ++i)
            if (calls[i].operation == "shakeNotMachedCard")
                if (auto card = calls[i].args.as<qd::model::Card>()) cards.push_back(card);
        return cards;
    }
    bool shaken(std::size_t fromCall, const CardPtr& card) const {
        const auto cards = shakenCards(fromCall);
        return std::find(cards.begin(), cards.end(), card) != cards.end();
    }
    // Takes its list by value, so the controller's own pile keeps its order.
    static CardList reversed(CardList list) {
        std::reverse(list.begin(), list.end());
        return list;
    }
    static std::string listText(const CardList& cards) {
        if (cards.empty()) return "none";
        std::vector<std::string> parts;
        for (const auto& card : cards) parts.push_back(cardText(card));
        return join(parts);
    }

    std::ostream& _out;
    // Created with the session because start() hands it to the JugglerManager and advance() then
    // drives it. Being declared first among the owned objects, it is released after the
    // controller, the view and the flights.
    std::shared_ptr<platform::anim::Juggler> _root = std::make_shared<platform::anim::Juggler>("root");
    std::shared_ptr<qd::testing::HeadlessMinigameView> _view;
    std::unique_ptr<qd::testing::ComboRewardFlights> _hud;
    std::shared_ptr<MinigameController> _controller;
    CardList _dealt;
    std::vector<std::string> _popups;
    std::int64_t _coinsBefore = 0;
    std::int32_t _livesBefore = 0;
};

}  // namespace

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    // Trims blanks at both ends and drops an item that has nothing else, so "b3,, d " gives "b3"
    // and "d".
    auto flush = [&] {
        const auto first = item.find_first_not_of(" \t");
        const auto last = item.find_last_not_of(" \t");
        if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
        item.clear();
    };
    for (char ch : text) {
        if (ch == ',')
            flush();
        else
            item += ch;
    }
    // The last item has no comma after it, so it needs its own flush.
    flush();
    return items;
}

// Returns EXIT_BAD_INPUT when the configuration, area, level, deal or a tap cannot be used.
// Refused moves, a lost level or an end show that runs out of time still return EXIT_OK.
int run(const Options& options, std::ostream& out, std::ostream& err) {
    platform::Log::setStderrLevel(options.verbose ? platform::LogLevel::Debug : platform::LogLevel::Error);

    std::string error;
    const std::string path = options.appDir + "/localConfig.json";
    const Value config = readJsonFile(path, error);
    if (!error.empty()) {
        err << "qd-level: " << error << "\n";
        return EXIT_BAD_INPUT;
    }

    // These settings are global to the process, so they go back to defaults before parsing;
    // otherwise values from an earlier run() could remain.
    qd::config::GlobalConfig::resetToDefaults();
    qd::config::GameSettings::resetToDefaults();
    qd::model::DifficultyBalance::resetForTests();
    qd::utils::RemoteDataParser::parseGameSettings(config.get("x_settings"));
    auto map = qd::utils::RemoteDataParser::parseInitMapData(config.get("x_countries"), config.get("x_countries"));
    qd::config::GlobalConfig::mapData = map;
    // The coins per star of the levels' completion rewards.
    qd::utils::RemoteDataParser::parseEvents(config.get("x_events"), *map);
    qd::config::GlobalConfig::shop = qd::utils::RemoteDataParser::parseShopItem(config.get("x_shop_items"));
    if (auto& player = qd::config::GlobalConfig::player) {
        // The booster list has to be set first, because the inventory is applied to that same
        // list.
        player->setBoosters(qd::utils::RemoteDataParser::parseHardBoostersData(config.get("x_boosters")));
        qd::utils::RemoteDataParser::applyInventory(config.get("x_inventory"), player->boosters());
    }

    const auto area = map->getCountryDataByName(options.area);
    if (!area) {
        err << "qd-level: " << path << " has no area " << options.area << " (it has: " << join(map->getCountries())
            << ")\n";
        return EXIT_BAD_INPUT;
    }
    map->setCurrentCountryId(static_cast<std::int32_t>(area->countryID()));
    const auto record = area->getLevel(options.level);
    if (!record) {
        err << "qd-level: " << options.area << " has no level " << options.level << " (it has 1 to "
            << area->levels().size() << ")\n";
        return EXIT_BAD_INPUT;
    }
    // The controller works from this definition, so the area and level details are copied from the
    // map record one by one.
    auto level = std::make_shared<qd::model::LevelDefinition>(record->cardsDefinition(), record->levelData());
    level->setCountryName(area->countryName());
    level->setCountryID(static_cast<int>(area->countryID()));
    level->setLevelNumber(options.level);
    level->setLevelName(record->levelName());
    level->setGlobalLevelNumber(static_cast<int>(record->globalLevelNum()));

    const std::vector<std::string> taps = splitList(options.taps);
    // Done last before the session, so random numbers drawn while parsing cannot shift the deal
    // that belongs to a seed.
    platform::Time::reset();
    platform::Random::instance().seed(options.seed);
    Session session(out);
    session.start(level, options.softBoosters);
    if (!session.playing()) {
        err << "qd-level: the deal did not end\n";
        return EXIT_BAD_INPUT;
    }
    // All taps are checked before anything is printed or played, so one bad tap at the end of the
    // list leaves `out` empty.
    for (const auto& tap : taps)
        if (!session.readable(tap, err)) return EXIT_BAD_INPUT;
    session.printDeal(*level, options.seed);
    if (taps.empty()) return EXIT_OK;
    for (std::size_t i = 0; i < taps.size(); ++i) session.play(i + 1, taps[i]);
    session.printSummary();
    return EXIT_OK;
}

}  // namespace levelcli
