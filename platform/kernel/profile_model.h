// In-memory model of a profile file: its lines exactly as read, each
// classified, so that an edit can change one line and write every other
// line, comment and blank line back byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace w16 {

struct ProfileLine {
    enum Kind { Other, Blank, Comment, Section, Key };
    std::string text;  // without its line ending
    std::string eol;   // "\n", "\r\n", or "" for a last line without one
    Kind kind = Other;
    std::string name;   // section or key name, blanks trimmed
    std::string value;  // a key's value, blanks trimmed, quotes kept
};

struct ProfileDoc {
    bool bom = false;         // the file starts with a UTF-8 byte-order mark
    std::string eol = "\n";   // ending for new lines: the file's own style
    std::vector<ProfileLine> lines;
};

ProfileDoc parseProfile(std::string_view bytes);
std::string renderProfile(const ProfileDoc& doc);

// ASCII-only case folding: names are compared as the platform compares
// them, and bytes above 127 (UTF-8 text) are left alone.
bool profileNameEquals(std::string_view a, std::string_view b);
std::string_view profileTrim(std::string_view s);

// A section name may appear more than once; its keys are looked up across
// all its occurrences in file order, and the first occurrence of a key wins.
const ProfileLine* profileFindKey(const ProfileDoc& doc, std::string_view section,
                                  std::string_view key);
// Names in file order, each once (first spelling).
std::vector<std::string> profileSectionNames(const ProfileDoc& doc);
std::vector<std::string> profileKeyNames(const ProfileDoc& doc, std::string_view section);

// Edits; each returns whether the document changed.
bool profileSetKey(ProfileDoc& doc, std::string_view section, std::string_view key,
                   std::string_view value);
bool profileDeleteKey(ProfileDoc& doc, std::string_view section, std::string_view key);
bool profileDeleteSection(ProfileDoc& doc, std::string_view section);

// What a reader gets for a stored value: one pair of enclosing double
// quotes is removed.
std::string_view profileUnquote(std::string_view value);

}  // namespace w16
