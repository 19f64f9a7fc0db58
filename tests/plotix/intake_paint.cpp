// A layout whose refit finds a new y range paints the plot once, where it
// ends up, and leaves the picture a complete repaint gives: the refit only
// invalidates while the layout runs, and a second layout for y labels of
// another width comes before the plot is painted.
#include <map>

#include "live_window.h"

namespace livetest {
namespace {

// Counts a window's paint messages while it lives, by subclassing.
class PaintCount {
public:
    explicit PaintCount(HWND h) : h_(h) {
        all()[h] = this;
        old_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LPARAM>(&proc)));
    }
    ~PaintCount() {
        SetWindowLongPtr(h_, GWL_WNDPROC, reinterpret_cast<LPARAM>(old_));
        all().erase(h_);
    }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;
    int paints = 0;

private:
    static std::map<HWND, PaintCount*>& all() {
        static std::map<HWND, PaintCount*> m;
        return m;
    }
    static LRESULT proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        PaintCount* c = all()[h];
        if (m == WM_PAINT) ++c->paints;
        return CallWindowProc(c->old_, h, m, w, l);
    }
    HWND h_;
    WNDPROC old_ = nullptr;
};

class OnePaint;

struct Case {
    const char* name;
    // Leaves the window so that its next layout refits to another range.
    void (*prepare)(OnePaint& t);
    // Sends the size message (directly or through an export).
    void (*layOut)(OnePaint& t);
    bool labelsChangeWidth;
};

class OnePaint : public LiveTest, public ::testing::WithParamInterface<Case> {
public:
    using LiveTest::add;
    using LiveTest::record;
    HWND window() const { return graph; }
};

// Samples 0..50 one by one: the live widening leaves the range at −5..50,
// which a refit makes −10..60.
void fiftySamples(OnePaint& t) {
    for (int i = 0; i <= 50; ++i) ASSERT_EQ(t.add(i, i), 1);
    W16PumpMessages();
}

// The record's range set by hand, as a refit would not leave it.
void handRange(OnePaint& t, double yMin, double yMax) {
    GraphLock g = t.record();
    g->yMin = yMin;
    g->yMax = yMax;
    CALCULATESCALE(g.get());
    CALCULATEALLYVALUES(g.get());
}

void sendSize(OnePaint& t) { SendMessage(t.window(), WM_SIZE, 0, 0); }

const Case kCases[] = {
    // Labels "-20" … "80" were never painted: those of −10..60 stay.
    {"SameLabelWidth",
     [](OnePaint& t) {
         fiftySamples(t);
         sendSize(t);
         W16PumpMessages();
         handRange(t, -20, 80);
     },
     sendSize, false},
    // "-5" … "50" painted, "-10" … "60" after the refit.
    {"WiderLabels", fiftySamples, sendSize, true},
    {"SeriesIntoAnEmptyGraph", [](OnePaint&) {},
     [](OnePaint& t) {
         std::vector<PXPOINT> pts;
         for (int k = 0; k < 400; ++k)
             for (int c = 0; c < 3; ++c) {
                 PXPOINT p;
                 p.x = k;
                 p.y = 1000 + 900 * std::sin(0.02 * k + c);
                 p.curve = static_cast<int16_t>(c);
                 pts.push_back(p);
             }
         ASSERT_EQ(PXADDPOINTSSERIES(t.window(), pts.data(), 3, 400), 1);
     },
     true},
};

TEST_P(OnePaint, PerLayout) {
    const Case& c = GetParam();
    c.prepare(*this);
    const GRAPH before = settings();
    {
        PaintCount plot(display()), window(graph);
        c.layOut(*this);
        W16PumpMessages();
        EXPECT_EQ(plot.paints, 1);
        EXPECT_GE(window.paints, 1);
    }
    const GRAPH after = settings();
    // What the case is about: the range changed, and the labels' width as
    // the case says.
    ASSERT_TRUE(after.yMin != before.yMin || after.yMax != before.yMax);
    ASSERT_EQ(after.yAxisLabelWidth != before.yAxisLabelWidth, c.labelsChangeWidth);

    Picture plot(display()), window(graph);
    RedrawWindow(graph, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    W16PumpMessages();
    Picture plotAgain(display()), windowAgain(graph);
    EXPECT_EQ(differences(plot.dc(), plotAgain.dc()), "");
    EXPECT_EQ(differences(window.dc(), windowAgain.dc()), "");
}

INSTANTIATE_TEST_SUITE_P(Layout, OnePaint, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
}  // namespace livetest
