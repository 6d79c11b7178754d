/*
 * Checks parseCommandOptions. It reads the options of a --pictures request into a PicturesRequest,
 * sets help for --help, and passes arguments that are not options through in rest for the
 * context-menu grammar. Refusals are checked by how their error description begins.
 */
#include "startup/CommandOptions.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

TEST(CommandOptions, PicturesWithEveryOption) {
    const auto options = parseCommandOptions(
        {"--pictures", "http://h/p.html", "--json", "--min-width", "800", "--min-height", "0",
         "--type", "JPEG, png,Other", "--match", "--x", "--download", "/tmp/d"});
    ASSERT_FALSE(options.ok()) << "a value beginning with -- is an option";
    // This accepted set shows how values are normalised. --type is split on commas with blanks
    // dropped and entries lower-cased, and "JPEG" becomes "jpg". --min-height is not given here,
    // and the test expects it to read as 0.
    const auto good = parseCommandOptions({"--pictures", "http://h/p.html", "--json", "--min-width",
                                           "800", "--type", "JPEG, png,Other", "--match", "big",
                                           "--download", "/tmp/d"});
    ASSERT_TRUE(good.ok()) << good.error().description;
    const PicturesRequest& request = *good->pictures;
    EXPECT_EQ(request.address, "http://h/p.html");
    EXPECT_TRUE(request.json);
    EXPECT_EQ(request.filter.minWidth, 800);
    EXPECT_EQ(request.filter.minHeight, 0);
    EXPECT_EQ(request.filter.types, (std::vector<std::string>{"jpg", "png", "other"}));
    EXPECT_EQ(request.filter.match, "big");
    EXPECT_EQ(request.downloadFolder, "/tmp/d");
}

// Without --pictures, the arguments come back unchanged and in order in rest, and no request is
// made.
TEST(CommandOptions, WhatIsNotAnOptionKeepsTheContextMenuGrammar) {
    const auto options = parseCommandOptions({"http://h/a.jpg", "AI"});
    ASSERT_TRUE(options.ok());
    EXPECT_FALSE(options->pictures.has_value());
    EXPECT_EQ(options->rest, (std::vector<std::string>{"http://h/a.jpg", "AI"}));
    EXPECT_TRUE(parseCommandOptions({"--help"})->help);
    EXPECT_NE(picturesHelp().find("--min-width N"), std::string::npos);
}

// The rejections cover: a missing value; an address with a line break, only blanks or a stray
// byte; a negative number, a number with trailing letters, or a twenty-digit number too large for
// a pixel count; an empty or unknown entry in --type; a repeated flag; an unknown option; a
// leftover argument after --pictures; --json without --pictures; and a folder holding a line
// break.
TEST(CommandOptions, BadCommandLinesAreRefusedWithTheirReason) {
    const struct {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{"--pictures"}, "--pictures needs a value."},
        {{"--pictures", "http://h/\n"}, "--pictures takes the address of a page."},
        {{"--pictures", "  "}, "--pictures takes the address of a page."},
        {{"--pictures", "\xff"}, "--pictures takes the address of a page."},
        {{"--pictures", "a", "--min-width", "-5"}, "--min-width takes a number of pixels"},
        {{"--pictures", "a", "--min-width", "8x"}, "--min-width takes a number of pixels"},
        {{"--pictures", "a", "--min-height", "99999999999999999999"},
         "--min-height takes a number of pixels"},
        {{"--pictures", "a", "--type", "jpg,,png"}, "--type takes jpg, png"},
        {{"--pictures", "a", "--type", "exe"}, "--type takes jpg, png"},
        {{"--pictures", "a", "--json", "--json"}, "--json is given twice."},
        {{"--pictures", "a", "--colour"}, "Unknown option \"--colour\"."},
        {{"--pictures", "a", "IV"}, "\"IV\" is not an option of --pictures."},
        {{"--json"}, "--json goes with --pictures ADDRESS."},
        {{"--pictures", "a", "--download", "/tmp/a\nb"}, "--download takes a folder."},
    };
    for (const auto& each : cases) {
        const auto options = parseCommandOptions(each.arguments);
        ASSERT_FALSE(options.ok()) << each.reason;
        // rfind with a start of 0 can only match at position 0, so this checks that the
        // description begins with the reason and allows more text after it.
        EXPECT_EQ(options.error().description.rfind(each.reason, 0), 0u)
            << options.error().description;
    }
}

} // namespace
