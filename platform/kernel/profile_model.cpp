// Profile file model: parsing, lookup, edits and rendering.
#include "kernel/profile_model.h"

#include <unordered_set>

namespace w16 {
namespace {

// Turns the bytes of a profile file into classified lines and back, and answers lookups and edits
// on them. parseProfile cuts at newlines and has each line classified; renderProfile joins the
// stored texts and endings, so an unedited document comes back byte for byte. Key lookups and key
// edits walk a section through forEachInSection, which treats repeated headers of one name as one
// section. New and changed lines go through makeLine, which keeps text, kind, name and value in
// step.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A carriage return counts as blank, so one left at the end of a last line without a newline stays
// out of names and values.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Derives the other fields from line.text alone. The first non-blank character is tested before
// any '=', so ";a=1" is a comment and "[a=b]" a section. "Width = 10 ; x" gives the name "Width"
// and the value "10 ; x", as a later ';' has no special meaning.
void classify(ProfileLine& line) {
    std::string_view t = profileTrim(line.text);
    line.name.clear();
    line.value.clear();
    if (t.empty()) {
        line.kind = ProfileLine::Blank;
    } else if (t.front() == ';') {
        line.kind = ProfileLine::Comment;
    } else if (t.front() == '[') {
        // A header without its ']' still opens a section.
        std::string_view inner = t.substr(1);
        // Without a ']' find gives npos and the rest of the line is kept; with one, whatever
        // follows it is ignored.
        inner = inner.substr(0, inner.find(']'));
        line.kind = ProfileLine::Section;
        line.name = profileTrim(inner);
    } else if (size_t eq = t.find('='); eq != std::string_view::npos && eq > 0) {
        line.kind = ProfileLine::Key;
        line.name = profileTrim(t.substr(0, eq));
        line.value = profileTrim(t.substr(eq + 1));
        if (line.name.empty()) line.kind = ProfileLine::Other;
    } else {
        // Lines without '=', or starting with it, have no key name. Lookups pass over them, but
        // their text is still rendered.
        line.kind = ProfileLine::Other;
    }
}

ProfileLine makeLine(std::string text, std::string_view eol) {
    ProfileLine line;
    line.text = std::move(text);
    line.eol = eol;
    classify(line);
    return line;
}

// Calls fn(index, line) for every line inside the sections named `section`
// (headers excluded); fn returns false to stop.
template <typename Fn>
void forEachInSection(const ProfileDoc& doc, std::string_view section, Fn&& fn) {
    bool inside = false;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const ProfileLine& l = doc.lines[i];
        if (l.kind == ProfileLine::Section) {
            // Decided afresh at each header, so another section ends the walk's interest and a
            // repeated header resumes it. An empty header "[]" matches nothing.
            inside = !l.name.empty() && profileNameEquals(l.name, section);
            continue;
        }
        // fn must not insert or erase lines, since l refers into doc.lines; the edits note indexes
        // here and change the document afterwards.
        if (inside && !fn(i, l)) return;
    }
}

// Index of the first header of the section, or npos.
size_t firstHeader(const ProfileDoc& doc, std::string_view section) {
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const ProfileLine& l = doc.lines[i];
        if (l.kind == ProfileLine::Section && !l.name.empty() && profileNameEquals(l.name, section))
            return i;
    }
    return std::string_view::npos;
}

// Names in first-seen order, each once whatever its case.
struct UniqueNames {
    std::vector<std::string> list;
    std::unordered_set<std::string> folded;

    void add(const std::string& name) {
        std::string key = name;
        for (char& c : key) c = fold(c);
        // The folded copy only detects repeats: "Size" followed by "SIZE" lists just "Size".
        if (folded.insert(std::move(key)).second) list.push_back(name);
    }
};

void terminateLast(ProfileDoc& doc) {
    // Without an ending here, the next line appended would be rendered on the same line as this
    // one.
    if (!doc.lines.empty() && doc.lines.back().eol.empty()) doc.lines.back().eol = doc.eol;
}

}  // namespace

// The result is a view into s, so the caller's storage must outlive it.
std::string_view profileTrim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool profileNameEquals(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so names of different length cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

std::string_view profileUnquote(std::string_view v) {
    // The length check keeps a lone quote from serving as both the opening and the closing one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

ProfileDoc parseProfile(std::string_view bytes) {
    ProfileDoc doc;
    if (bytes.substr(0, kBom.size()) == kBom) {
        doc.bom = true;
        bytes.remove_prefix(kBom.size());
    }
    size_t firstNl = bytes.find('\n');
    // The first newline alone sets the style for added lines; existing lines keep their own
    // endings. With no newline at all, "\n" stays.
    if (firstNl != std::string_view::npos && firstNl > 0 && bytes[firstNl - 1] == '\r')
        doc.eol = "\r\n";
    size_t at = 0;
    while (at < bytes.size()) {
        // "a=1\r\nb" gives "a=1" ending in "\r\n" and "b" with no ending. A final newline does not
        // produce an extra empty line.
        size_t nl = bytes.find('\n', at);
        size_t end = nl == std::string_view::npos ? bytes.size() : nl;
        size_t textEnd = end;
        std::string_view eol;
        if (nl != std::string_view::npos) {
            eol = "\n";
            if (textEnd > at && bytes[textEnd - 1] == '\r') {
                --textEnd;
                eol = "\r\n";
            }
        }
        doc.lines.push_back(makeLine(std::string(bytes.substr(at, textEnd - at)), eol));
        at = nl == std::string_view::npos ? bytes.size() : nl + 1;
    }
    return doc;
}

std::string renderProfile(const ProfileDoc& doc) {
    size_t n = doc.bom ? kBom.size() : 0;
    for (const ProfileLine& l : doc.lines) n += l.text.size() + l.eol.size();
    std::string out;
    out.reserve(n);
    if (doc.bom) out += kBom;
    for (const ProfileLine& l : doc.lines) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

// The result points into doc.lines, so it does not survive an edit that moves or erases lines.
const ProfileLine* profileFindKey(const ProfileDoc& doc, std::string_view section,
                                  std::string_view key) {
    const ProfileLine* found = nullptr;
    forEachInSection(doc, section, [&](size_t, const ProfileLine& l) {
        if (l.kind == ProfileLine::Key && profileNameEquals(l.name, key)) found = &l;
        return found == nullptr;
    });
    return found;
}

std::vector<std::string> profileSectionNames(const ProfileDoc& doc) {
    UniqueNames names;
    for (const ProfileLine& l : doc.lines)
        if (l.kind == ProfileLine::Section && !l.name.empty()) names.add(l.name);
    return std::move(names.list);
}

std::vector<std::string> profileKeyNames(const ProfileDoc& doc, std::string_view section) {
    UniqueNames names;
    forEachInSection(doc, section, [&](size_t, const ProfileLine& l) {
        if (l.kind == ProfileLine::Key) names.add(l.name);
        return true;
    });
    return std::move(names.list);
}

bool profileSetKey(ProfileDoc& doc, std::string_view section, std::string_view key,
                   std::string_view value) {
    std::string text = std::string(key) + "=" + std::string(value);
    size_t keyLine = std::string_view::npos;
    forEachInSection(doc, section, [&](size_t i, const ProfileLine& l) {
        if (l.kind == ProfileLine::Key && profileNameEquals(l.name, key)) keyLine = i;
        return keyLine == std::string_view::npos;
    });
    if (keyLine != std::string_view::npos) {
        ProfileLine& l = doc.lines[keyLine];
        // Compared with the trimmed value, so writing 10 over "Width = 10" leaves the line's
        // spacing alone, while 10 over a quoted "10" is a change.
        if (l.value == value) return false;  // reads the same already
        // The whole line is rebuilt, so "Width = 10" set to 20 becomes "Width=20" with the
        // caller's spelling of the key. Its own ending is kept, even an empty one.
        l = makeLine(std::move(text), l.eol);
        return true;
    }
    size_t header = firstHeader(doc, section);
    if (header != std::string_view::npos) {
        // After the section's last non-blank line, so the blank lines that
        // separate it from the next section stay after it.
        size_t after = header;
        // With the header at 4, a key at 5, a blank at 6 and the next header at 7, after ends at 5
        // and the new key goes in at 6. Comments count as non-blank, and an empty section leaves
        // after on its header.
        for (size_t i = header + 1; i < doc.lines.size(); ++i) {
            if (doc.lines[i].kind == ProfileLine::Section) break;
            if (doc.lines[i].kind != ProfileLine::Blank) after = i;
        }
        if (doc.lines[after].eol.empty()) doc.lines[after].eol = doc.eol;
        doc.lines.insert(doc.lines.begin() + static_cast<long>(after) + 1,
                         makeLine(std::move(text), doc.eol));
        return true;
    }
    terminateLast(doc);
    // A blank line sets the new section off from what precedes it, but an empty document does not
    // start with one.
    if (!doc.lines.empty() && doc.lines.back().kind != ProfileLine::Blank)
        doc.lines.push_back(makeLine("", doc.eol));
    std::string sectionLine;
    sectionLine.reserve(section.size() + 2);
    sectionLine += '[';
    sectionLine += section;
    sectionLine += ']';
    doc.lines.push_back(makeLine(std::move(sectionLine), doc.eol));
    doc.lines.push_back(makeLine(std::move(text), doc.eol));
    return true;
}

bool profileDeleteKey(ProfileDoc& doc, std::string_view section, std::string_view key) {
    // Repeats of the key are collected too; if only the first went, a later one would become the
    // value that lookups find.
    std::vector<size_t> doomed;
    forEachInSection(doc, section, [&](size_t i, const ProfileLine& l) {
        if (l.kind == ProfileLine::Key && profileNameEquals(l.name, key)) doomed.push_back(i);
        return true;
    });
    // Erased from the back, so the smaller indexes still to come remain correct.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        doc.lines.erase(doc.lines.begin() + static_cast<long>(*it));
    return !doomed.empty();
}

bool profileDeleteSection(ProfileDoc& doc, std::string_view section) {
    std::vector<ProfileLine> kept;
    kept.reserve(doc.lines.size());
    bool inside = false, changed = false;
    for (ProfileLine& l : doc.lines) {
        if (l.kind == ProfileLine::Section)
            inside = !l.name.empty() && profileNameEquals(l.name, section);
        // The flag was updated for a header just above, so a matching header goes together with
        // its keys, comments and blank lines.
        if (inside)
            changed = true;
        else
            kept.push_back(std::move(l));
    }
    // Kept lines were moved out of doc.lines, so it must be refilled even when nothing matched.
    doc.lines = std::move(kept);
    return changed;
}

}  // namespace w16
