// Keys and characters: keysyms to virtual keys, the characters keys type
// (code page 1252), and text for the window manager (UTF-8, Latin-1).
//
// USER's TranslateMessage makes characters from virtual keys with the US
// layout. A key whose character differs under the user's layout (shifted
// digits elsewhere, AltGr combinations, letters not on a US keyboard) is
// delivered as its character alone, so the program sees what was typed.
#include <w16/user.h>

#include "backends/x11/x11_internal.h"
#include "user/internal.h"

#include <X11/keysym.h>

namespace w16 {
namespace {

// Unicode of code page 1252 0x80–0x9F (0: unassigned).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80–0x9F the two sets agree, so the byte is its own code point. An unassigned byte
// gives 0, and a caller has to check for that.
uint32_t cp1252ToUnicode(uint8_t c) {
    if (c >= 0x80 && c < 0xA0) return kCp1252High[c - 0x80];
    return c;
}

// The reverse lookup; 0 means code page 1252 has no such character. U+0080–U+009F fail too unless
// the table lists them, which it does not. For example, U+0178 is found at index 31 and gives
// 0x9F.
uint8_t unicodeToCp1252(uint32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<uint8_t>(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] && kCp1252High[i] == u) return static_cast<uint8_t>(0x80 + i);
    return 0;
}

// One physical key arrives here under different keysyms: with Num Lock on, the 7 key is XK_KP_7
// and becomes VK_NUMPAD7; with it off, XK_KP_Home becomes VK_HOME. A keypad keysym not listed
// gives 0.
int keypadVk(unsigned long ks) {
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return VK_NUMPAD0 + static_cast<int>(ks - XK_KP_0);
    switch (ks) {
        case XK_KP_Decimal: return VK_DECIMAL;
        case XK_KP_Separator: return VK_SEPARATOR;
        case XK_KP_Multiply: return VK_MULTIPLY;
        case XK_KP_Add: return VK_ADD;
        case XK_KP_Subtract: return VK_SUBTRACT;
        case XK_KP_Divide: return VK_DIVIDE;
        case XK_KP_Enter: return VK_RETURN;
        case XK_KP_Home: return VK_HOME;
        case XK_KP_End: return VK_END;
        case XK_KP_Left: return VK_LEFT;
        case XK_KP_Up: return VK_UP;
        case XK_KP_Right: return VK_RIGHT;
        case XK_KP_Down: return VK_DOWN;
        case XK_KP_Prior: return VK_PRIOR;
        case XK_KP_Next: return VK_NEXT;
        case XK_KP_Insert: return VK_INSERT;
        case XK_KP_Delete: return VK_DELETE;
        case XK_KP_Begin: return VK_CLEAR;
        case XK_KP_Space: return VK_SPACE;
        case XK_KP_Tab: return VK_TAB;
        default: return 0;
    }
}

}  // namespace

// Apart from the keypad, the unshifted keysym decides, so a key keeps its virtual key whatever
// modifiers are held: Shift+1 on a US keyboard has ksMod XK_exclam but still gives '1'. A keypad
// keysym is settled by keypadVk alone, even when that returns 0.
int vkFromKeysym(unsigned long ks0, unsigned long ksMod) {
    // Num Lock decides what a keypad key is, so its modified keysym counts.
    if (IsKeypadKey(ksMod)) return keypadVk(ksMod);
    if (IsKeypadKey(ks0)) return keypadVk(ks0);
    unsigned long ks = ks0;
    // Virtual keys of letters are the uppercase ASCII codes: XK_q is 16 past XK_a, so it gives 'A'
    // + 16 = 'Q'. Digits below are their own codes too.
    if (ks >= XK_a && ks <= XK_z) return static_cast<int>('A' + (ks - XK_a));
    if (ks >= XK_A && ks <= XK_Z) return static_cast<int>(ks);
    if (ks >= XK_0 && ks <= XK_9) return static_cast<int>(ks);
    // Both ranges are contiguous, so an offset is enough; F13 and up fall through to 0.
    if (ks >= XK_F1 && ks <= XK_F12) return VK_F1 + static_cast<int>(ks - XK_F1);
    switch (ks) {
        case XK_BackSpace: return VK_BACK;
        case XK_Tab:
        case XK_ISO_Left_Tab: return VK_TAB;
        case XK_Clear: return VK_CLEAR;
        case XK_Return: return VK_RETURN;
        case XK_Escape: return VK_ESCAPE;
        case XK_space: return VK_SPACE;
        case XK_Pause: return VK_PAUSE;
        case XK_Break:
        case XK_Cancel: return VK_CANCEL;
        case XK_Caps_Lock: return VK_CAPITAL;
        // Left and right modifiers merge into the one generic key, so the side is lost from here
        // on.
        case XK_Shift_L:
        case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R: return VK_MENU;
        case XK_Prior: return VK_PRIOR;
        case XK_Next: return VK_NEXT;
        case XK_End: return VK_END;
        case XK_Home: return VK_HOME;
        case XK_Left: return VK_LEFT;
        case XK_Up: return VK_UP;
        case XK_Right: return VK_RIGHT;
        case XK_Down: return VK_DOWN;
        case XK_Select: return VK_SELECT;
        case XK_Print: return VK_SNAPSHOT;
        case XK_Execute: return VK_EXECUTE;
        case XK_Insert: return VK_INSERT;
        case XK_Delete: return VK_DELETE;
        case XK_Help: return VK_HELP;
        case XK_Num_Lock: return VK_NUMLOCK;
        case XK_Scroll_Lock: return VK_SCROLL;
        // Punctuation is matched by the unshifted keysym, not by the key's position. A key whose
        // unshifted symbol is not listed, such as an accented letter, gives 0, and keyOutcome then
        // delivers its character instead.
        case XK_semicolon: return VK_OEM_1;
        case XK_equal: return VK_OEM_PLUS;
        case XK_comma: return VK_OEM_COMMA;
        case XK_minus: return VK_OEM_MINUS;
        case XK_period: return VK_OEM_PERIOD;
        case XK_slash: return VK_OEM_2;
        case XK_grave: return VK_OEM_3;
        case XK_bracketleft: return VK_OEM_4;
        case XK_backslash: return VK_OEM_5;
        case XK_bracketright: return VK_OEM_6;
        case XK_apostrophe: return VK_OEM_7;
        default: return 0;
    }
}

// Latin-1 keysyms equal their character codes and pass straight through. Keys such as Return, Tab
// and Escape have no entry and give 0, which makes keyOutcome leave them as keys.
uint8_t charFromKeysym(unsigned long ks) {
    if ((ks >= 0x20 && ks <= 0x7E) || (ks >= 0xA0 && ks <= 0xFF)) return static_cast<uint8_t>(ks);
    // Keysyms that name a Unicode character directly.
    if ((ks & 0xFF000000u) == 0x01000000u) return unicodeToCp1252(static_cast<uint32_t>(ks & 0xFFFFFF));
    // These older keysyms have values of their own, neither Latin-1 nor direct Unicode, so each
    // needs its code page 1252 byte spelled out.
    switch (ks) {
        case XK_EuroSign: return 0x80;
        case XK_OE: return 0x8C;
        case XK_oe: return 0x9C;
        case XK_Ydiaeresis: return 0x9F;
        case XK_Scaron: return 0x8A;
        case XK_scaron: return 0x9A;
        case XK_Zcaron: return 0x8E;
        case XK_zcaron: return 0x9E;
        // Keypad keys need their characters here so that keyOutcome can compare them with what the
        // US layout makes of the same key.
        case XK_KP_Space: return ' ';
        case XK_KP_Multiply: return '*';
        case XK_KP_Add: return '+';
        case XK_KP_Separator: return ',';
        case XK_KP_Subtract: return '-';
        case XK_KP_Decimal: return '.';
        case XK_KP_Divide: return '/';
        default:
            if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<uint8_t>('0' + (ks - XK_KP_0));
            return 0;
    }
}

// Compares the character really typed (c) with the one the US layout makes of the key, and gives
// up the key only when they differ. On a German keyboard, Shift+2 has vk '2' and types a double
// quote where the US layout makes '@', so the outcome is {0, 0x22}; plain 2 matches and stays a
// key.
KeyOutcome keyOutcome(unsigned long ks0, unsigned long ksMod, bool shift, bool ctrl) {
    KeyOutcome o;
    o.vk = vkFromKeysym(ks0, ksMod);
    // ksMod already has Shift and the layout's other levels applied, so this is what the user sees
    // on the keycap.
    uint8_t c = charFromKeysym(ksMod);
    // With Ctrl the program wants the key (accelerators), not a character.
    if (ctrl || c < 0x20 || c == 0x7F) return o;
    int made = usLayoutChar(o.vk, shift);
    // Letters keep their key when only the case differs: USER's Caps Lock
    // decides the case then.
    bool letter = o.vk >= 'A' && o.vk <= 'Z';
    // With Caps Lock on and no Shift, the A key types 'A' (65), which equals its vk, so it stays a
    // key. Sent as a bare character it would bypass USER's own Caps Lock handling.
    if (made == c || (letter && (c == o.vk || c == o.vk + 32))) return o;
    // With vk at 0, handleKey sends a Char event and marks the key as character-only, so its
    // release delivers nothing.
    return KeyOutcome{0, c};
}

// A null s gives an empty string. The code points produced never exceed 0xFFFF, so three bytes are
// the longest sequence needed.
std::string cp1252ToUtf8(const char* s) {
    std::string out;
    for (; s && *s; ++s) {
        uint32_t u = cp1252ToUnicode(static_cast<uint8_t>(*s));
        // The loop ends at the terminating zero, so a 0 here can only be an unassigned byte; it
        // becomes the Unicode replacement character.
        if (!u) u = 0xFFFD;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes: é (0xE9) gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Three bytes: the euro sign, 0x80 in the code page and U+20AC in Unicode, gives 0xE2
            // 0x82 0xAC.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// One byte out for each byte in. Latin-1 has control codes at 0x80–0x9F where code page 1252 has
// printable characters, so those become '?'; setTitle also writes the UTF-8 name, which keeps
// them.
std::string cp1252ToLatin1(const char* s) {
    std::string out;
    for (; s && *s; ++s) {
        uint8_t c = static_cast<uint8_t>(*s);
        out += (c >= 0x80 && c < 0xA0) ? '?' : static_cast<char>(c);
    }
    return out;
}

}  // namespace w16
