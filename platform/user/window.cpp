// Windows: the desktop, creation and destruction, lifetime, relations,
// queries, text and window words.
//
// Creation sends, in this order: WM_GETMINMAXINFO (top-level windows),
// WM_NCCREATE (FALSE fails the creation, nothing more is sent),
// WM_NCCALCSIZE, WM_CREATE (−1 fails it: the children made so far are
// destroyed and the window gets WM_NCDESTROY), WM_SIZE, WM_MOVE, then
// WM_PARENTNOTIFY up the parent chain, then for WS_VISIBLE what ShowWindow
// sends: WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED (and
// activation for top-level windows).
//
// Destruction: owned windows first, WM_PARENTNOTIFY, hiding (the
// WM_WINDOWPOSCHANGING/CHANGED pair) when visible, WM_DESTROY to the window
// and then to its descendants parent first, then WM_NCDESTROY children
// first, the window last.
#include <cstring>

#include <w16/kernel.h>

#include "kernel/handles.h"
#include "user/internal.h"

namespace w16 {

// Builds, relinks, queries and tears down the tree of windows below a desktop that is made on
// first use. Handles are resolved through wnd(), which hides dead windows. A window procedure may
// destroy anything, so code that sends messages either holds a WndRef and tests alive(), or looks
// the handle up again. CreateWindowEx links the window into its parent before the first message
// goes out; DestroyWindow runs sendDestroyTree, then freeTree, which ends in freeWindow. This
// counter is raised when geometry, parentage or styles change.
uint64_t g_layoutGeneration = 1;
void layoutChanged() { ++g_layoutGeneration; }

namespace {

Window* g_desktop = nullptr;
int g_cascade = 0;

void freeWindow(Window* w);

}  // namespace

Window* desktop() {
    // The desktop gets no window procedure and no class. The isDesktop flag is what ends the walks
    // up the parent chain.
    if (!g_desktop) {
        g_desktop = new Window;
        g_desktop->isDesktop = true;
        g_desktop->style = WS_VISIBLE;
        g_desktop->hwnd = handleAlloc(W16_OBJ_WINDOW, g_desktop, true);
        int32_t sw = backend().screenWidth(), sh = backend().screenHeight();
        g_desktop->rect = g_desktop->client = IRect{0, 0, sw, sh};
        g_desktop->created = true;
    }
    return g_desktop;
}

// Gives null for a handle that is not a window and for a window already torn down but still
// locked. The pointer is good only until the next message is sent, unless a WndRef holds it.
Window* wnd(HWND h) {
    Window* w = handleAs<Window>(h, W16_OBJ_WINDOW);
    return w && !w->dead ? w : nullptr;
}

HostWindow* createHostWindow(Window* w, const char* title) {
    HostWindowInfo info;
    info.hwnd = w->hwnd;
    info.rect = w->rect;
    info.title = title;
    // WS_CAPTION is made of two bits, so the whole mask is compared; a window with only a border
    // must not count as captioned.
    info.caption = (w->style & WS_CAPTION) == WS_CAPTION;
    info.sizable = (w->style & WS_THICKFRAME) != 0;
    info.systemMenu = (w->style & WS_SYSMENU) != 0;
    info.minimizeBox = (w->style & WS_MINIMIZEBOX) != 0;
    info.maximizeBox = (w->style & WS_MAXIMIZEBOX) != 0;
    info.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    info.owner = w->owner ? w->owner->host : nullptr;
    return backend().createWindow(info);
}

// Climbs until the parent is the desktop. Null gives null, and the desktop, having no parent,
// gives itself.
Window* topLevelOf(Window* w) {
    while (w && w->parent && !w->parent->isDesktop) w = w->parent;
    return w;
}

WndRef::WndRef(Window* w) : w_(w) {
    if (w_) ++w_->locks;
}

WndRef::~WndRef() {
    if (!w_) return;
    // freeWindow leaves a locked window allocated and only marks it dead; the last reference to go
    // then deletes it.
    if (--w_->locks == 0 && w_->dead) delete w_;
}

LRESULT sendTo(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (!w || w->dead || w->isDesktop || !w->proc) return 0;
    // Keeps the Window allocated while its procedure runs, even when the procedure destroys its
    // own window.
    WndRef ref(w);
    return w->proc(w->hwnd, msg, wp, lp);
}

bool isVisibleChain(const Window* w) {
    for (; w && !w->isDesktop; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    // A chain that ends without meeting the desktop is detached and counts as not visible; the
    // desktop itself counts as visible.
    return w != nullptr;
}

// As isVisibleChain, but a window anywhere in the chain with redrawing turned off also blocks
// drawing.
bool isDrawable(const Window* w) {
    for (; w && !w->isDesktop; w = w->parent)
        if (!(w->style & WS_VISIBLE) || w->redrawOff) return false;
    return w != nullptr;
}

// One disabled ancestor disables everything below it. Unlike the two checks above, a chain that
// never meets the desktop still passes.
bool isEnabledChain(const Window* w) {
    for (; w && !w->isDesktop; w = w->parent)
        if (w->style & WS_DISABLED) return false;
    return true;
}

namespace {

void notifyParents(Window* w, UINT event) {
    // Taken before anything is sent, because a parent's handler may destroy the window. Every
    // ancestor reached is told about this original window, not about the link just below it.
    HWND h = w->hwnd;
    WORD id = w->id;
    // The climb goes on only from a child window without WS_EX_NOPARENTNOTIFY, so an ancestor with
    // that style is itself notified but passes nothing further up.
    for (Window* c = w; c && c->isChild() && !(c->exStyle & WS_EX_NOPARENTNOTIFY);) {
        Window* p = c->parent;
        if (!p || p->isDesktop) break;
        WndRef ref(p);
        sendTo(p, WM_PARENTNOTIFY, static_cast<WPARAM>(event), MAKELPARAM(h, id));
        if (!ref.alive()) break;
        c = p;
    }
}

void defaultPlacement(int& x, int& y, int& cx, int& cy) {
    int32_t sw = backend().screenWidth(), sh = backend().screenHeight();
    if (x == CW_USEDEFAULT) {
        // Steps run 0, 24, 48 up to 168, and the ninth window starts again at 0. A default x also
        // replaces y, whatever y was.
        int step = 24 * (g_cascade++ % 8);
        x = step;
        y = step;
    }
    // Here too the first value decides for both: a default width on a 1024 by 768 screen gives 768
    // by 576.
    if (cx == CW_USEDEFAULT) {
        cx = sw * 3 / 4;
        cy = sh * 3 / 4;
    }
}

MINMAXINFO defaultMinMax(const Window* w) {
    int32_t sw = backend().screenWidth(), sh = backend().screenHeight();
    NcMetrics m = ncMetrics(w, sw);
    MINMAXINFO mmi{};
    // A maximized window overhangs the screen by its frame on each side. With a frame of 4 on 640
    // by 480 this gives 648 by 488, placed at (-4, -4), so the borders fall outside the screen.
    mmi.ptMaxSize = POINT{static_cast<int16_t>(sw + 2 * m.frame), static_cast<int16_t>(sh + 2 * m.frame)};
    mmi.ptMaxPosition = POINT{static_cast<int16_t>(-m.frame), static_cast<int16_t>(-m.frame)};
    bool framed = (w->style & WS_THICKFRAME) || (w->style & WS_CAPTION) == WS_CAPTION;
    mmi.ptMinTrackSize = POINT{static_cast<int16_t>(framed ? GetSystemMetrics(SM_CXMINTRACK) : 0),
                               static_cast<int16_t>(framed ? GetSystemMetrics(SM_CYMINTRACK) : 0)};
    mmi.ptMaxTrackSize = POINT{32767, 32767};
    return mmi;
}

void sendDestroyTree(HWND h) {
    Window* w = wnd(h);
    if (!w) return;
    // Makes a DestroyWindow call from inside the WM_DESTROY handler return at once instead of
    // starting a second teardown.
    w->destroying = true;
    sendTo(w, WM_DESTROY, 0, 0);
    w = wnd(h);
    if (!w) return;
    // The children are listed only after the window's own WM_DESTROY, which may have added or
    // destroyed some. Handles are kept rather than pointers, so a child that dies meanwhile is
    // skipped by the lookup in the recursive call.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) sendDestroyTree(k);
}

void freeTree(HWND h) {
    Window* w = wnd(h);
    if (!w) return;
    w->destroying = true;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) freeTree(k);
    w = wnd(h);
    if (!w) return;
    // A window whose WM_NCCREATE failed was never marked created and hears nothing more.
    if (w->created) sendTo(w, WM_NCDESTROY, 0, 0);
    if ((w = wnd(h))) freeWindow(w);
}

// Detaches the window from every subsystem and ends its life. The steps that are passed the handle
// run before handleFree, and the host window is destroyed before the Window can be deleted.
void freeWindow(Window* w) {
    // Children left (made during WM_NCDESTROY, say) go first.
    while (!w->children.empty()) {
        Window* c = w->children.front();
        c->destroying = true;
        // The loop ends because the recursive call takes the child out of this list through
        // zRemove.
        freeWindow(c);
    }
    backingDrop(w);
    releaseWindowDCs(w);
    for (Prop& p : w->props) handleFree(p.handle);
    w->props.clear();
    timersRemoveWindow(w->hwnd);
    queueRemoveWindow(w->hwnd);
    inputWindowGone(w);
    w->update = Region();
    updatePaintFlag(w);
    zRemove(w);
    if (w->host) {
        backend().destroyWindow(w->host);
        w->host = nullptr;
    }
    // Only a top-level window owns a menu; for a child the same creation argument is a control id.
    if (w->menu && !w->isChild() && menuHooks().destroyMenu) menuHooks().destroyMenu(w->menu);
    w->menu = 0;
    if (menuHooks().windowGone) menuHooks().windowGone(w->hwnd);
    // Balances the increment in CreateWindowEx. The desktop has no class.
    if (w->cls) --w->cls->windows;
    handleFree(w->hwnd);
    w->dead = true;
    layoutChanged();
    // When a WndRef is still open further up the call stack, the delete is left to its destructor.
    if (w->locks == 0) delete w;
}

// Cleans up after a refused creation, by how far it got. A window already destroyed by its handler
// needs nothing; one that passed WM_NCCREATE has its children fully destroyed and then gets
// WM_NCDESTROY through freeTree; an earlier one is freed without that message.
HWND createFailed(Window* w, WndRef& ref) {
    if (!ref.alive()) return 0;
    HWND h = w->hwnd;
    if (w->created) {
        std::vector<HWND> kids;
        for (Window* c : w->children) kids.push_back(c->hwnd);
        for (HWND k : kids) DestroyWindow(k);
        if (wnd(h)) {
            w->destroying = true;
            freeTree(h);
        }
    } else {
        freeWindow(w);
    }
    return 0;
}

}  // namespace

void userResetPlacement() { g_cascade = 0; }

}  // namespace w16

using namespace w16;

// ---- Creation and destruction ------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                    void* param) {
    userInit();
    WndClass* cls = classFind(className, hInstance);
    if (!cls) return 0;
    Window* parentW = nullptr;
    Window* owner = nullptr;
    // A child needs a live parent. For other windows the argument names an owner and may be null,
    // while the parent is the desktop.
    if (style & WS_CHILD) {
        parentW = wnd(parent);
        if (!parentW) return 0;
    } else {
        parentW = desktop();
        if (parent) {
            Window* o = wnd(parent);
            if (!o) return 0;
            // Owners are top-level windows, so naming a button inside a dialog makes the dialog
            // the owner. Naming the desktop means no owner.
            owner = o->isDesktop ? nullptr : topLevelOf(o);
        }
    }
    auto* w = new Window;
    w->hwnd = handleAlloc(W16_OBJ_WINDOW, w);
    if (!w->hwnd) {
        delete w;
        return 0;
    }
    HWND h = w->hwnd;
    // Held to the end of the function, so the failure paths can free the window and alive() can
    // still be asked. The memory then goes when this reference does.
    WndRef ref(w);
    w->cls = cls;
    ++cls->windows;
    w->proc = cls->proc;
    DWORD initial = style;
    // These three states are held back and applied by ShowWindow at the end, from the saved
    // initial style.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    // A style with neither the child nor the popup bit is an overlapped window, which always gets
    // a caption.
    if (!(style & (WS_CHILD | WS_POPUP))) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
    w->exStyle = exStyle;
    w->instance = hInstance;
    w->parent = parentW;
    w->owner = owner;
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    if (w->isChild()) {
        w->id = menu;
    } else {
        w->menu = menu;
        if (!menu && !cls->menuName.empty() && menuHooks().loadClassMenu) {
            // A class menu name such as "#12" stands for the numeric resource 12; other names are
            // passed as text.
            LPCSTR name = cls->menuName[0] == '#'
                              ? MAKEINTRESOURCE(std::strtoul(cls->menuName.c_str() + 1, nullptr, 10))
                              : cls->menuName.c_str();
            w->menu = menuHooks().loadClassMenu(cls->instance, name);
        }
    }
    if (w->isChild()) {
        // Children are not cascaded: a default x puts both coordinates at 0, and a default width
        // makes both sizes 0.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        defaultPlacement(x, y, width, height);
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Children go below their siblings (creation order is tab order);
    // top-level windows come up on top.
    zInsert(parentW, w, w->isChild() ? HWND_BOTTOM : HWND_TOP);

    if (!w->isChild()) {
        // Set provisionally so that a WM_GETMINMAXINFO handler which asks for the window's
        // rectangle sees the requested one.
        w->rect = IRect{x, y, x + width, y + height};
        MINMAXINFO mmi = defaultMinMax(w);
        sendTo(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!ref.alive()) return 0;
        // std::clamp needs its lower bound to be no greater than its upper one, and the handler
        // may have written anything. With a minimum of 100 and a maximum of 50 the upper bound
        // becomes 100, so the minimum wins.
        width = std::clamp<int>(width, mmi.ptMinTrackSize.x, std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        height = std::clamp<int>(height, mmi.ptMinTrackSize.y, std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    }
    w->rect = IRect{x, y, x + width, y + height};
    // A first estimate, so that handlers running before WM_NCCALCSIZE already find a usable client
    // area.
    w->client = defaultClientRect(w, w->rect);
    if (!w->isChild()) {
        w->surface = std::make_unique<Surface>(width, height, 0xFFFFFFu);
        w->host = createHostWindow(w, windowName ? windowName : "");
    }
    layoutChanged();

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInstance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    // Handlers see the style as the caller passed it, including the bits held back above, but the
    // position and size after defaults and limits.
    cs.style = static_cast<LONG>(initial);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!sendTo(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !ref.alive())
        return createFailed(w, ref);
    // From here on a failure owes the window a WM_NCDESTROY; createFailed and freeTree both go by
    // this flag.
    w->created = true;

    RECT r{static_cast<int16_t>(w->rect.left), static_cast<int16_t>(w->rect.top),
           static_cast<int16_t>(w->rect.right), static_cast<int16_t>(w->rect.bottom)};
    sendTo(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if (!ref.alive()) return 0;
    // The handler's answer is cut to the window's own rectangle. An empty result is then moved to
    // the top left corner with zero size, so that the width and height sent in WM_SIZE are not
    // negative.
    w->client = IRect{r.left, r.top, r.right, r.bottom}.intersect(w->rect);
    if (w->client.empty()) w->client = IRect{w->rect.left, w->rect.top, w->rect.left, w->rect.top};
    layoutChanged();

    // The handler may refuse with -1 or destroy the window itself; createFailed tells the two
    // apart through the reference.
    if (sendTo(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !ref.alive())
        return createFailed(w, ref);

    sendTo(w, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(w->client.width(), w->client.height()));
    if (!ref.alive()) return 0;
    sendTo(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
    if (!ref.alive()) return 0;
    if (w->isChild()) {
        notifyParents(w, WM_CREATE);
        if (!ref.alive()) return 0;
    }
    if (initial & WS_VISIBLE) {
        int cmd = SW_SHOW;
        if (initial & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
        else if (initial & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
        ShowWindow(h, cmd);
        if (!ref.alive()) return 0;
    }
    return h;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE hInstance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          hInstance, param);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return FALSE;
    // Already being torn down further up the stack, so the call succeeds without doing anything.
    if (w->destroying) return TRUE;
    WndRef ref(w);
    w->destroying = true;
    if (!w->isChild()) {
        // Destroying an owned window changes the desktop's child list, so the handles are
        // collected before the first one goes.
        std::vector<HWND> owned;
        for (Window* o : desktop()->children)
            if (o->owner == w) owned.push_back(o->hwnd);
        for (HWND o : owned) DestroyWindow(o);
    }
    if (!ref.alive()) return TRUE;
    if (w->isChild()) notifyParents(w, WM_DESTROY);
    // Hiding comes while the window is still whole. A child is hidden without touching activation;
    // a top-level window may pass it on.
    if (ref.alive() && (w->style & WS_VISIBLE))
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         (w->isChild() ? SWP_NOACTIVATE : 0));
    if (!ref.alive()) return TRUE;
    // Focus, capture and activation leave the subtree before WM_DESTROY.
    HWND focus = GetFocus();
    // A child hands the focus to its parent, unless the parent is being destroyed too; then nobody
    // gets it.
    if (focus && (focus == hwnd || IsChild(hwnd, focus)))
        SetFocus(w->isChild() && !w->parent->destroying ? w->parent->hwnd : 0);
    HWND cap = GetCapture();
    if (cap && (cap == hwnd || IsChild(hwnd, cap))) ReleaseCapture();
    if (!ref.alive()) return TRUE;
    if (!w->isChild() && GetActiveWindow() == hwnd) activateNext(w);
    if (!ref.alive()) return TRUE;
    // Two full passes: every window in the tree hears WM_DESTROY while its handle still works, and
    // only then does freeing begin from the leaves.
    sendDestroyTree(hwnd);
    freeTree(hwnd);
    return TRUE;
}

// ---- Queries ---------------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) { return wnd(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && isVisibleChain(w);
}

// Looks at the window's own bit only, so a child of a disabled parent still reports enabled;
// isEnabledChain is the check that includes ancestors.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = wnd(parent);
    Window* w = wnd(hwnd);
    if (!p || !w) return FALSE;
    // Starts with the parent, so a window is not its own child, and stops at the first window
    // without the child style, so ownership does not count.
    for (Window* c = w; c->isChild() && c->parent; c = c->parent)
        if (c->parent == p) return TRUE;
    return FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && w->maximized;
}

// ---- Relations ---------------------------------------------------------------------------

HWND GetDesktopWindow() {
    userInit();
    return desktop()->hwnd;
}

// For a top-level window this is the owner, or 0 without one, and not the desktop.
HWND GetParent(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return 0;
    if (w->isChild()) return w->parent->hwnd;
    return w->owner ? w->owner->hwnd : 0;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return 0;
    Window* np = newParent ? wnd(newParent) : desktop();
    if (!np || np == w) return 0;
    for (Window* a = np; a; a = a->parent)
        if (a == w) return 0;  // no cycles
    if (backingsExist()) backingsDissolveAround(w);
    Window* old = w->parent;
    HWND oldH = old ? old->hwnd : 0;
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (visible) ShowWindow(hwnd, SW_HIDE);
    // Hiding sends messages, and their handlers may have destroyed either window, so both are
    // looked up again.
    if (!(w = wnd(hwnd))) return 0;
    if (!(np = newParent ? wnd(newParent) : desktop())) return 0;
    // Top-level windows own a surface; children draw into their top-level's.
    bool wasTop = w->isTopLevel();
    // Unlinking has to come before the parent pointer changes, while it still names the list that
    // holds the window.
    zRemove(w);
    w->parent = np;
    if (np->isDesktop) {
        w->style &= ~WS_CHILD;
        // A former child has no surface or host window of its own and needs both now.
        if (!wasTop) {
            IRect r = w->rect;
            w->surface = std::make_unique<Surface>(r.width(), r.height(), 0xFFFFFFu);
            w->host = createHostWindow(w, w->text.c_str());
        }
        zInsert(np, w, HWND_TOP);
    } else {
        w->style |= WS_CHILD;
        if (wasTop) {
            // The window's device contexts are released before the surface is freed.
            releaseWindowDCs(w);
            if (w->host) backend().destroyWindow(w->host);
            w->host = nullptr;
            w->surface.reset();
        }
        w->owner = nullptr;
        zInsert(np, w, HWND_TOP);
    }
    w->client = defaultClientRect(w, w->rect);
    layoutChanged();
    retargetDCs();
    // Shown again without activation, and only if it was visible before the move.
    if (visible) ShowWindow(hwnd, SW_SHOWNA);
    return oldH;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = wnd(hwnd);
    if (!w) return 0;
    // Child and owner are answered before the parent is needed, so GW_CHILD also works on the
    // desktop. The other commands search the sibling list, where the front is the topmost window.
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front()->hwnd;
    if (cmd == GW_OWNER) return w->owner ? w->owner->hwnd : 0;
    Window* p = w->parent;
    if (!p) return 0;
    auto& sib = p->children;
    auto it = std::find(sib.begin(), sib.end(), w);
    if (it == sib.end()) return 0;
    switch (cmd) {
        case GW_HWNDFIRST: return sib.front()->hwnd;
        case GW_HWNDLAST: return sib.back()->hwnd;
        case GW_HWNDNEXT: return it + 1 == sib.end() ? 0 : (*(it + 1))->hwnd;
        case GW_HWNDPREV: return it == sib.begin() ? 0 : (*(it - 1))->hwnd;
        default: return 0;
    }
}

HWND GetTopWindow(HWND hwnd) {
    // A null handle means the desktop, which is made first if need be.
    Window* w = hwnd ? wnd(hwnd) : (userInit(), desktop());
    if (!w || w->children.empty()) return 0;
    return w->children.front()->hwnd;
}

HWND GetNextWindow(HWND hwnd, UINT cmd) {
    if (cmd != GW_HWNDNEXT && cmd != GW_HWNDPREV) return 0;
    return GetWindow(hwnd, cmd);
}

namespace {
// Visits each window before its descendants. The handles are copied first because the callback may
// destroy or reorder windows; one that has gone is skipped, and a false return unwinds the whole
// walk.
bool enumTree(Window* p, WNDENUMPROC proc, LPARAM data) {
    std::vector<HWND> kids;
    for (Window* c : p->children) kids.push_back(c->hwnd);
    for (HWND k : kids) {
        Window* c = wnd(k);
        if (!c) continue;
        if (!proc(k, data)) return false;
        // The callback may have destroyed this window, so it is looked up again before its
        // children are visited.
        if ((c = wnd(k)) && !enumTree(c, proc, data)) return false;
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data) {
    Window* p = wnd(parent);
    if (!p || !proc) return FALSE;
    return enumTree(p, proc, data) ? TRUE : FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    userInit();
    std::vector<HWND> tops;
    for (Window* c : desktop()->children) tops.push_back(c->hwnd);
    for (HWND t : tops)
        if (wnd(t) && !proc(t, data)) return FALSE;
    return TRUE;
}

// Returns the topmost top-level window that fits. A null argument matches anything; the class may
// be an atom or a name compared without regard to case, while the title must match exactly.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    userInit();
    for (Window* c : desktop()->children) {
        if (className) {
            if (IS_INTRESOURCE(className)) {
                if (c->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))) continue;
            } else if (lstrcmpi(c->cls->name.c_str(), className) != 0) {
                continue;
            }
        }
        if (windowName && c->text != windowName) continue;
        return c->hwnd;
    }
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && w->isChild() ? w->id : 0;
}

// ---- Text --------------------------------------------------------------------------------

void SetWindowText(HWND hwnd, LPCSTR text) {
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    // Leaves an empty string in the buffer if the message is never handled.
    buffer[0] = 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(maxCount, 0xFFFF)),
                    reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Window words --------------------------------------------------------------------------

namespace {
// The whole value must fit: with 4 extra bytes a word at index 2 is accepted and one at index 3 is
// not.
bool wordRange(const Window* w, int index, int size) {
    return index >= 0 && index + size <= static_cast<int>(w->extra.size());
}

void styleChanged() {
    if (backingsExist()) backingsDissolveIn(nullptr);
    layoutChanged();
    retargetDCs();
}
}  // namespace

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return 0;
    if (index >= 0) {
        if (!wordRange(w, index, 2)) return 0;
        WORD v;
        // Copied bytewise because the index may be odd and the address unaligned.
        std::memcpy(&v, w->extra.data() + index, 2);
        return v;
    }
    switch (index) {
        case GWW_ID: return w->isChild() ? w->id : w->menu;
        case GWW_HINSTANCE: return w->instance;
        case GWW_HWNDPARENT: return GetParent(hwnd);
        default: return 0;
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return 0;
    WORD old = GetWindowWord(hwnd, index);
    if (index >= 0) {
        if (!wordRange(w, index, 2)) return 0;
        std::memcpy(w->extra.data() + index, &value, 2);
        return old;
    }
    switch (index) {
        case GWW_ID:
            if (w->isChild()) w->id = value;
            else w->menu = value;
            return old;
        case GWW_HINSTANCE: w->instance = value; return old;
        case GWW_HWNDPARENT:
            if (w->isChild()) return 0;
            {
                Window* o = wnd(value);
                // For a top-level window this word sets the owner, again raised to top level. A
                // value that is no live window clears it.
                w->owner = o && !o->isDesktop ? topLevelOf(o) : nullptr;
            }
            return old;
        default: return 0;
    }
}

LPARAM GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return 0;
    if (index >= 0) {
        if (!wordRange(w, index, 4)) return 0;
        LONG v;
        std::memcpy(&v, w->extra.data() + index, 4);
        // The four bytes are read as a signed LONG, so a stored 0xFFFFFFFF comes back as -1 even
        // where LPARAM is wider.
        return v;
    }
    switch (index) {
        case GWL_WNDPROC: return reinterpret_cast<LPARAM>(w->proc);
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        default: return GetWindowWord(hwnd, index);
    }
}

LPARAM SetWindowLongPtr(HWND hwnd, int index, LPARAM value) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return 0;
    LPARAM old = GetWindowLongPtr(hwnd, index);
    if (index >= 0) {
        if (!wordRange(w, index, 4)) return 0;
        LONG v = static_cast<LONG>(value);
        std::memcpy(w->extra.data() + index, &v, 4);
        return old;
    }
    switch (index) {
        case GWL_WNDPROC:
            // A null procedure is ignored and the current one stays, though the call still returns
            // it as the old value.
            if (value) w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_STYLE: {
            // Visibility and the child bit are not changed by writing the style.
            DWORD keep = WS_VISIBLE | WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE;
            w->style = (static_cast<DWORD>(value) & ~keep) | (w->style & keep);
            styleChanged();
            return old;
        }
        case GWL_EXSTYLE:
            w->exStyle = static_cast<DWORD>(value);
            styleChanged();
            return old;
        default:
            // The remaining indexes are window words, so only the low 16 bits of the value are
            // kept.
            return SetWindowWord(hwnd, index, static_cast<WORD>(value));
    }
}

LONG GetWindowLong(HWND hwnd, int index) {
    if (index == GWL_WNDPROC) {
        LPARAM p = GetWindowLongPtr(hwnd, index);
        // A native pointer may not fit in a LONG, so the procedure travels as a 32-bit far
        // pointer; SetWindowLong does the reverse.
        return p ? static_cast<LONG>(FarPtrFromNative(reinterpret_cast<const void*>(p))) : 0;
    }
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    if (index == GWL_WNDPROC) {
        void* p = FarPtrToNative(static_cast<FARPTR32>(value));
        // A far pointer that does not resolve leaves the procedure unchanged.
        if (!p) return 0;
        LPARAM old = SetWindowLongPtr(hwnd, index, reinterpret_cast<LPARAM>(p));
        return old ? static_cast<LONG>(FarPtrFromNative(reinterpret_cast<const void*>(old))) : 0;
    }
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}
