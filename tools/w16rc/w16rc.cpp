// w16rc: compiles a resource script into a C++ source file that registers
// the resources with their module at load time.
//
//   w16rc SCRIPT MODULE OUTPUT.cpp [DEPFILE]
//
// Script (one statement a line, '#' starts a comment; names are numbers or
// case-insensitive words; files are relative to the script):
//   bitmap  ID "file.bmp"          Windows BMP
//   icon    ID "file.ico"          icon file (all its images)
//   cursor  ID "file.cur"          cursor file
//   rcdata  ID "file"              raw bytes
//   string  NUMBER "text"          \n \t \" \\ escapes
//   menu ID {
//       popup "&File" { item "&Open" 101 [grayed] [disabled] [checked] [break]
//                       separator  popup "More" { ... } }
//   }
//   dialog ID X Y CX CY {
//       style WS_POPUP | DS_MODALFRAME | 0x40    caption "Text"
//       class "ClassName"   font 8 "Arial"      menu NAME
//       control ID "CLASS" "text" STYLE X Y CX CY
//   }
// Menus and dialogs are stored in the platform's 16-bit template formats.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Token {
    enum Kind { Word, String, Symbol, End } kind;
    std::string text;
    int line;
};

class Lexer {
public:
    Lexer(std::string src, std::string file) : src_(std::move(src)), file_(std::move(file)) {}

    Token next() {
        skipSpace();
        if (pos_ >= src_.size()) return {Token::End, "", line_};
        char c = src_[pos_];
        if (c == '{' || c == '}' || c == '|' || c == ',') {
            ++pos_;
            return {Token::Symbol, std::string(1, c), line_};
        }
        if (c == '"') return quoted();
        std::string w;
        while (pos_ < src_.size() && !std::isspace(static_cast<unsigned char>(src_[pos_])) &&
               src_[pos_] != '{' && src_[pos_] != '}' && src_[pos_] != '|' && src_[pos_] != ',' &&
               src_[pos_] != '"' && src_[pos_] != '#')
            w += src_[pos_++];
        return {Token::Word, w, line_};
    }

    [[noreturn]] void fail(int line, const std::string& what) const {
        throw std::runtime_error(file_ + ":" + std::to_string(line) + ": " + what);
    }

private:
    void skipSpace() {
        while (pos_ < src_.size()) {
            char c = src_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '#') {
                while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    Token quoted() {
        int line = line_;
        ++pos_;
        std::string s;
        while (true) {
            if (pos_ >= src_.size() || src_[pos_] == '\n') fail(line, "unterminated string");
            char c = src_[pos_++];
            if (c == '"') break;
            if (c == '\\' && pos_ < src_.size()) {
                char e = src_[pos_++];
                switch (e) {
                    case 'n': s += '\n'; break;
                    case 't': s += '\t'; break;
                    case 'r': s += '\r'; break;
                    case '0': s += '\0'; break;
                    default: s += e; break;
                }
            } else {
                s += c;
            }
        }
        return {Token::String, s, line};
    }

    std::string src_, file_;
    size_t pos_ = 0;
    int line_ = 1;
};

const std::map<std::string, uint32_t>& styleNames() {
    static const std::map<std::string, uint32_t> names = {
        {"WS_OVERLAPPED", 0}, {"WS_POPUP", 0x80000000u}, {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000},
        {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000},
        {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000},
        {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000}, {"WS_MINIMIZEBOX", 0x00020000},
        {"WS_MAXIMIZEBOX", 0x00010000}, {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
        {"WS_POPUPWINDOW", 0x80880000u},
        {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_LOCALEDIT", 0x20},
        {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100},
        {"BS_PUSHBUTTON", 0}, {"BS_DEFPUSHBUTTON", 1}, {"BS_CHECKBOX", 2},
        {"BS_AUTOCHECKBOX", 3}, {"BS_RADIOBUTTON", 4}, {"BS_3STATE", 5}, {"BS_AUTO3STATE", 6},
        {"BS_GROUPBOX", 7}, {"BS_USERBUTTON", 8}, {"BS_AUTORADIOBUTTON", 9},
        {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20},
        {"ES_LEFT", 0}, {"ES_CENTER", 1}, {"ES_RIGHT", 2}, {"ES_MULTILINE", 4},
        {"ES_UPPERCASE", 8}, {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20},
        {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80}, {"ES_NOHIDESEL", 0x100},
        {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
        {"SS_LEFT", 0}, {"SS_CENTER", 1}, {"SS_RIGHT", 2}, {"SS_ICON", 3},
        {"SS_BLACKRECT", 4}, {"SS_GRAYRECT", 5}, {"SS_WHITERECT", 6}, {"SS_BLACKFRAME", 7},
        {"SS_GRAYFRAME", 8}, {"SS_WHITEFRAME", 9}, {"SS_SIMPLE", 0xB},
        {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_NOPREFIX", 0x80},
        {"LBS_NOTIFY", 1}, {"LBS_SORT", 2}, {"LBS_NOREDRAW", 4}, {"LBS_MULTIPLESEL", 8},
        {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20},
        {"LBS_HASSTRINGS", 0x40}, {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100},
        {"LBS_MULTICOLUMN", 0x200}, {"LBS_WANTKEYBOARDINPUT", 0x400},
        {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_STANDARD", 0xA00003},
        {"CBS_SIMPLE", 1}, {"CBS_DROPDOWN", 2}, {"CBS_DROPDOWNLIST", 3},
        {"CBS_OWNERDRAWFIXED", 0x10}, {"CBS_OWNERDRAWVARIABLE", 0x20},
        {"CBS_AUTOHSCROLL", 0x40}, {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100},
        {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400},
        {"CBS_DISABLENOSCROLL", 0x800},
        {"SBS_HORZ", 0}, {"SBS_VERT", 1},
    };
    return names;
}

struct Resource {
    int type;
    int id = 0;
    std::string name;  // empty for numbered resources
    std::vector<uint8_t> data;
};

class Compiler {
public:
    Compiler(const fs::path& script) : script_(script) {
        std::ifstream in(script, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + script.string());
        std::stringstream ss;
        ss << in.rdbuf();
        lex_ = std::make_unique<Lexer>(ss.str(), script.string());
        advance();
    }

    void run() {
        while (tok_.kind != Token::End) statement();
    }

    const std::vector<Resource>& resources() const { return res_; }
    const std::vector<std::string>& deps() const { return deps_; }

private:
    void advance() { tok_ = lex_->next(); }

    [[noreturn]] void fail(const std::string& what) { lex_->fail(tok_.line, what); }

    std::string word() {
        if (tok_.kind != Token::Word) fail("expected a word, found '" + tok_.text + "'");
        std::string w = tok_.text;
        advance();
        return w;
    }

    std::string str() {
        if (tok_.kind != Token::String) fail("expected a quoted string");
        std::string s = tok_.text;
        advance();
        return s;
    }

    void expect(const char* sym) {
        if (tok_.kind != Token::Symbol || tok_.text != sym) fail(std::string("expected '") + sym + "'");
        advance();
    }

    bool isSymbol(const char* sym) const { return tok_.kind == Token::Symbol && tok_.text == sym; }

    static bool parseNumber(const std::string& w, long long& v) {
        if (w.empty()) return false;
        char* end = nullptr;
        v = std::strtoll(w.c_str(), &end, 0);
        return *end == 0;
    }

    long long number() {
        long long v;
        std::string w = word();
        if (!parseNumber(w, v)) fail("expected a number, found '" + w + "'");
        return v;
    }

    uint32_t styleExpr() {
        uint32_t v = 0;
        while (true) {
            std::string w = word();
            long long n;
            if (parseNumber(w, n)) {
                v |= static_cast<uint32_t>(n);
            } else {
                auto it = styleNames().find(w);
                if (it == styleNames().end()) fail("unknown style name " + w);
                v |= it->second;
            }
            if (!isSymbol("|")) break;
            advance();
        }
        return v;
    }

    void setId(Resource& r) {
        std::string w = word();
        long long n;
        if (parseNumber(w, n)) {
            if (n < 0 || n > 0xFFFF) fail("resource number out of range");
            r.id = static_cast<int>(n);
        } else {
            r.name = w;
        }
    }

    std::vector<uint8_t> readFile(const std::string& rel) {
        fs::path p = script_.parent_path() / rel;
        std::ifstream in(p, std::ios::binary);
        if (!in) fail("cannot read " + p.string());
        deps_.push_back(fs::absolute(p).string());
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void putWord(std::vector<uint8_t>& d, uint32_t w) {
        d.push_back(static_cast<uint8_t>(w & 0xFF));
        d.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
    }
    static void putDword(std::vector<uint8_t>& d, uint32_t w) {
        putWord(d, w & 0xFFFF);
        putWord(d, w >> 16);
    }
    static void putString(std::vector<uint8_t>& d, const std::string& s) {
        d.insert(d.end(), s.begin(), s.end());
        d.push_back(0);
    }

    void statement() {
        std::string kw = word();
        for (auto& c : kw) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Resource r{};
        if (kw == "bitmap" || kw == "icon" || kw == "cursor" || kw == "rcdata") {
            r.type = kw == "bitmap" ? 2 : kw == "icon" ? 3 : kw == "cursor" ? 1 : 10;
            setId(r);
            r.data = readFile(str());
        } else if (kw == "string") {
            r.type = 6;
            setId(r);
            std::string s = str();
            r.data.assign(s.begin(), s.end());
        } else if (kw == "menu") {
            r.type = 4;
            setId(r);
            putWord(r.data, 0);  // version
            putWord(r.data, 0);  // header size
            menuBody(r.data);
        } else if (kw == "dialog") {
            r.type = 5;
            setId(r);
            dialog(r.data);
        } else {
            fail("unknown statement " + kw);
        }
        res_.push_back(std::move(r));
    }

    // Items of a menu or popup; the last one is marked as the end.
    void menuBody(std::vector<uint8_t>& d) {
        expect("{");
        size_t lastFlags = std::string::npos;
        while (!isSymbol("}")) {
            std::string kw = word();
            lastFlags = d.size();
            if (kw == "separator") {
                putWord(d, 0);
                putWord(d, 0);
                putString(d, "");
            } else if (kw == "item") {
                std::string text = str();
                long long id = number();
                uint32_t flags = 0;
                while (tok_.kind == Token::Word && (tok_.text == "grayed" || tok_.text == "disabled" ||
                                                    tok_.text == "checked" || tok_.text == "break")) {
                    std::string f = word();
                    flags |= f == "grayed" ? 0x01 : f == "disabled" ? 0x02 : f == "checked" ? 0x08 : 0x40;
                }
                putWord(d, flags);
                putWord(d, static_cast<uint32_t>(id));
                putString(d, text);
            } else if (kw == "popup") {
                std::string text = str();
                putWord(d, 0x10);
                putString(d, text);
                menuBody(d);
            } else {
                fail("unknown menu entry " + kw);
            }
        }
        advance();
        if (lastFlags == std::string::npos) fail("empty menu");
        d[lastFlags] |= 0x80;  // MF_END
    }

    void dialog(std::vector<uint8_t>& d) {
        long long x = number(), y = number(), cx = number(), cy = number();
        uint32_t style = 0x80000000u;
        std::string caption, cls, face, menu;
        int points = 0;
        struct Item {
            long long id, x, y, cx, cy;
            std::string cls, text;
            uint32_t style;
        };
        std::vector<Item> items;
        expect("{");
        while (!isSymbol("}")) {
            std::string kw = word();
            if (kw == "style") style = styleExpr();
            else if (kw == "caption") caption = str();
            else if (kw == "class") cls = str();
            else if (kw == "menu") menu = word();
            else if (kw == "font") {
                points = static_cast<int>(number());
                face = str();
            } else if (kw == "control") {
                Item it{};
                it.id = number();
                it.cls = str();
                it.text = str();
                it.style = styleExpr();
                it.x = number();
                it.y = number();
                it.cx = number();
                it.cy = number();
                items.push_back(it);
            } else {
                fail("unknown dialog entry " + kw);
            }
        }
        advance();
        if (items.size() > 255) fail("too many controls");
        if (!face.empty()) style |= 0x40;  // DS_SETFONT
        putDword(d, style);
        d.push_back(static_cast<uint8_t>(items.size()));
        for (long long v : {x, y, cx, cy}) putWord(d, static_cast<uint32_t>(v));
        putString(d, menu);
        putString(d, cls);
        putString(d, caption);
        if (style & 0x40) {
            putWord(d, static_cast<uint32_t>(points));
            putString(d, face);
        }
        static const std::map<std::string, uint8_t> builtin = {
            {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82},
            {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
        for (const Item& it : items) {
            for (long long v : {it.x, it.y, it.cx, it.cy}) putWord(d, static_cast<uint32_t>(v));
            putWord(d, static_cast<uint32_t>(it.id));
            putDword(d, it.style);
            std::string upper = it.cls;
            for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (auto b = builtin.find(upper); b != builtin.end()) d.push_back(b->second);
            else putString(d, it.cls);
            putString(d, it.text);
            d.push_back(0);  // no creation data
        }
    }

    fs::path script_;
    std::unique_ptr<Lexer> lex_;
    Token tok_{Token::End, "", 0};
    std::vector<Resource> res_;
    std::vector<std::string> deps_;
};

std::string cString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: w16rc SCRIPT MODULE OUTPUT.cpp [DEPFILE]\n");
        return 2;
    }
    try {
        Compiler c{fs::path(argv[1])};
        c.run();
        std::ostringstream out;
        out << "// Generated by w16rc from " << fs::path(argv[1]).filename().string()
            << "; do not edit.\n#include <w16/module.h>\n\nnamespace {\n";
        const auto& res = c.resources();
        for (size_t i = 0; i < res.size(); ++i) {
            out << "const uint8_t r" << i << "[] = {";
            const auto& d = res[i].data;
            for (size_t k = 0; k < d.size(); ++k) {
                if (k % 20 == 0) out << "\n    ";
                out << static_cast<int>(d[k]) << ",";
            }
            if (d.empty()) out << "0";
            out << "};\n";
        }
        out << "const W16Resource resources[] = {\n";
        for (size_t i = 0; i < res.size(); ++i) {
            out << "    {" << res[i].type << ", " << res[i].id << ", "
                << (res[i].name.empty() ? "nullptr" : cString(res[i].name)) << ", r" << i << ", "
                << res[i].data.size() << "},\n";
        }
        if (res.empty()) out << "    {0, 0, nullptr, nullptr, 0},\n";
        out << "};\n__attribute__((constructor(200))) void w16AddResources_() {\n"
            << "    W16AddResources(" << cString(argv[2]) << ", resources, " << res.size() << ");\n"
            << "}\n}  // namespace\n";
        std::ofstream o(argv[3], std::ios::binary);
        o << out.str();
        if (!o) throw std::runtime_error(std::string("cannot write ") + argv[3]);
        if (argc > 4) {
            std::ofstream dep(argv[4]);
            dep << argv[3] << ":";
            for (const auto& p : c.deps()) dep << " " << p;
            dep << "\n";
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "w16rc: %s\n", e.what());
        return 1;
    }
    return 0;
}
