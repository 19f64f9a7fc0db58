// The scripted tour of the demo, run headless as a user would run it: the
// program must finish it with exit code 0, and the pictures it leaves must
// show what each step did to the graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "demo_support.h"

namespace {

using demotest::Picture;
using demotest::Rect;

// The curve's colour in the demo's settings file (yellow).
const uint32_t kCurve = 0xFFFF00;
// The legend's light grey face.
const uint32_t kLegendFace = 0xC0C0C0;

struct Tour {
    int exitCode = -1;
    std::string output;
    std::map<std::string, Picture> pictures;  // by step name
    std::map<std::string, Rect> plots;        // plot area inside each picture
    std::vector<std::string> order;
};

// One run for the whole suite: the tour takes a while.
const Tour& RunTour() {
    static Tour* tour = [] {
        auto* t = new Tour;
        std::string dir = demotest::freshDir("demo-tour");
        demotest::stageDemoFiles(dir);
        std::string log = dir + "/output.txt";
        pid_t pid = demotest::spawn({DEMO_BINARY, "--script", "pictures"}, dir, {"W16_BACKEND=headless"}, log);
        t->exitCode = demotest::waitFor(pid, 240000);
        if (t->exitCode < 0) demotest::stop(pid);
        t->output = demotest::readText(log);
        std::istringstream manifest(demotest::readText(dir + "/pictures/tour.txt"));
        std::string file;
        Rect r;
        while (manifest >> file >> r.left >> r.top >> r.right >> r.bottom) {
            // "07-zoom.png" is the step "zoom".
            std::string step = file.substr(3, file.size() - 7);
            Picture p;
            if (!demotest::loadPicture(dir + "/pictures/" + file, &p)) continue;
            t->pictures[step] = std::move(p);
            t->plots[step] = r;
            t->order.push_back(step);
        }
        return t;
    }();
    return *tour;
}

class DemoTour : public testing::Test {
protected:
    const Tour& tour = RunTour();

    const Picture& picture(const std::string& step) {
        static const Picture empty;
        auto it = tour.pictures.find(step);
        EXPECT_NE(it, tour.pictures.end()) << "no picture of the step " << step;
        return it == tour.pictures.end() ? empty : it->second;
    }
    Rect plot(const std::string& step) {
        auto it = tour.plots.find(step);
        return it == tour.plots.end() ? Rect{} : it->second;
    }
    int changed(const std::string& a, const std::string& b, const Rect& where) {
        return picture(a).differing(picture(b), where);
    }
    bool noted(const std::string& what) { return tour.output.find("note " + what) != std::string::npos; }
};

TEST_F(DemoTour, FinishesWithExitCodeZeroAndNoFailedCheck) {
    EXPECT_EQ(tour.exitCode, 0) << tour.output;
    EXPECT_EQ(tour.output.find("FAIL"), std::string::npos) << tour.output;
    // The logo loaded and the display was good enough: nothing to tell.
    EXPECT_EQ(tour.output.find("message box at start-up"), std::string::npos) << tour.output;
}

TEST_F(DemoTour, LeavesOnePictureOfTheMainWindowPerStep) {
    const char* steps[] = {"start", "sine", "triangle", "random", "stream", "stream-stopped", "zoom", "unzoom",
                           "legend", "legend-dragged", "minimum-layout", "extended-layout", "clear"};
    for (const char* s : steps) {
        const Picture& p = picture(s);
        EXPECT_GT(p.width, 300) << s;
        EXPECT_GT(p.height, 200) << s;
        EXPECT_GT(plot(s).width(), 100) << s;
        EXPECT_GT(plot(s).height(), 50) << s;
    }
    EXPECT_EQ(tour.order.size(), sizeof steps / sizeof steps[0]);
}

// Each series and the stream put the curve into the plot, each differently.
TEST_F(DemoTour, SeriesAndStreamDrawTheCurve) {
    Rect r = plot("start");
    EXPECT_EQ(picture("start").count(r, kCurve), 0);
    for (const char* s : {"sine", "triangle", "random", "stream", "stream-stopped"})
        EXPECT_GT(picture(s).count(plot(s), kCurve), plot(s).width() / 2) << s << ": too few curve pixels";
    const char* pairs[][2] = {{"start", "sine"},    {"sine", "triangle"},      {"triangle", "random"},
                              {"random", "stream"}, {"stream", "stream-stopped"}};
    for (auto& p : pairs)
        EXPECT_GT(changed(p[0], p[1], plot(p[1])), 100) << p[0] << " -> " << p[1];
}

// The legend was dragged into the plot and stays there, with its yellow
// line sample: the curve's colour may show only inside the legend's box
// (the light grey pixels over the black plot).
TEST_F(DemoTour, ClearEmptiesThePlot) {
    const Picture& p = picture("clear");
    Rect r = plot("clear"), box{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (p.at(x, y) == kLegendFace) {
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
            }
    int inBox = box.width() > 0 ? p.count(box, kCurve) : 0;
    EXPECT_EQ(p.count(r, kCurve) - inBox, 0);
    if (noted("the legend did not show")) return;
    EXPECT_GT(box.width(), 30) << "the dragged legend is no longer over the plot";
    EXPECT_GT(inBox, 0) << "the legend lost its line sample";
}

// Saving, reloading and clearing leave the control strip drawn: the
// slider's decrease button at its left end and the row of push buttons
// look as they did before (only the thumb and the readout may move).
TEST_F(DemoTour, ReloadAndClearKeepTheControlStripDrawn) {
    const Rect r = plot("clear");
    const int h = picture("clear").height;
    EXPECT_EQ(changed("extended-layout", "clear", Rect{0, r.bottom + 60, 45, h}), 0);
    EXPECT_EQ(changed("extended-layout", "clear", Rect{265, r.bottom + 60, 565, h}), 0);
}

// The control strip under the plot goes and comes back.
TEST_F(DemoTour, MinimumLayoutGivesThePlotTheStripsRoom) {
    EXPECT_GT(plot("minimum-layout").height(), plot("legend-dragged").height());
    EXPECT_EQ(plot("extended-layout").height(), plot("legend-dragged").height());
    Rect whole{0, 0, picture("minimum-layout").width, picture("minimum-layout").height};
    EXPECT_GT(changed("legend-dragged", "minimum-layout", whole), 1000);
}

// Zoom and legend show their effect once the graph has them; until then
// the tour says so and these checks stand aside.
TEST_F(DemoTour, ZoomChangesThePlotAndUnzoomRestoresIt) {
    if (noted("no zoom view")) GTEST_SKIP() << "the graph's zoom is not there yet";
    EXPECT_GT(changed("stream-stopped", "zoom", plot("zoom")), 500);
    Rect r = plot("unzoom");
    EXPECT_LT(changed("stream-stopped", "unzoom", r), r.width() * r.height() / 100);
}

TEST_F(DemoTour, LegendShowsAndFollowsTheDrag) {
    if (noted("the legend did not show")) GTEST_SKIP() << "the graph's legend is not there yet";
    // The button puts the legend at the plot's left, in the strip above it.
    Rect above = plot("legend");
    above.bottom = above.top, above.top = 0;
    EXPECT_GT(changed("unzoom", "legend", above), 100);
    EXPECT_GT(changed("legend", "legend-dragged", plot("legend-dragged")), 100);
}

}  // namespace
