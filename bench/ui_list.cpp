// The cost of scrolling a list of 60 rows by one row: the list lays out its
// rows again (handing renderers over to other rows) and is drawn with SDL's
// software renderer. Rows are the theme's nine-slice row picture and a name
// in the game's bitmap font, 356 x 56 in a 380 x 300 list with the blue
// scroll bar. Also the layout alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/Theme.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Builds a stage with one list of 60 names and moves its scroll position by one row per iteration.
// Both benchmarks take their scene from makeScene and step through the same positions: one draws
// the whole stage each time, the other only validates the list, so the gap between their times is
// roughly the cost of drawing.
const std::string APP = QD_BENCH_APP_DIR;

class NameRow : public ListItemRenderer {
public:
    NameRow() {
        setSize(356, 56);
        // Without the theme's picture the row is still built, but shows only its name, and the
        // timings then leave out the nine-slice drawing.
        auto bg = MobileTheme::sliced("row_background");
        if (bg) {
            bg->setSize(356, 52);
            addChild(bg);
        }
        _name = std::make_shared<display::TextField>(320, 52, "", "rundschrift", 22, 0x6A5091);
        _name->setHAlign(display::HAlign::Left);
        _name->setPosition(18, 0);
        addChild(_name);
    }

protected:
    // A renderer is handed from row to row, so only the text is replaced here; the background and
    // the text field are made once, in the constructor.
    void commitData() override { _name->setText(data().asString()); }

private:
    std::shared_ptr<display::TextField> _name;
};

struct Scene {
    std::shared_ptr<display::Stage> stage;
    ListPtr list;
    // The 56 units of a NameRow plus the gap of 2 given to setVerticalLayout; change all three
    // together, or a step no longer moves by exactly one row.
    double row = 58;  // row and gap
};

Scene makeScene() {
    app::Application::resetForTests();
    MobileTheme::install(APP);
    if (auto fonts = display::TextureAtlas::fromFiles(APP + "/assets/fonts/atlas1.xml"))
        if (auto font = display::BitmapFont::fromFile(APP + "/assets/fonts/rundschrift.fnt", fonts->getTexture("rundschrift")))
            display::registerBitmapFont("rundschrift", font);
    Scene s;
    s.stage = std::make_shared<display::Stage>(1365, 768, 0x24345C);
    s.list = std::make_shared<List>();
    s.list->setItemRendererFactory([] { return std::make_shared<NameRow>(); });
    s.list->setVerticalLayout(2);
    s.list->setScrollBarStyleName(ThemeStyles::GIFT_SROLLER_BLUE);
    s.list->setSize(380, 300);
    s.list->setPosition(400, 200);
    auto rows = std::make_shared<ListCollection>();
    for (int i = 0; i < 60; ++i) rows->add("Friend number " + std::to_string(i + 1));
    s.list->setDataProvider(rows);
    s.stage->addChild(s.list);
    // Lays the list out now, so that the first layout is not counted in either benchmark's loop.
    s.list->validate();
    return s;
}

void BM_ListScrollByOneRow_LayoutAndRender(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1365, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        Scene s = makeScene();
        display::Renderer renderer(sdl);
        renderer.renderStage(*s.stage);  // textures made once, outside the loop
        int step = 0;
        for (auto _ : state) {
            // Steps run 1 to 49 and then back to 0. The furthest position is 49 * 58 = 2842, below
            // the 60 * 58 - 2 - 300 = 3178 at which the last row meets the list's bottom edge; one
            // iteration in 50 jumps back to the top.
            step = (step + 1) % 50;
            s.list->setVerticalScrollPosition(step * s.row);
            renderer.renderStage(*s.stage);
            SDL_RenderFlush(sdl);
        }
        state.counters["renderers"] = s.list->renderersMade();
        state.counters["drawCalls"] = renderer.drawCalls();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_ListScrollByOneRow_LayoutAndRender)->Unit(benchmark::kMicrosecond);

void BM_ListScrollByOneRow_LayoutOnly(benchmark::State& state) {
    Scene s = makeScene();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 50;
        s.list->setVerticalScrollPosition(step * s.row);
        s.list->validate();
        // Row `step` is the topmost visible one, as it begins at step * 58; using its pointer
        // keeps the lookup from being optimised away.
        benchmark::DoNotOptimize(s.list->rendererForIndex(step).get());
    }
}
BENCHMARK(BM_ListScrollByOneRow_LayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
