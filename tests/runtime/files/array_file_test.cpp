#include "runtime/files/array_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/windows_path.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

// Wraps a scalar as a leaf element; a nested row is built with ArrayElement{VariantArray} instead,
// as in sample.
ArrayElement leaf(Value value) {
    return ArrayElement{std::move(value)};
}

// Mirrors the saved layout slot by slot (string, int32, date, a two-slot int16/double row,
// quantity), each holding a default value of the same kind.
VariantArray sample() {
    VariantArray row = {leaf(std::int16_t{0}), leaf(0.0)};
    return {leaf(std::string()), leaf(std::int32_t{0}), leaf(DateTime()), ArrayElement{row},
            leaf(Quantity())};
}

const Value& at(const VariantArray& array, std::size_t i) {
    return std::get<Value>(array[i].content);
}

TEST(ArrayFile, SavesAndLoadsEveryKindInOrder) {
    test::TempDir dir;
    const std::string path = (dir.path() / "a.txt").string();
    // The string holds both quotes and a comma, so a save that split on commas or quotes would not
    // round-trip it.
    VariantArray out = {leaf(std::string("say \"a, b\"")), leaf(std::int32_t{-42}),
                        leaf(makeDateTimeFromFields(2024, 5, 17, 14, 3, 22)),
                        ArrayElement{VariantArray{leaf(std::int16_t{7}), leaf(2.25)}},
                        leaf(Quantity::fromUnits(15))};
    // A save answers the path it wrote.
    EXPECT_EQ(ArrayFile(path, false, false, false, out), path);

    VariantArray in = sample();
    EXPECT_EQ(ArrayFile(path, true, true, false, in), path);
    EXPECT_EQ(at(in, 0), Value(std::string("say \"a, b\"")));
    EXPECT_EQ(at(in, 1), Value(std::int32_t{-42}));
    EXPECT_EQ(at(in, 2), Value(makeDateTimeFromFields(2024, 5, 17, 14, 3, 22)));
    const auto& row = std::get<VariantArray>(in[3].content);
    EXPECT_EQ(at(row, 0), Value(std::int16_t{7}));
    EXPECT_EQ(at(row, 1), Value(2.25));
    EXPECT_EQ(at(in, 4), Value(Quantity::fromUnits(15)));
    EXPECT_FALSE(std::filesystem::exists(path));  // deleted after the load
}

// Under a locale whose decimal mark is a comma, 1.5 and 2.5 must still come back unchanged; the
// ASSERT makes the test fail rather than pass when the locale is not installed.
TEST(ArrayFile, DecimalCommaMachinesStillWriteReadableNumbers) {
    test::ScopedLocale comma("de_DE.UTF-8");
    ASSERT_TRUE(comma.available());
    test::TempDir dir;
    const std::string path = (dir.path() / "n.txt").string();
    VariantArray out = {leaf(1.5), leaf(2.5)};
    ArrayFile(path, false, false, false, out);
    VariantArray in = {leaf(0.0), leaf(0.0)};
    ArrayFile(path, true, false, false, in);
    EXPECT_EQ(at(in, 0), Value(1.5));
    EXPECT_EQ(at(in, 1), Value(2.5));
}

TEST(ArrayFile, BlankPathMakesATemporaryFileAndWriteOnlyIfPresent) {
    test::TempDir dir;
    VariantArray out = {leaf(std::int16_t{1})};
    {
        // A blank path makes a temporary file in the folder named by TEMP; the answer is in the
        // runtime's path form, hence toNativePath before checking it on disk.
        test::ScopedEnv temp("TEMP", dir.path().c_str());
        const std::string made = ArrayFile("", false, false, false, out);
        EXPECT_TRUE(std::filesystem::exists(platform::os::toNativePath(made)));
    }

    const std::string absent = (dir.path() / "absent.txt").string();
    // The third flag set and no file present: nothing is written and the answer is empty.
    EXPECT_EQ(ArrayFile(absent, false, false, true, out), "");
    EXPECT_FALSE(std::filesystem::exists(absent));
}

TEST(ArrayFile, AFailedSaveLeavesNothingBehind) {
    test::TempDir dir;
    VariantArray out = {leaf(std::int16_t{1})};
    // One save targets an existing directory and the next a missing parent folder; the listing
    // afterwards shows neither left any file behind.
    std::filesystem::create_directory(dir.path() / "taken");  // a folder cannot be replaced
    EXPECT_EQ(ArrayFile((dir.path() / "taken").string(), false, false, false, out), "");
    EXPECT_EQ(ArrayFile((dir.path() / "missing" / "a.txt").string(), false, false, false, out), "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"taken"});
}

TEST(ArrayFile, APathThatNamesNoFileIsTheDataItself) {
    VariantArray in = {leaf(std::string()), leaf(std::int32_t{0}), leaf(0.0)};
    // Quoted text is one value despite its space, then 12 and 3.5 fill the int32 and double slots.
    ArrayFile("\"two words\" 12 3.5", true, false, false, in);
    EXPECT_EQ(at(in, 0), Value(std::string("two words")));
    EXPECT_EQ(at(in, 1), Value(std::int32_t{12}));
    EXPECT_EQ(at(in, 2), Value(3.5));

    VariantArray blanks = {leaf(std::int32_t{0}), leaf(std::int32_t{0})};
    // Leading blanks are skipped rather than read as empty fields, so 7 and 8 land in the first
    // two slots.
    ArrayFile("   7 8", true, false, false, blanks);
    EXPECT_EQ(at(blanks, 0), Value(std::int32_t{7}));
    EXPECT_EQ(at(blanks, 1), Value(std::int32_t{8}));
}

}  // namespace
}  // namespace vx::runtime
