// Query files: the editor's bytes, exactly, and the failures that a learner
// must be told about.
#include "ui/query_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class QueryFile : public testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::path(testing::TempDir()) / ("query_file_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    std::string Bytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
};

}  // namespace

TEST_F(QueryFile, RoundTripKeepsEveryByte) {
    const std::string path = PathOf("q.txt");
    const std::string cases[] = {"SELECT 1", "SELECT 'Ångström ★';\r\n-- no newline at end",
                                 "ends with a line feed\n", ""};
    for (const std::string& text : cases) {
        std::string error;
        ASSERT_TRUE(WriteQueryFile(path.c_str(), text, error)) << error;
        EXPECT_EQ(Bytes(path), text);
        std::string back = "previous";
        ASSERT_TRUE(ReadQueryFile(path.c_str(), back, error)) << error;
        EXPECT_EQ(back, text);
    }
}

TEST_F(QueryFile, SavingEmptiesAnExistingFile) {
    const std::string path = PathOf("q.txt");
    std::ofstream(path) << "old content";
    std::string error;
    ASSERT_TRUE(WriteQueryFile(path.c_str(), "", error));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(QueryFile, LoadingStopsAtTheFirstNul) {
    const std::string path = PathOf("nul.txt");
    std::ofstream(path, std::ios::binary) << std::string("SELECT 1\0garbage", 16);
    std::string text, error;
    ASSERT_TRUE(ReadQueryFile(path.c_str(), text, error));
    EXPECT_EQ(text, "SELECT 1");
}

TEST_F(QueryFile, FailuresGiveTheSystemsReasonAndKeepTheText) {
    struct {
        const char* what;
        std::string path;
        bool write;
        const char* reason;
    } cases[] = {
        {"missing file", PathOf("missing.txt"), false, "No such file or directory"},
        {"directory read", m_dir.string(), false, "Is a directory"},
        {"directory write", m_dir.string(), true, "Is a directory"},
        {"missing folder", PathOf("no/such/dir.txt"), true, "No such file or directory"},
        {"full device", "/dev/full", true, "No space left on device"},
    };
    for (const auto& c : cases) {
        std::string text = "kept", error;
        const bool ok = c.write ? WriteQueryFile(c.path.c_str(), "SELECT 1", error)
                                : ReadQueryFile(c.path.c_str(), text, error);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
        EXPECT_EQ(text, "kept") << c.what;
    }
}
