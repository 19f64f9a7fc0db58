// The _l* file calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <w16.h>

namespace fs = std::filesystem;

namespace {

// Gives each test its own scratch directory, named from the process id and the test name, so tests
// and parallel runs do not share files.
class KernelFiles : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("w16-file-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind when it ended
        // before TearDown.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string contents(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(KernelFiles, CreateWriteSeekReadClose) {
    // Counts are compared with this starting value, so files already open elsewhere in the process
    // do not matter.
    int before = W16ObjectCount(W16_OBJ_FILE);
    HFILE f = _lcreat(path("logo.wmf").c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_FILE), before + 1);
    EXPECT_EQ(_lwrite(f, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 36), 36u);
    // The ten digits take offsets 0 to 9, so 22 is the letter with index 12, M. Reading four bytes
    // moves the position to 26, and two back from the end of 36 gives 34.
    EXPECT_EQ(_llseek(f, 22, SEEK_SET), 22);
    char buf[64] = {};
    EXPECT_EQ(_lread(f, buf, 4), 4u);
    EXPECT_STREQ(buf, "MNOP");
    EXPECT_EQ(_llseek(f, 0, SEEK_CUR), 26);
    EXPECT_EQ(_llseek(f, -2, SEEK_END), 34);
    // A short read returns what was there.
    EXPECT_EQ(_lread(f, buf, sizeof buf), 2u);
    EXPECT_EQ(_lread(f, buf, sizeof buf), 0u);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_FILE), before);
    EXPECT_EQ(contents(path("logo.wmf")).size(), 36u);
}

TEST_F(KernelFiles, OpenModesAndBackslashPaths) {
    { std::ofstream(path("a.bin")) << "hello"; }
    std::string win = path("a.bin");
    for (char& c : win)
        if (c == '/') c = '\\';
    HFILE r = _lopen(win.c_str(), OF_READ);
    ASSERT_NE(r, HFILE_ERROR);
    EXPECT_EQ(_lwrite(r, "x", 1), static_cast<UINT>(-1));  // read-only
    char buf[8] = {};
    EXPECT_EQ(_lread(r, buf, 5), 5u);
    EXPECT_STREQ(buf, "hello");
    _lclose(r);

    HFILE w = _lopen(path("a.bin").c_str(), OF_READWRITE);
    ASSERT_NE(w, HFILE_ERROR);
    EXPECT_EQ(_llseek(w, 1, SEEK_SET), 1);
    // The file is now "hELlo" with the position at 3, so the empty write that follows drops "lo"
    // and leaves "hEL".
    EXPECT_EQ(_lwrite(w, "EL", 2), 2u);
    // Writing nothing cuts the file at the current position.
    EXPECT_EQ(_lwrite(w, "", 0), 0u);
    _lclose(w);
    EXPECT_EQ(contents(path("a.bin")), "hEL");
}

TEST_F(KernelFiles, ErrorsReturnTheErrorValues) {
    EXPECT_EQ(_lopen(path("missing").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat(path("no/such/dir/x").c_str(), 0), HFILE_ERROR);
    HFILE f = _lcreat(path("x").c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_llseek(f, -5, SEEK_SET), -1);
    EXPECT_EQ(_llseek(f, 0, 7), -1);
    EXPECT_EQ(_lclose(f), 0);
    char buf[4];
    // f still holds the old number; every call on it must report an error, and a second close
    // gives HFILE_ERROR instead of 0.
    EXPECT_EQ(_lread(f, buf, 4), static_cast<UINT>(-1));  // closed
    EXPECT_EQ(_lwrite(f, buf, 4), static_cast<UINT>(-1));
    EXPECT_EQ(_llseek(f, 0, SEEK_SET), -1);
    EXPECT_EQ(_lclose(f), HFILE_ERROR);
    // This is an absolute count, not a difference, so it also needs earlier tests in the same
    // process to have released their objects.
    EXPECT_EQ(W16LeakCount(), 0);
}

}  // namespace
