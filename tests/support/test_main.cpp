// Test main: after every test the platform's live-object counts must be
// back at zero, so every test also proves that it leaks nothing.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <w16.h>

namespace {

bool g_leaked = false;

class LeakCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& info) override {
        if (W16LeakCount() == 0) return;
        g_leaked = true;
        std::fprintf(stderr, "[  LEAK    ] %s.%s left live objects:\n%s", info.test_suite_name(),
                     info.name(), W16LeakReport());
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LeakCheck);
    int rc = RUN_ALL_TESTS();
    if (g_leaked) {
        std::fprintf(stderr, "live objects were left after a test\n");
        return 1;
    }
    return rc;
}
