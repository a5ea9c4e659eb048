// The popup base and the per-layer popup queues: show and hide motions on
// the root clock, "popupHidden" once per popup, the order of a layer's
// queue, independent layers, removal and clearing, disposal after the
// popup's own handlers, centring, and touch highlighting.
#include <cmath>

#include "ScreensTestSupport.h"
#include "platform/filters/Filter.h"
#include "platform/ui/Button.h"
#include "quarryDeal/config/LayerNames.h"

using namespace screens_test;
using platform::Value;
using platform::display::TouchPhase;
using quarryDeal::view::BasePopup;
using QPM = quarryDeal::view::QueuePopupManager;

namespace {

// A popup of the pause layout with the base's buttons: OK ends with "ok".
class PlainPopup : public BasePopup {
public:
    // The layout is built first, because the buttons registered after it belong to its content.
    explicit PlainPopup(Value data = {}) : BasePopup(std::move(data)) {
        createPopup("failPopup");
        registerOkButton();
        registerCloseButton();
    }
    using BasePopup::endWith;
};

// Ends itself inside its own OK handler and looks at itself afterwards.
class SelfEndingPopup : public PlainPopup {
public:
    // Both flags start at the value that fails the test, so a handler that does not run cannot
    // pass for a good result.
    bool disposedInHandler = true, contentInHandler = false;
    void onOkButtonHandler() override {
        setExitCode(OK);
        // clean() ends the popup at once, without the slide out. The lines after it read the
        // popup's own state, which works only while disposal is put off until the handler has
        // returned.
        clean();
        disposedInHandler = isDisposed();
        contentInHandler = content() && okButton() && !content()->isDisposed();
    }
};

// Counts taps on registered objects.
class HilightPopup : public PlainPopup {
public:
    // The pointers serve only to compare identity and do not keep the objects alive.
    std::vector<platform::display::DisplayObject*> triggered;
    void buttonTriggered(const platform::display::DisplayObjectPtr& object) override { triggered.push_back(object.get()); }
};

class Popups : public ScreensTest {};

}  // namespace

TEST_F(Popups, ThreeOnOneLayerShowOneAfterAnotherInTheOrderTheyCame) {
    auto a = std::make_shared<PlainPopup>(), b = std::make_shared<PlainPopup>(), c = std::make_shared<PlainPopup>();
    HiddenLog log;
    for (auto& p : {a, b, c}) log.watch(*p, clock);
    add(a);
    add(b);
    add(c);
    EXPECT_TRUE(onStage(*a));
    EXPECT_FALSE(onStage(*b));
    EXPECT_FALSE(onStage(*c));
    // The length counts the waiting popups only: of three added, one is shown and two wait.
    EXPECT_EQ(queue()->queueLength(), 2u);
    EXPECT_TRUE(queue()->isPopUp(b.get())) << "a waiting popup counts as the layer's";
    // The sound belongs to showing, not to adding: three popups were added but only one has been
    // played in.
    EXPECT_EQ(mixer->count(QPM::SHOW_SOUND), 1);

    advance(BasePopup::SHOW_DURATION + STEP);
    a->autoOKClick();
    // The hide sound comes with the click, at the start of the slide out, while the popup behind
    // it has to wait for the end of the slide.
    EXPECT_EQ(mixer->count(QPM::HIDE_SOUND), 1);
    advance(BasePopup::HIDE_DURATION + STEP);
    EXPECT_FALSE(onStage(*a));
    EXPECT_TRUE(onStage(*b));
    EXPECT_FALSE(onStage(*c));
    EXPECT_EQ(mixer->count(QPM::SHOW_SOUND), 2);

    // This popup has only just come up, so the click also shows that closing works during the
    // slide in and still takes no longer than a full hide.
    b->autoCloseClick();
    advance(BasePopup::HIDE_DURATION + STEP);
    EXPECT_TRUE(onStage(*c));
    EXPECT_EQ(mixer->count(QPM::SHOW_SOUND), 3);
    c->autoCloseClick();
    advance(BasePopup::HIDE_DURATION + STEP);
    EXPECT_FALSE(queue()->isPopupShowing());

    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].exit, Value("ok"));
    EXPECT_EQ(log.entries[1].exit, Value("close"));
    EXPECT_EQ(log.entries[2].exit, Value("close"));
    // Each one a popup later than the one before: shown, then left.
    EXPECT_LT(log.entries[0].at, log.entries[1].at);
    EXPECT_LT(log.entries[1].at, log.entries[2].at);
}

TEST_F(Popups, LayersQueueIndependently) {
    auto first = std::make_shared<PlainPopup>(), waiting = std::make_shared<PlainPopup>();
    auto middle = std::make_shared<PlainPopup>(), top = std::make_shared<PlainPopup>();
    add(first);
    add(waiting);
    add(middle, quarryDeal::config::LayerNames::MIDDLE_POPUP_LAYER);
    add(top, quarryDeal::config::LayerNames::TOP_POPUP_LAYER);
    EXPECT_TRUE(onStage(*middle)) << "the middle layer does not wait for the default one";
    EXPECT_TRUE(onStage(*top));
    EXPECT_FALSE(onStage(*waiting));
    // The popup becomes a child of its layer's own container, so layers can show popups side by
    // side.
    EXPECT_EQ(middle->parent(), gameView->getLayerByName(quarryDeal::config::LayerNames::MIDDLE_POPUP_LAYER).get());

    advance(BasePopup::SHOW_DURATION);
    // Ending the middle popup frees the middle layer only. The waiting one depends on the first
    // popup, which shares its layer.
    middle->autoCloseClick();
    advance(BasePopup::HIDE_DURATION + STEP);
    EXPECT_FALSE(onStage(*waiting)) << "the default layer's popup is still shown";
    EXPECT_TRUE(onStage(*first));
}

TEST_F(Popups, OkReportsOncePointFourSecondsLaterAndFurtherTapsDoNothing) {
    auto popup = std::make_shared<PlainPopup>();
    HiddenLog log;
    log.watch(*popup, clock);
    bool shown = false;
    popup->addEventListener(BasePopup::POPUP_SHOWN, [&](platform::Event&) { shown = true; }, log.owner);
    add(popup);
    EXPECT_DOUBLE_EQ(popup->content()->y(), -768) << "the content starts one stage height above";
    // Stopping 0.1 s short and then adding the rest pins POPUP_SHOWN to the end of the slide in.
    advance(BasePopup::SHOW_DURATION - 0.1);
    EXPECT_FALSE(shown);
    advance(0.1);
    EXPECT_TRUE(shown);
    EXPECT_NEAR(popup->content()->y(), 0, 1e-9);

    ASSERT_NE(popup->okButton(), nullptr);
    tap(*popup->okButton());
    const double tappedAt = clock;
    // The first tap settles the exit code. A second OK, a tap on close and a close by call must
    // neither change it to "close" nor start another slide, which a second hide sound would
    // reveal.
    tap(*popup->okButton());
    tap(*popup->closeButton());
    popup->autoCloseClick();
    EXPECT_EQ(mixer->count(QPM::HIDE_SOUND), 1);
    // The report is caught between 0.05 s before and 0.05 s after the full hide time, so it can
    // come neither with the tap nor late.
    advance(BasePopup::HIDE_DURATION - 0.05);
    EXPECT_TRUE(log.entries.empty());
    advance(0.1);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].exit, Value("ok"));
    EXPECT_TRUE(log.entries[0].resultData.isNull());
    // The clock moves in steps, so the measured time may be off by one step.
    EXPECT_NEAR(log.entries[0].at - tappedAt, BasePopup::HIDE_DURATION, STEP + 1e-9);
    advance(2);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(Popups, HideWhileSlidingInTurnsBackFromWhereItIsAndReportsNoExit) {
    auto popup = std::make_shared<PlainPopup>();
    HiddenLog log;
    log.watch(*popup, clock);
    add(popup);
    advance(0.2);
    const double y = popup->content()->y();
    EXPECT_GT(y, -768);
    // hide() is called without an exit code, unlike the button handlers, so the end is still
    // reported but with a null code.
    popup->hide();
    advance(STEP);
    // One step of motion stays under 60 units; content set back to a far end of its path before
    // sliding out would show up as a jump.
    EXPECT_LT(std::fabs(popup->content()->y() - y), 60) << "it goes on from where it stood";
    advance(BasePopup::HIDE_DURATION);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.entries[0].exit.isNull());
    EXPECT_FALSE(queue()->isPopupShowing()) << "hidden by its owner, it still freed its layer";
}

TEST_F(Popups, RemovedWhileWaitingIsDroppedWithoutAWord) {
    auto shown = std::make_shared<PlainPopup>(), waiting = std::make_shared<PlainPopup>();
    HiddenLog log;
    log.watch(*waiting, clock);
    add(shown);
    add(waiting);
    // A waiting popup was not shown, so it is disposed right here with no slide, sound or report.
    // It is returned to show that it was found.
    EXPECT_EQ(platform::ui::PopUpManager::removePopUp(waiting), waiting);
    EXPECT_TRUE(waiting->isDisposed());
    EXPECT_EQ(queue()->queueLength(), 0u);
    EXPECT_EQ(mixer->count(QPM::HIDE_SOUND), 0);

    // This popup was not added to a layer, so there is nothing to remove and the result is null.
    auto stranger = std::make_shared<PlainPopup>();
    EXPECT_EQ(platform::ui::PopUpManager::removePopUp(stranger), nullptr);
    EXPECT_EQ(mixer->count(QPM::HIDE_SOUND), 0);

    shown->autoCloseClick();
    advance(1);
    EXPECT_FALSE(onStage(*waiting));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(Popups, ClearingEndsTheShownPopupAndDropsTheWaitingOnes) {
    auto shown = std::make_shared<PlainPopup>(), waiting = std::make_shared<PlainPopup>();
    HiddenLog log;
    log.watch(*shown, clock);
    log.watch(*waiting, clock);
    add(shown);
    add(waiting);
    advance(0.5);
    platform::ui::PopUpManager::clearPopups();
    // The entry is there without any time passing: clearing ends the shown popup at once instead
    // of sliding it out, and gives no exit code.
    ASSERT_EQ(log.entries.size(), 1u) << "only the shown popup reports its end";
    EXPECT_TRUE(log.entries[0].exit.isNull());
    EXPECT_FALSE(onStage(*shown));
    EXPECT_FALSE(queue()->isPopupShowing());

    auto next = std::make_shared<PlainPopup>();
    add(next);
    EXPECT_TRUE(onStage(*next)) << "after clearing, the next popup shows at once";
    // The time allows a leftover slide or queue entry to act; a second report or the return of the
    // dropped popup would show that clearing had left something behind.
    advance(2);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_FALSE(onStage(*waiting));
}

TEST_F(Popups, DisposedOnlyAfterItsOwnHandlersReturn) {
    // Ending inside its own button handler.
    auto popup = std::make_shared<SelfEndingPopup>();
    add(popup);
    advance(BasePopup::SHOW_DURATION);
    tap(*popup->okButton());
    EXPECT_FALSE(popup->disposedInHandler);
    EXPECT_TRUE(popup->contentInHandler);
    // Leaving the stage and being disposed are two steps: the first happens inside the tap, the
    // second waits for the task that runs next.
    EXPECT_FALSE(onStage(*popup));
    EXPECT_FALSE(popup->isDisposed()) << "not before the main loop's next turn";
    runTasks();
    EXPECT_TRUE(popup->isDisposed());

    // Ending at the end of its own slide: listeners of "popupHidden" find it
    // whole and still shown.
    auto slid = std::make_shared<PlainPopup>();
    bool wholeInListener = false;
    // The listener refers to local variables, so it is tied to an owner that is declared after
    // them and therefore goes before them.
    platform::Lifetime owner;
    slid->addEventListener(
        BasePopup::POPUP_HIDDEN,
        [&](platform::Event&) {
            // All four conditions are read during the event, because the popup is taken off its
            // layer soon afterwards. Listeners may thus still use its content, but cannot yet
            // expect the layer to be free.
            wholeInListener = !slid->isDisposed() && onStage(*slid) && queue()->isPopupShowing() && slid->content();
        },
        owner);
    add(slid);
    advance(BasePopup::SHOW_DURATION);
    slid->autoOKClick();
    // Frames are run directly so that the cleaned but not yet disposed state can be seen. The
    // limit of 60 frames ends the loop if the popup does not finish.
    for (int i = 0; i < 60 && !slid->isCleaned(); ++i) {
        app().runFrame(STEP);  // no tasks run between frames here
    }
    ASSERT_TRUE(slid->isCleaned());
    EXPECT_TRUE(wholeInListener);
    EXPECT_FALSE(slid->isDisposed());
    runTasks();
    EXPECT_TRUE(slid->isDisposed());
}

TEST_F(Popups, CentredOnTheStage) {
    struct Case {
        int viewportW, viewportH;
        double shift;
    };
    // At a height of 768, 1920x1080 is 1365 whole units wide, 341 more than 1024. A quarter of
    // that is 85.25; popup and content each take it, and together they make 170.5, half the spare
    // width. At 1024x768 nothing is spare.
    for (Case c : {Case{1920, 1080, 85.25}, Case{1024, 768, 0.0}}) {
        // The size is set before the views are made, since they take their shift during
        // construction.
        app().setViewportSize(c.viewportW, c.viewportH);
        auto popup = std::make_shared<PlainPopup>();
        auto view = std::make_shared<quarryDeal::view::BaseView>();
        EXPECT_DOUBLE_EQ(popup->x(), c.shift) << c.viewportW;
        EXPECT_DOUBLE_EQ(popup->content()->x(), c.shift) << c.viewportW;
        EXPECT_DOUBLE_EQ(view->x(), c.shift) << c.viewportW;
    }
    // After a resize the open popup takes its shift anew; its content keeps its own.
    auto popup = std::make_shared<PlainPopup>();
    // The loop ended at 1024x768, so this popup was made with a shift of 0 for itself and its
    // content.
    app().setViewportSize(1920, 1080);
    // The popup was not put on a layer, yet it follows the event, which reaches it over the bus.
    bus().dispatchEventWith(BasePopup::REORGANIZE_ASSETS);
    EXPECT_DOUBLE_EQ(popup->x(), 85.25);
    EXPECT_DOUBLE_EQ(popup->content()->x(), 0);
}

TEST_F(Popups, HighlightedWhileTouchedAndTriggeredOnlyWhenTheTouchEndsOnIt) {
    auto popup = std::make_shared<HilightPopup>();
    auto frame = popup->contentChild("popupFrame");
    ASSERT_NE(frame, nullptr);
    popup->registerNewButton(frame);
    // Registering the same object again must not add it twice, or one tap could be reported twice.
    popup->registerNewButton(frame);
    EXPECT_EQ(popup->hilightObjects().size(), 1u);
    popup->listenForHilightEvents();
    add(popup);
    advance(BasePopup::SHOW_DURATION);
    // The bounds are read after the slide in, because the frame moves with the content until then.
    auto r = frame->getBounds(nullptr);
    const double x = r.x + 30, y = r.y + r.height - 30;

    touch(TouchPhase::Began, x, y);
    EXPECT_NE(platform::filters::getFilter(*frame), nullptr);
    // Leaving the object takes the highlight away while the touch is still down, and lifting the
    // finger elsewhere triggers nothing.
    touch(TouchPhase::Moved, 5, 5);
    EXPECT_EQ(platform::filters::getFilter(*frame), nullptr);
    touch(TouchPhase::Ended, 5, 5);
    EXPECT_TRUE(popup->triggered.empty());

    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
    // Exactly one entry also confirms that the touch that ended outside was not counted later.
    ASSERT_EQ(popup->triggered.size(), 1u);
    EXPECT_EQ(popup->triggered[0], frame.get());
}

TEST_F(Popups, HeaderTakesTheKeysTextOnlyWhereTheLayoutHasOne) {
    auto popup = std::make_shared<PlainPopup>();
    auto header = std::dynamic_pointer_cast<platform::display::TextField>(popup->contentChild("poptop_text"));
    ASSERT_NE(header, nullptr);
    const double y = header->y();
    popup->setHeader("error_poptop");
    // The argument is a text key, not the text itself. Setting the header also changes the font
    // and moves the field down by 3 units, which is why y was read beforehand.
    EXPECT_EQ(header->text(), "OOPS!");
    EXPECT_EQ(header->fontName(), "rundschrift_popups_purple_outline");
    EXPECT_DOUBLE_EQ(header->y(), y + 3);

    class NoHeader : public BasePopup {
    public:
        // This layout has no header field, so setHeader must leave the content as it is and not
        // create one; the number of children shows it.
        NoHeader() { createPopup("maintenanceModePopup"); }
    };
    auto plain = std::make_shared<NoHeader>();
    const int children = plain->content()->numChildren();
    plain->setHeader("error_poptop");
    EXPECT_EQ(plain->content()->numChildren(), children);
}
