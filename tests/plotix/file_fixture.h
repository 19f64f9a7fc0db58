// Settings file tests: a top-level host with Plotix children on the
// headless backend, a temporary folder for settings files, message boxes
// caught, and the settings of a record as text so that two records compare
// field by field.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <plotix.h>
#include <w16.h>
#include <w16/headless.h>

namespace filetest {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A Plotix child of the host; file is the creation parameter (may be null).
    HWND graph(const char* file = nullptr);
    // A path in the temporary folder.
    std::string path(const std::string& name) const;
    // Writes text to a file of the temporary folder; its path.
    std::string writeFile(const std::string& name, const std::string& text) const;
    // A sample file of tests/data/plx copied into the temporary folder; its path.
    std::string sample(const std::string& name) const;
    static std::string readFile(const std::string& path);

    static GRAPH settings(HWND hWnd);

    HWND host = 0;
    std::string dir;

public:
    // Texts of the message boxes shown during the test.
    static std::vector<std::string> boxes;
};

// Every setting of the record (what a settings file holds, curves in use
// only), one "name=value" line each, doubles with 17 digits.
std::string describeSettings(const GRAPH& g);
// The settings of one curve in the same form.
std::string describeCurve(const CURVE& c);

// Curve sections of a settings file text, in order ("Curve1", ...).
std::vector<std::string> sectionsOf(const std::string& text);

}  // namespace filetest
