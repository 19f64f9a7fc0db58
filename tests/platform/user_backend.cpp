// USER over a backend: a recording backend that decorates top-level
// windows stands in for a windowing host.
#include "user_support.h"

#include "backends/backend.h"

namespace usertest {
namespace {

// The handles given to USER are Host pointers in disguise, owned by this class from createWindow
// until destroyWindow. Time stands still except in advanceClock and waitEvents, which makes timing
// in tests repeatable.
class RecordingBackend final : public w16::Backend {
public:
    // title starts as info.title and follows setTitle; info.title is not updated. The rectangle is
    // the reverse: setWindowRect writes into info itself.
    struct Host {
        w16::HostWindowInfo info;
        std::string title;
        w16::HostShow show = w16::HostShow::Hidden;
    };
    // Kept in creation order, so a test can tell an owner, hosts[0], from the popup made after it,
    // hosts[1].
    std::vector<Host*> hosts;
    std::vector<std::pair<Host*, w16::IRect>> presents;
    std::vector<int> cursors;
    uint32_t clock = 0;

    const char* name() const override { return "recording"; }
    int32_t screenWidth() const override { return 800; }
    int32_t screenHeight() const override { return 600; }
    bool decoratesTopLevels() const override { return true; }
    w16::HostWindow* createWindow(const w16::HostWindowInfo& info) override {
        auto* h = new Host{info, info.title, w16::HostShow::Hidden};
        hosts.push_back(h);
        return reinterpret_cast<w16::HostWindow*>(h);
    }
    // The window must be one from createWindow that is still listed, since erasing the end
    // iterator is undefined. It leaves the list before the memory is freed.
    void destroyWindow(w16::HostWindow* w) override {
        Host* h = host(w);
        hosts.erase(std::find(hosts.begin(), hosts.end(), h));
        delete h;
    }
    void setWindowRect(w16::HostWindow* w, const w16::IRect& r) override { host(w)->info.rect = r; }
    void showWindow(w16::HostWindow* w, w16::HostShow s) override { host(w)->show = s; }
    void raiseWindow(w16::HostWindow*) override {}
    void setTitle(w16::HostWindow* w, const char* t) override { host(w)->title = t; }
    void present(w16::HostWindow* w, const w16::Surface&, const w16::IRect& r) override {
        presents.emplace_back(host(w), r);
    }
    // A hidden cursor is logged as -1, which sets it apart from the system ids.
    void setCursor(const w16::CursorShape& s) override { cursors.push_back(s.hidden ? -1 : s.systemId); }
    void warpPointer(int32_t, int32_t) override {}
    void grabPointer(w16::HostWindow*, bool) override {}
    void beep() override {}
    uint32_t now() override { return clock; }
    bool advanceClock(uint32_t ms) override {
        clock += ms;
        return true;
    }
    void pollEvents() override {}
    // Never sleeps: with a deadline the clock jumps straight to it. Without one it returns false,
    // as no host event could ever end the wait.
    bool waitEvents(bool has, uint32_t deadline) override {
        if (has) clock = deadline;
        return has;
    }
    static Host* host(w16::HostWindow* w) { return reinterpret_cast<Host*>(w); }
};

class Hosted : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        previous = w16::setBackend(&backend);
    }
    // The base tear-down runs while this backend is still installed, so windows closed there go
    // back to the backend that made their Host. The previous one must be restored before the
    // member backend dies with the fixture.
    void TearDown() override {
        UserTest::TearDown();
        w16::setBackend(previous);
    }
    RecordingBackend backend;
    w16::Backend* previous = nullptr;
};

TEST_F(Hosted, TheHostDecoratesWindowsWithACaption) {
    HWND w = CreateWindow("RecBrush", "Demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, 0, 0, 0, nullptr);
    ASSERT_EQ(backend.hosts.size(), 1u);
    RecordingBackend::Host* h = backend.hosts[0];
    EXPECT_TRUE(h->info.caption);
    EXPECT_TRUE(h->info.sizable);
    EXPECT_EQ(h->title, "Demo");
    EXPECT_EQ(h->show, w16::HostShow::Normal);
    RECT rc, wr;
    GetClientRect(w, &rc);
    GetWindowRect(w, &wr);
    EXPECT_EQ(rc.right, 300);  // no frame or caption of our own
    EXPECT_EQ(wr.left, 10);
    SetWindowText(w, "Renamed");
    EXPECT_EQ(h->title, "Renamed");
    // A popup without caption keeps the border we draw.
    HWND p = CreateWindow("RecBrush", "About", WS_POPUP | WS_BORDER, 0, 0, 100, 50, w, 0, 0, nullptr);
    GetClientRect(p, &rc);
    // 100 minus one border pixel on each side. The hosted window above, which has a caption, loses
    // nothing.
    EXPECT_EQ(rc.right, 98);
    EXPECT_FALSE(backend.hosts[1]->info.caption);
    EXPECT_EQ(backend.hosts[1]->info.owner, reinterpret_cast<w16::HostWindow*>(h));
    DestroyWindow(w);
    // Destroying the owner takes the owned popup along, so both Host entries are gone.
    EXPECT_TRUE(backend.hosts.empty());
}

TEST_F(Hosted, PresentationWaitsForTheIdleMoment) {
    HWND w = popup("w", 0, 0, 100, 100, 0, "RecBrush");
    W16PumpMessages();
    // Drops what the first paint presented, so that the counts below concern the two pixels alone.
    backend.presents.clear();
    HDC dc = GetDC(w);
    SetPixel(dc, 10, 20, RGB(1, 2, 3));
    SetPixel(dc, 30, 25, RGB(1, 2, 3));
    ReleaseDC(w, dc);
    EXPECT_TRUE(backend.presents.empty());
    MSG m;
    // Finding no message is the idle moment at which the collected changes are presented.
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    ASSERT_EQ(backend.presents.size(), 1u);
    // One rectangle around both pixels, with right and bottom exclusive: x 10 to 30 + 1, y 20 to
    // 25 + 1.
    EXPECT_EQ(backend.presents[0].second, (w16::IRect{10, 20, 31, 26}));
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(backend.presents.size(), 1u);  // nothing new to show
}

TEST_F(Hosted, HostEventsBecomeMessages) {
    HWND w = CreateWindow("Rec", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    W16PumpMessages();
    rec.take();
    w16::HostEvent e;
    e.type = w16::HostEvent::Type::Configure;
    e.hwnd = w;
    // Edges, not a size: 305 - 5 by 155 - 5 gives the 300x150 expected in WM_SIZE.
    e.rect = w16::IRect{5, 5, 305, 155};
    w16::userDeliver(e);
    std::vector<std::string> log = rec.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "w: WM_SIZE 300x150"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "w: WM_MOVE 5,5"), log.end());
    // A fresh event, so the rectangle of the Configure event isn't carried into Close.
    e = w16::HostEvent{};
    e.type = w16::HostEvent::Type::Close;
    e.hwnd = w;
    w16::userDeliver(e);
    W16PumpMessages();
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(Hosted, CursorShapesReachTheHost) {
    SetCursor(LoadCursor(0, IDC_WAIT));
    SetCursor(LoadCursor(0, IDC_CROSS));
    ShowCursor(FALSE);
    ShowCursor(TRUE);
    // IDC_WAIT and IDC_CROSS, then hidden, then the cross again: showing the cursor sends the
    // current shape anew.
    EXPECT_EQ(backend.cursors, (std::vector<int>{32514, 32515, -1, 32515}));
    SetCursor(LoadCursor(0, IDC_ARROW));
}

}  // namespace
}  // namespace usertest
