// Profile files: reading conventions, edits that keep every other line,
// the system settings file, and the atomic write interrupted at every step.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <w16.h>

#include "kernel/profile_internal.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that CR/LF pairs reach the comparisons unchanged. A file that cannot be
// opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the bytes are written out before the code under test opens the
// file.
void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Saves an environment variable and puts it back at the end of its scope. had_ is needed because
// an unset variable must be removed again, not set to an empty string.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
    }
    ~EnvGuard() {
        if (had_)
            ::setenv(name_, saved_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// Gives each test an empty directory and a profile path in it. The file itself is not created, so
// a test starts with no profile until it calls spit or put.
class ProfileFile : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("w16-profile-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ini_ = (dir_ / "demo.plx").string();
    }
    void TearDown() override {
        // Switches the simulated crash off even when a test stopped early; left armed, it would
        // break the writes of the next test.
        w16::profileSetCrashAfterStep(0);
        fs::remove_all(dir_);
    }

    std::string get(const char* section, const char* key, const char* def = "<def>",
                    int size = 256) {
        // The '#' filler exposes a missing terminator or a wrong count, because the returned
        // length must match strlen. The spare byte allows a size of zero without an empty buffer.
        std::vector<char> buf(static_cast<size_t>(size) + 1, '#');
        int n = GetPrivateProfileString(section, key, def, buf.data(), size, ini_.c_str());
        EXPECT_EQ(n, static_cast<int>(std::strlen(buf.data())));
        return buf.data();
    }
    // A NUL-separated list as a vector.
    std::vector<std::string> list(const char* section, int size = 256, int* ret = nullptr) {
        std::vector<char> buf(static_cast<size_t>(size), '#');
        // The default is a visible text, so a list call that wrongly fell back to it would show up
        // as a name.
        int n = GetPrivateProfileString(section, nullptr, "<def>", buf.data(), size, ini_.c_str());
        if (ret) *ret = n;
        std::vector<std::string> names;
        // An empty string ends the walk, so the list needs a second NUL after its last name; with
        // only one, p would run on into the filler.
        for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) names.push_back(p);
        return names;
    }
    int getInt(const char* section, const char* key, int def = -99) {
        // The API returns an unsigned value; the cast brings negative numbers such as -5 back.
        return static_cast<int>(GetPrivateProfileInt(section, key, def, ini_.c_str()));
    }
    BOOL put(const char* section, const char* key, const char* value) {
        return WritePrivateProfileString(section, key, value, ini_.c_str());
    }

    fs::path dir_;
    std::string ini_;
};

TEST_F(ProfileFile, ReadingFollowsTheProfileConventions) {
    // Names are trimmed on both sides and compared without case, in the file as well as in the
    // arguments. A value starts after the first '=', so k=a=b gives a=b. Empty section or key
    // names match nothing, which is why the cases that ask for them expect the default.
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        const char* want;
    } cases[] = {
        {"[Title]\nText=Hello\n", "Title", "Text", "Hello"},
        {"[Title]\nText=Hello\n", "TITLE", "tExT", "Hello"},  // case-blind names
        {"  [ Title ]  \n  Text  =   Hello world  \n", " Title", "Text ", "Hello world"},
        {"[T]\nk=first\nk=second\n", "T", "k", "first"},  // first occurrence wins
        {"[T]\na=1\n[U]\nb=2\n[t]\nk=later\nb=3\n", "T", "k", "later"},  // repeated section
        {"[T]\na=1\n", "T", "missing", "<def>"},
        {"[T]\na=1\n", "Missing", "a", "<def>"},
        {"[T]\nk=\n", "T", "k", ""},  // present but empty: not the default
        {"[T]\nk=\"  quoted  \"\n", "T", "k", "  quoted  "},  // one pair of quotes removed
        {"[T]\nk=\"half\n", "T", "k", "\"half"},
        {"[T]\nk=\"\"x\"\"\n", "T", "k", "\"x\""},
        {"[T]\nRange=0 100\nFont=Times New Roman\nFmt=%d%%\n", "T", "Range", "0 100"},
        {"[T]\nRange=0 100\nFont=Times New Roman\nFmt=%d%%\n", "T", "Font", "Times New Roman"},
        {"[T]\nRange=0 100\nFont=Times New Roman\nFmt=%d%%\n", "T", "Fmt", "%d%%"},
        {"[T]\nk=a=b\n", "T", "k", "a=b"},
        {"[T]\n;k=comment\n", "T", "k", "<def>"},
        {"[T]\n  ; k=comment\nk=real\n", "T", "k", "real"},
        {"k=outside\n[T]\n", "T", "k", "<def>"},  // keys before any section belong to none
        {"[T\nk=open\n", "T", "k", "open"},  // header without ']'
        {"[T] trailing\nk=v\n", "T", "k", "v"},
        {"[T]\r\nk=crlf\r\n", "T", "k", "crlf"},
        {"\xEF\xBB\xBF[T]\nk=bom\n", "T", "k", "bom"},
        {"[T]\nk=no newline", "T", "k", "no newline"},
        {"[T]\n\tk\t=\ttabs\t\n", "T", "k", "tabs"},
        {"[T]\n=nameless\n", "T", "", "<def>"},
        {"[]\nk=x\n[T]\n", "", "k", "<def>"},
        {"[A]\n[]\nk=x\n", "A", "k", "<def>"},  // an empty header still ends [A]
        {"", "T", "k", "<def>"},
    };
    for (const Case& c : cases) {
        spit(ini_, c.file);
        EXPECT_EQ(get(c.section, c.key), c.want) << c.file;
    }
}

TEST_F(ProfileFile, LongLinesAndTruncation) {
    // The value is far longer than any usual line buffer and is followed by another key, so both
    // the long line and the search beyond it are checked.
    std::string big(100000, 'v');
    spit(ini_, "[T]\r\nBig=" + big + "\r\nFont=Times New Roman\r\n");
    EXPECT_EQ(get("T", "Big", "", 200000), big);
    // Truncated to size - 1 and terminated; the result counts what was copied.
    EXPECT_EQ(get("T", "Font", "", 5), "Time");
    EXPECT_EQ(get("T", "Font", "", 1), "");
    EXPECT_EQ(get("T", "Missing", "plotix.hlp", 5), "plot");  // defaults too
    char buf[4] = "old";
    // With size 0 there is no room even for a terminator, so the buffer keeps "old". A null buffer
    // likewise gives 0.
    EXPECT_EQ(GetPrivateProfileString("T", "Font", "", buf, 0, ini_.c_str()), 0);
    EXPECT_STREQ(buf, "old");
    EXPECT_EQ(GetPrivateProfileString("T", "Font", "", nullptr, 10, ini_.c_str()), 0);
}

TEST_F(ProfileFile, MissingOrUnnamedFilesGiveDefaults) {
    char buf[16];
    EXPECT_EQ(get("T", "k", "dflt"), "dflt");  // no file yet
    // An empty file name counts as a profile with no entries: reads give the default, here 4
    // characters, while the write below fails.
    EXPECT_EQ(GetPrivateProfileString("T", "k", "dflt", buf, 16, ""), 4);
    EXPECT_STREQ(buf, "dflt");
    // A null default is treated as an empty string.
    EXPECT_EQ(GetPrivateProfileString("T", "k", nullptr, buf, 16, ini_.c_str()), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetPrivateProfileInt("T", "k", 120, ""), 120u);
    EXPECT_FALSE(WritePrivateProfileString("T", "k", "v", ""));
    EXPECT_FALSE(fs::exists(ini_));
    EXPECT_EQ(get("T", "k", "dir", 16), "dir");
    spit(ini_, "[T]\nk=v\n");
    fs::path sub = dir_ / "folder.ini";
    fs::create_directories(sub);  // a folder, not a file
    // A directory at that path behaves like a missing file when read, and a write to it must fail
    // instead of replacing it.
    EXPECT_EQ(GetPrivateProfileString("T", "k", "d", buf, 16, sub.c_str()), 1);
    EXPECT_FALSE(WritePrivateProfileString("T", "k", "v", sub.c_str()));
}

TEST_F(ProfileFile, IntegersReadTheLeadingDecimalNumber) {
    // An optional sign and then decimal digits are read, up to the first other character, after
    // any quotes are removed. So 12abc gives 12, 0x10 gives 0, and --3 gives 0 because no digit
    // follows the first sign. Numbers too large for int are held at INT_MAX or INT_MIN. A key that
    // exists without a number gives 0; the default is used only when the key is missing.
    spit(ini_,
         "[P]\nA=12\nB=  -5\nC=+7\nD=abc\nE=\nF=12abc\nG=\"42\"\nH=99999999999\n"
         "I=-99999999999\nJ=0x10\nK= 3 4\nL=--3\n");
    struct Case {
        const char* key;
        int want;
    } cases[] = {
        {"A", 12},      {"B", -5},      {"C", 7}, {"D", 0},  {"E", 0}, {"F", 12},
        {"G", 42},      {"H", INT_MAX}, {"I", INT_MIN}, {"J", 0},  {"K", 3}, {"L", 0},
        {"Missing", -99},
    };
    for (const Case& c : cases) EXPECT_EQ(getInt("P", c.key), c.want) << c.key;
    EXPECT_EQ(getInt("NoSection", "A", 120), 120);
    EXPECT_EQ(getInt(nullptr, "A", 7), 7);
}

TEST_F(ProfileFile, NullSectionOrKeyListsNames) {
    spit(ini_, "[Title]\nText=x\n[Plotix]\nGrid=1\ngrid=2\nPen=3\n[Curve1]\n[plotix]\nExtra=4\n");
    // Repeated sections appear once, in their first spelling, so [plotix] adds no name. The key
    // list merges both of them: grid repeats Grid and is dropped, and Extra from the second one is
    // included.
    EXPECT_EQ(list(nullptr), (std::vector<std::string>{"Title", "Plotix", "Curve1"}));
    EXPECT_EQ(list("PLOTIX"), (std::vector<std::string>{"Grid", "Pen", "Extra"}));
    EXPECT_EQ(list("Curve1"), std::vector<std::string>{});
    // A section that does not exist gives an empty list, the same as one without keys; the default
    // text is not used for lists.
    EXPECT_EQ(list("Nothing"), std::vector<std::string>{});

    // Exact return values and the double NUL.
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    // The 5 counts "Text" and its NUL but not the final NUL. All six bytes are compared because a
    // plain string comparison would stop at the first one.
    EXPECT_EQ(GetPrivateProfileString("Title", nullptr, "", buf, sizeof buf, ini_.c_str()), 5);
    EXPECT_EQ(std::string(buf, 6), std::string("Text\0\0", 6));
    // A list that does not fit is cut, still ends in two NULs, and gives size - 2.
    int ret = 0;
    // Of 10 bytes, two are kept for the closing NULs. "Title", its NUL and "Pl" use the other 8,
    // which is also the value returned.
    EXPECT_EQ(list(nullptr, 10, &ret), (std::vector<std::string>{"Title", "Pl"}));
    EXPECT_EQ(ret, 8);
    // "Title" and its NUL leave room for the final NUL only.
    EXPECT_EQ(list(nullptr, 7, &ret), (std::vector<std::string>{"Title"}));
    // Here 7 - 2 = 5 is just the length of "Title", so its own NUL is not part of the count.
    EXPECT_EQ(ret, 5);
    std::memset(buf, '#', sizeof buf);
    // Without a file the list is empty but still ends in two NULs, so a walk like the one in
    // list() stops at once.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, 64, ""), 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], '\0');
}

TEST_F(ProfileFile, WritesCreateFileAndSection) {
    EXPECT_TRUE(put("Title", "Text", "Pressure"));
    EXPECT_EQ(slurp(ini_), "[Title]\nText=Pressure\n");
    EXPECT_TRUE(put("Title", "Font", "Times New Roman"));
    EXPECT_TRUE(put("Curve1", "Color", "255 0 0 2 1"));
    // A new key joins its section, and a new section is set off by a blank line. A file started
    // from nothing gets plain LF endings.
    EXPECT_EQ(slurp(ini_),
              "[Title]\nText=Pressure\nFont=Times New Roman\n\n[Curve1]\nColor=255 0 0 2 1\n");
    // These values look like syntax: an equals sign, a single quote mark, a leading semicolon.
    // Each must come back as written, since only the first '=' splits a line and only a pair of
    // quotes is removed.
    for (const char* v : {"0 100", "Times New Roman", "%d%%", "a=b", "\"", "12.5E-3", ";x"}) {
        EXPECT_TRUE(put("Round", "Trip", v));
        EXPECT_EQ(get("Round", "Trip"), v);
    }
}

TEST_F(ProfileFile, ReplacingOneKeyKeepsEveryOtherLine) {
    const std::string before =
        "; plot settings\r\n"
        "[Title]\r\n"
        "Text = Old title   \r\n"
        "; a comment inside\r\n"
        "Font=Arial\r\n"
        "\r\n"
        "\r\n"
        "[Plotix]\r\n"
        "Grid=1\r\n"
        "strange line without equals\r\n"
        "[Curve1]\r\n"
        "Legend=Flow";
    spit(ini_, before);
    EXPECT_TRUE(put("title", "TEXT", "New title"));
    std::string after = before;
    // The old line without its CR/LF is 19 characters long. It is rewritten as key=value in the
    // caller's spelling, so the spaces around '=' and at the end go, while its line ending stays.
    after.replace(after.find("Text = Old title   "), 19, "TEXT=New title");
    EXPECT_EQ(slurp(ini_), after);

    // A new key goes after the section's last line, before the blank lines;
    // new lines take the file's CR/LF style.
    EXPECT_TRUE(put("Title", "Size", "12"));
    // The 12 characters are "Font=Arial" and its CR/LF, so the insertion point is the start of the
    // line after it.
    after.insert(after.find("Font=Arial\r\n") + 12, "Size=12\r\n");
    EXPECT_EQ(slurp(ini_), after);

    // The last line had no line ending; appending gives it one.
    EXPECT_TRUE(put("Curve1", "Symbol", "3"));
    // The leading CR/LF here ends the old line "Legend=Flow"; without it the new key would run
    // into that value.
    after += "\r\nSymbol=3\r\n";
    EXPECT_EQ(slurp(ini_), after);

    EXPECT_TRUE(put("Curve2", "Legend", "Level"));
    after += "\r\n[Curve2]\r\nLegend=Level\r\n";
    EXPECT_EQ(slurp(ini_), after);
}

TEST_F(ProfileFile, ByteOrderMarkAndLineEndingsAreKept) {
    spit(ini_, "\xEF\xBB\xBF[A]\nk=1\n");
    EXPECT_TRUE(put("A", "k", "2"));
    EXPECT_TRUE(put("A", "j", "3"));
    // The section is found although the mark comes before its bracket, and the mark stays the
    // first thing in the file.
    EXPECT_EQ(slurp(ini_), "\xEF\xBB\xBF[A]\nk=2\nj=3\n");
    spit(ini_, "[A]\r\nk=1\n");  // mixed: lines keep their own endings
    EXPECT_TRUE(put("A", "j", "3"));
    // The file has one ending of each kind; the added line gets CR/LF although the line just
    // before it ends in LF.
    EXPECT_EQ(slurp(ini_), "[A]\r\nk=1\nj=3\r\n");
}

TEST_F(ProfileFile, DeletingKeysAndSections) {
    spit(ini_, "[A]\nk=1\nj=2\n\n[B]\nk=3\n[a]\nk=4\n\n[C]\nx=5\n");
    EXPECT_TRUE(put("A", "k", nullptr));  // every occurrence goes
    // [a] is the same section as [A], so k=4 goes as well. Leaving it would bring the key back
    // with the value 4 on the next read. The emptied header stays.
    EXPECT_EQ(slurp(ini_), "[A]\nj=2\n\n[B]\nk=3\n[a]\n\n[C]\nx=5\n");
    EXPECT_EQ(get("A", "k"), "<def>");
    EXPECT_TRUE(put("B", nullptr, nullptr));
    EXPECT_EQ(slurp(ini_), "[A]\nj=2\n\n[a]\n\n[C]\nx=5\n");
    EXPECT_TRUE(put("A", nullptr, "ignored"));
    // A null key removes the whole section whatever the value says, in both places where it occurs
    // and with its blank lines.
    EXPECT_EQ(slurp(ini_), "[C]\nx=5\n");

    // Deleting what is not there changes nothing and creates no file.
    fs::remove(ini_);
    // Deleting something that is absent counts as success, so callers need not check for it first.
    EXPECT_TRUE(put("A", "k", nullptr));
    EXPECT_TRUE(put("A", nullptr, nullptr));
    EXPECT_FALSE(fs::exists(ini_));
}

TEST_F(ProfileFile, WritesThatCouldNotBeReadBackAreRefused) {
    spit(ini_, "[A]\nk=1\n");
    // Each case would change its meaning in the file: k=x would split at the first '=', a leading
    // '[' would read as a header and ';' as a comment, and ']' would end the section name early. A
    // line break would start a second line, and a name of blanks trims to nothing.
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"A", "k=x", "v"}, {"A", "[k", "v"}, {"A", ";k", "v"}, {"A", "", "v"},
        {"A", "   ", "v"}, {"A", "k", "two\nlines"}, {"A", "k", "cr\r"}, {"A]", "k", "v"},
        {"", "k", "v"},    {"A\n", "k", "v"},   {nullptr, "k", "v"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(put(c.section, c.key, c.value)) << (c.section ? c.section : "null") << "/"
                                                     << c.key << "/" << c.value;
    // Refusal has to come before any write, so the file still has its first contents.
    EXPECT_EQ(slurp(ini_), "[A]\nk=1\n");
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, ini_.c_str()));  // flush
}

TEST_F(ProfileFile, RelativeBackslashPathsUseTheCurrentDirectory) {
    fs::path cwd = fs::current_path();
    fs::create_directories(dir_ / "sub");
    fs::current_path(dir_);
    EXPECT_TRUE(WritePrivateProfileString("Plotix", "Grid", "1", ".\\sub\\demo.plx"));
    char buf[8];
    GetPrivateProfileString("Plotix", "Grid", "", buf, sizeof buf, ".\\sub\\demo.plx");
    // The working directory belongs to the whole process, so it is put back before TearDown
    // deletes the directory it points to.
    fs::current_path(cwd);
    EXPECT_STREQ(buf, "1");
    EXPECT_EQ(slurp(dir_ / "sub" / "demo.plx"), "[Plotix]\nGrid=1\n");
}

TEST_F(ProfileFile, OutsideChangesAreSeen) {
    spit(ini_, "[A]\nk=1\n");
    EXPECT_EQ(get("A", "k"), "1");
    // With equal length and perhaps an equal time stamp, a cache that compares only size and
    // seconds would still return 1.
    spit(ini_, "[A]\nk=2\n");  // same size, same second
    EXPECT_EQ(get("A", "k"), "2");
    EXPECT_TRUE(put("A", "k", "3"));
    // The same holds after a write of our own: contents kept from that write must not hide the
    // outside change.
    spit(ini_, "[A]\nk=4\n");
    EXPECT_EQ(get("A", "k"), "4");
}

TEST_F(ProfileFile, WritingKeepsPermissionsAndSymbolicLinks) {
    spit(dir_ / "real.ini", "[A]\nk=1\n");
    ::chmod((dir_ / "real.ini").c_str(), 0640);
    // The link target is relative, so it is resolved from the directory of the link, not from the
    // working directory.
    fs::create_symlink("real.ini", ini_);
    EXPECT_TRUE(put("A", "k", "2"));
    // Renaming a new file over the link's own path would replace the link and leave real.ini old,
    // so the write has to follow the link first.
    EXPECT_TRUE(fs::is_symlink(ini_));
    EXPECT_EQ(slurp(dir_ / "real.ini"), "[A]\nk=2\n");
    struct stat st {};
    ::stat((dir_ / "real.ini").c_str(), &st);
    // A newly created file takes its mode from the creation call and the umask, so the old mode
    // has to be carried over when the file is replaced.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Every step of the write is a point where the program may die; what is
// left must read as the old file or the new one, nothing in between.
TEST_F(ProfileFile, InterruptedWriteLeavesOldOrNewFile) {
    const std::string old = "[Title]\nText=Old\n\n[Plotix]\nGrid=1\nRange=0 100\n";
    const std::string fresh = "[Title]\nText=Old\n\n[Plotix]\nGrid=0\nRange=0 100\n";
    const std::string sibling = (dir_ / "other.ini").string();
    spit(sibling, "[X]\ny=1\n");
    // The loop goes one step past the last, where the crash point is not reached. That round shows
    // a complete write and is the only one in which put succeeds.
    for (int step = 1; step <= w16::kProfileWriteSteps + 1; ++step) {
        spit(ini_, old);
        w16::profileSetCrashAfterStep(step);
        BOOL ok = put("Plotix", "Grid", "0");
        // Disarmed before the checks, because the put further down must run to its end.
        w16::profileSetCrashAfterStep(0);
        EXPECT_EQ(ok, step > w16::kProfileWriteSteps) << step;
        std::string now = slurp(ini_);
        // The result of put alone does not tell which contents are there: a crash at or after the
        // rename reports failure although the new file is already in place.
        EXPECT_TRUE(now == old || now == fresh) << "step " << step << ":\n" << now;
        // Before the rename the old file is untouched; from it on, the new one is there.
        EXPECT_EQ(now, step < w16::kProfileRenamed ? old : fresh) << step;
        EXPECT_EQ(get("Plotix", "Range"), "0 100");
        EXPECT_EQ(slurp(sibling), "[X]\ny=1\n");
        // A later write is not disturbed by what the crash left behind.
        EXPECT_TRUE(put("Plotix", "Pen", "1"));
        EXPECT_EQ(get("Plotix", "Pen"), "1");
        // Grid must still hold what the interrupted write left, so adding Pen may neither finish
        // that change nor undo it.
        EXPECT_EQ(get("Plotix", "Grid"), now == old ? "1" : "0");
    }
    // Only leftover temporaries of crashed writes, never a damaged target.
    for (const auto& e : fs::directory_iterator(dir_)) {
        // A crashed write can leave its temporary file next to the target, under a name that
        // starts with ".demo.plx."; no other extra name is accepted.
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "demo.plx" || name == "other.ini" || name.rfind(".demo.plx.", 0) == 0)
            << name;
    }
}

// Adds guards for the two variables that decide where the system file lies. As members they save
// the values before SetUp runs and restore them after TearDown, also when a test stops early.
class SystemProfile : public ProfileFile {
protected:
    EnvGuard wininiGuard_{"W16_WININI"};
    EnvGuard xdgGuard_{"XDG_CONFIG_HOME"};
};

TEST_F(SystemProfile, UsesTheFileNamedByTheEnvironment) {
    std::string win = (dir_ / "win.ini").string();
    ::setenv("W16_WININI", win.c_str(), 1);
    // The path follows the variable as it is now, so a value found by an earlier test must not be
    // kept.
    EXPECT_STREQ(W16WinIniPath(), win.c_str());
    char buf[81];
    // The file does not exist yet, so the default is copied and its length of 1 returned.
    EXPECT_EQ(GetProfileString("intl", "sTime", ":", buf, 5), 1);
    EXPECT_STREQ(buf, ":");
    EXPECT_EQ(GetProfileInt("Plotix", "DottedPenLength", 120), 120u);
    spit(win, "[intl]\nsTime=.\nsDate=-\n[Plotix]\nHelpFile=C:\\help\\plotix.hlp\n");
    GetProfileString("intl", "sDate", "/", buf, 5);
    EXPECT_STREQ(buf, "-");
    GetProfileString("Plotix", "HelpFile", "plotix.hlp", buf, 81);
    // Backslashes inside a value stay as they are; only the file name passed to a call has them
    // turned into separators.
    EXPECT_STREQ(buf, "C:\\help\\plotix.hlp");
    EXPECT_TRUE(WriteProfileString("Plotix", "DottedPenLength", "60"));
    EXPECT_EQ(GetProfileInt("Plotix", "DottedPenLength", 120), 60u);
    // Reading the same path through the private call shows that the value really went into this
    // file and in the same format.
    EXPECT_EQ(GetPrivateProfileInt("Plotix", "DottedPenLength", 120, win.c_str()), 60u);
}

TEST_F(SystemProfile, DefaultsToTheUsersConfigurationFolder) {
    ::unsetenv("W16_WININI");
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    std::string expect = (dir_ / "w16" / "win.ini").string();
    // With no file named outright, the path is built from the configuration folder. Asking for it
    // does not depend on the w16 folder being there; the write below has to create it.
    EXPECT_EQ(W16WinIniPath(), expect);
    EXPECT_TRUE(WriteProfileString("intl", "sTime", ":"));  // creates w16/
    EXPECT_EQ(slurp(expect), "[intl]\nsTime=:\n");
    ::unsetenv("XDG_CONFIG_HOME");
    // With both variables unset the path falls back to .config. Only its end is compared, because
    // the part before it depends on the user running the test.
    EXPECT_NE(std::string(W16WinIniPath()).find("/.config/w16/win.ini"), std::string::npos);
}

}  // namespace
