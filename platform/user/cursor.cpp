// Cursors: the shared system cursors, cursor objects made from pictures
// (resource cursors), the current cursor and its display count.
#include <map>

#include "kernel/handles.h"
#include "user/internal.h"

namespace w16 {
namespace {

// Keeps the current cursor and its display count, and hands the resulting shape to the backend
// whenever SetCursor changes the one or ShowCursor the other. Shared cursors are made on first
// request and then reused by id through g_system; cursors of an instance come from whatever loader
// was installed. resetCursor only sets the state and does not refresh the backend itself.
std::map<int, HCURSOR> g_system;
HCURSOR g_current = 0;
int g_showCount = 0;
CursorLoader g_loader = nullptr;

bool knownSystemId(int id) {
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32645);
}

HCURSOR systemCursor(int id) {
    auto it = g_system.find(id);
    if (it != g_system.end()) return it->second;
    auto* c = new CursorObj;
    c->systemId = id;
    HCURSOR h = handleAlloc(W16_OBJ_CURSOR, c, true);
    if (!h) {
        delete c;
        return 0;
    }
    g_system[id] = h;
    return h;
}

}  // namespace

CursorObj* cursorObj(HCURSOR h) { return handleAs<CursorObj>(h, W16_OBJ_CURSOR); }

HCURSOR cursorCreate(IconImage&& image) {
    auto* c = new CursorObj;
    c->image.takeFrom(image);
    HCURSOR h = handleAlloc(W16_OBJ_CURSOR, c);
    if (!h) delete c;
    return h;
}

void cursorRefresh() {
    CursorShape s;
    // A count of 0 still shows the cursor. From 0, two ShowCursor(FALSE) calls give -2, and it
    // takes two ShowCursor(TRUE) calls to see it again.
    s.hidden = g_showCount < 0 || g_current == 0;
    if (CursorObj* c = cursorObj(g_current)) {
        if (c->systemId) {
            s.systemId = c->systemId;
        } else {
            s.systemId = 0;
            s.image = &c->image;
        }
    }
    backend().setCursor(s);
}

void setCursorLoader(CursorLoader loader) { g_loader = loader; }

void resetCursor() {
    g_showCount = 0;
    g_current = systemCursor(32512);
}

}  // namespace w16

using namespace w16;

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name) {
    if (!name) return 0;
    if (!hInstance) {
        if (!IS_INTRESOURCE(name)) return 0;
        int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        return knownSystemId(id) ? systemCursor(id) : 0;
    }
    return g_loader ? g_loader(hInstance, name) : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_current;
    // Null is accepted and means no cursor; a nonzero handle that is not a cursor changes nothing.
    if (cursor && !cursorObj(cursor)) return old;
    g_current = cursor;
    if (old != cursor) cursorRefresh();
    return old;
}

HCURSOR GetCursor() { return g_current; }

BOOL DestroyCursor(HCURSOR cursor) {
    CursorObj* c = cursorObj(cursor);
    if (!c || handleIsStock(cursor)) return FALSE;
    // Done while c still exists, so the backend gets a shape without c's image before c is
    // deleted.
    if (g_current == cursor) SetCursor(0);
    handleFree(cursor);
    delete c;
    return TRUE;
}

int ShowCursor(BOOL show) {
    g_showCount += show ? 1 : -1;
    cursorRefresh();
    return g_showCount;
}
