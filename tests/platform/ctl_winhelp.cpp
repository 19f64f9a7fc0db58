// WinHelp: help file names mapped to HTML documents (given, current and
// program folders), anchors for plain keywords, the missing-file message,
// HELP_QUIT; the viewer is replaced by the test hook.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <w16.h>

namespace {

namespace fs = std::filesystem;

struct Seen {
    std::string path, anchor;
};
std::vector<Seen> g_viewed;
std::vector<std::string> g_boxes;

// Stands in for the real viewer and reports success. Building the strings needs non-null pointers,
// so a call without an anchor has to pass an empty string.
BOOL viewer(LPCSTR path, LPCSTR anchor) {
    g_viewed.push_back({path, anchor});
    return TRUE;
}

// Records the message as "caption: text" instead of showing a box, which would wait for an answer.
int boxHook(HWND, LPCSTR text, LPCSTR caption, UINT) {
    g_boxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
}

class WinHelpTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a string literal.
        char tmpl[] = "/tmp/w16helpXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // Resolves symbolic links in the path. The tests compare paths as strings, and a document
        // found through the current folder may be reported with the resolved name.
        dir = fs::canonical(tmpl);
        std::ofstream(dir / "plotix.html") << "<html></html>";
        // There is no px_api.html beside this folder, so px_api.hlp can only be answered by the
        // index.html inside it.
        fs::create_directory(dir / "px_api");
        std::ofstream(dir / "px_api" / "index.html") << "<html></html>";
        g_viewed.clear();
        g_boxes.clear();
        W16SetHelpViewerHook(viewer);
        W16SetMessageBoxHook(boxHook);
    }
    void TearDown() override {
        W16SetHelpViewerHook(nullptr);
        W16SetMessageBoxHook(nullptr);
        fs::remove_all(dir);
    }
    std::string at(const char* name) const { return (dir / name).string(); }
};

// The extension is replaced whatever its case. A key of letters, digits, hyphens and underscores,
// such as "X-Scale_2", becomes the anchor; one with a space or a # is dropped, and the document
// still opens at its top.
TEST_F(WinHelpTest, CommandsOpenTheDocumentWithAnchors) {
    struct Case {
        const char* file;
        UINT command;
        const char* key;
        const char* doc;
        const char* anchor;
    } cases[] = {
        {"plotix.hlp", HELP_CONTENTS, nullptr, "plotix.html", ""},
        {"plotix.HLP", HELP_KEY, "General", "plotix.html", "General"},
        {"plotix.hlp", HELP_KEY, "X-Scale_2", "plotix.html", "X-Scale_2"},
        {"plotix.hlp", HELP_KEY, "two words", "plotix.html", ""},
        {"plotix.hlp", HELP_KEY, "a#b", "plotix.html", ""},
        {"plotix.hlp", HELP_KEY, nullptr, "plotix.html", ""},
        {"px_api.hlp", HELP_KEY, "Features", "px_api/index.html", "Features"},
        {"plotix.hlp", HELP_CONTEXT, nullptr, "plotix.html", ""},
    };
    for (const Case& c : cases) {
        g_viewed.clear();
        // The key travels as a pointer inside LPARAM; a null key arrives as 0.
        BOOL ok = WinHelp(0, at(c.file).c_str(), c.command, reinterpret_cast<LPARAM>(c.key));
        EXPECT_TRUE(ok) << c.file;
        // An ASSERT, because the lines below read element 0.
        ASSERT_EQ(g_viewed.size(), 1u) << c.file;
        EXPECT_EQ(g_viewed[0].path, at(c.doc));
        EXPECT_EQ(g_viewed[0].anchor, c.anchor);
    }
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(WinHelpTest, MissingDocumentTellsTheUser) {
    EXPECT_FALSE(WinHelp(0, at("nothere.hlp").c_str(), HELP_CONTENTS, 0));
    EXPECT_TRUE(g_viewed.empty());
    ASSERT_EQ(g_boxes.size(), 1u);
    // rfind with position 0 can only match at the start, so this checks that the caption is
    // "Help".
    EXPECT_EQ(g_boxes[0].rfind("Help: ", 0), 0u);
    EXPECT_NE(g_boxes[0].find("nothere.hlp"), std::string::npos);
    // A folder of that name is not a document either.
    fs::create_directory(dir / "dir.html");
    // dir.hlp maps to dir.html, which exists but is a folder, so an existence test alone would not
    // be enough.
    EXPECT_FALSE(WinHelp(0, at("dir.hlp").c_str(), HELP_CONTENTS, 0));
}

TEST_F(WinHelpTest, QuitDoesNothingVisible) {
    EXPECT_TRUE(WinHelp(0, "plotix.hlp", HELP_QUIT, 0));
    // Even a missing file is no error for HELP_QUIT: nothing is looked up that could raise the
    // message.
    EXPECT_TRUE(WinHelp(0, at("nothere.hlp").c_str(), HELP_QUIT, 0));
    EXPECT_TRUE(g_viewed.empty());
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(WinHelpTest, RelativeNamesLookInTheCurrentFolderThenBesideTheProgram) {
    // The current folder belongs to the whole process, so it is saved here and put back below.
    char old[PATH_MAX];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_TRUE(WinHelp(0, "plotix.hlp", HELP_CONTENTS, 0));
    // Beside the program: a document next to the test binary.
    fs::path exeDir = fs::canonical("/proc/self/exe").parent_path();
    // This name exists only beside the program, so the search in the current folder has to fail
    // first.
    fs::path beside = exeDir / "ctl_winhelp_beside.html";
    std::ofstream(beside) << "<html></html>";
    EXPECT_TRUE(WinHelp(0, "ctl_winhelp_beside.hlp", HELP_KEY, reinterpret_cast<LPARAM>("Load")));
    // The file lies outside the temporary folder, so TearDown would not remove it.
    fs::remove(beside);
    // Restored before the ASSERT below, which could leave the test early with the process still in
    // a folder that TearDown deletes.
    EXPECT_EQ(chdir(old), 0);
    ASSERT_EQ(g_viewed.size(), 2u);
    // The name was given as relative, but the viewer must get the full path.
    EXPECT_EQ(g_viewed[0].path, at("plotix.html"));
    EXPECT_EQ(g_viewed[1].path, beside.string());
    EXPECT_EQ(g_viewed[1].anchor, "Load");
    EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
