/*
 * Tests reading and writing property lists as nlohmann::json values. It reads a hand-written XML
 * file with each element type, round-trips a value through both the XML and binary formats, checks
 * that bad input gives no value, and checks that a value holding null is not written. Dictionaries
 * map to JSON objects, arrays to arrays, data elements to JSON binary and dates to their text.
 * Each test's TestBundle gives a fresh root folder for its files.
 */
#include "foundation/NSFileManager.h"
#include "foundation/NSPropertyListSerialization.h"

#include "TestBundle.h"

#include <gtest/gtest.h>

namespace {

// Written by hand, as an editor would save it: every type the reader maps.
const char* const kXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>url</key>
	<dict>
		<key>3</key>
		<string>http://127.0.0.1:18080/</string>
	</dict>
	<key>name</key>
	<string>商户 &amp; 店</string>
	<key>count</key>
	<integer>42</integer>
	<key>negative</key>
	<integer>-7</integer>
	<key>ratio</key>
	<real>0.5</real>
	<key>on</key>
	<true/>
	<key>off</key>
	<false/>
	<key>list</key>
	<array>
		<string>a</string>
		<integer>1</integer>
	</array>
	<key>bytes</key>
	<data>D6A=</data>
	<key>when</key>
	<date>2014-03-01T08:30:00Z</date>
</dict>
</plist>
)";

struct NSPropertyListSerializationTest : testing::Test {
    TestBundle bundle;
    // Joins a file name onto this test's bundle root.
    std::string path(const std::string& name) const { return bundle.root() + "/" + name; }
};

TEST_F(NSPropertyListSerializationTest, ReadsAnXMLFileWithEveryType)
{
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(path("types.plist"), kXML));
    auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(path("types.plist"));
    ASSERT_TRUE(plist.has_value());
    // The &amp; entity is unescaped to &, integers keep their sign, the real becomes a double, the
    // data element becomes JSON binary and the date stays as its text.
    nlohmann::json expected = {
        { "url", { { "3", "http://127.0.0.1:18080/" } } },
        { "name", "商户 & 店" },
        { "count", 42 },
        { "negative", -7 },
        { "ratio", 0.5 },
        { "on", true },
        { "off", false },
        { "list", { "a", 1 } },
        { "bytes", nlohmann::json::binary({ 0x0F, 0xA0 }) },
        { "when", "2014-03-01T08:30:00Z" },
    };
    EXPECT_EQ(*plist, expected);
}

TEST_F(NSPropertyListSerializationTest, WriterRoundTripsInBothFormats)
{
    // The values include a negative beyond 32 bits, an unsigned above the signed 32-bit range,
    // empty containers and bytes including 0 and 255, so that both writers must keep width and
    // emptiness.
    nlohmann::json value = {
        { "app-uuid", "6F1C2A4E-3B7D-4E9A-8C51-2D0B9E7A4F36" },
        { "n", -123456789012LL },
        { "big", 4000000000ULL },
        { "pi", 3.25 },
        { "flags", { true, false } },
        { "nested", { { "empty", nlohmann::json::object() }, { "none", nlohmann::json::array() } } },
        { "raw", nlohmann::json::binary({ 0, 1, 255 }) },
    };
    // Both formats write the same file in turn, and each read-back must equal value exactly.
    for (auto format : { NSPropertyListXMLFormat_v1_0, NSPropertyListBinaryFormat_v1_0 }) {
        SCOPED_TRACE(format == NSPropertyListXMLFormat_v1_0 ? "xml" : "binary");
        ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(value, path("out.plist"), format));
        auto back = NSPropertyListSerialization::propertyListWithContentsOfFile(path("out.plist"));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, value);
    }
}

TEST_F(NSPropertyListSerializationTest, BadInputGivesAbsentNeverACrash)
{
    // The cases cover empty and foreign input, cut-off XML, a bare binary header, and NUL
    // characters inside strings and keys in both formats; each must parse to no value.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "empty", "" },
        { "not a plist", "hello world, this is not a property list" },
        { "json", R"({"url": {"3": "x"}})" },
        { "truncated xml", std::string(kXML).substr(0, 300) },
        { "unclosed dict", "<plist><dict><key>a</key><string>b</string></plist>" },
        { "binary header only", "bplist00" },
        { "binary garbage", std::string("bplist00\xff\xff\xff\xff\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
                                        "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f",
                                    40) },
        // { "k": "\u00e9\0b" } in the binary format (a UTF-16 string), and a NUL byte in XML text.
        { "NUL inside a binary string", std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x51\x6b\x63\x00\xe9\x00\x00\x00\x62"
                                                    "\x08\x0b\x0d\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00"
                                                    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x14",
                                            55) },
        { "NUL inside an XML string", std::string("<plist><dict><key>k</key><string>a\0b</string></dict></plist>", 60) },
        // Keys too: { "\u00e9\0k": "v" }.
        { "NUL inside a binary key", std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x63\x00\xe9\x00\x00\x00\x6b\x51\x76"
                                                 "\x08\x0b\x12\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00"
                                                 "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x14",
                                         55) },
        { "NUL inside an XML key", std::string("<plist><dict><key>a\0b</key><string>k</string></dict></plist>", 60) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(c.bytes).has_value());
    }
    // A missing file and a folder also give no value.
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithContentsOfFile(path("missing.plist")).has_value());
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithContentsOfFile(bundle.root()).has_value()) << "a folder";
}

TEST_F(NSPropertyListSerializationTest, NullCannotBeWritten)
{
    // Property lists have no null type, so a value containing null cannot be serialised.
    EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList({ { "a", nullptr } }).has_value());
    EXPECT_FALSE(NSPropertyListSerialization::writePropertyList(nullptr, path("null.plist")));
    // A refused write leaves no file behind.
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(path("null.plist")));
}

} // namespace
