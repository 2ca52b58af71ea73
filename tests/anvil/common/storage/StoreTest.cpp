// The persisted document: its exact compact form, insertion order, and what is not a store.
#include "anvil/common/storage/Store.h"

#include <gtest/gtest.h>

#include "tests/anvil/common/storage/StorageTestSupport.h"

namespace {

using Quenlit::Anvil::Common::Utilities::Storage::Store;

TEST(Store, EmptyStoreIsTheDefaultDocument) {
    EXPECT_EQ(Store::createNew(0).toJSON(), R"({"_timestamp":0,"_data":{}})");
}

// The fallback timestamp handed in is 0 while the document carries 1766476800, so the first check
// also proves that the document's own value wins.
TEST(Store, ReferenceDocumentReadsAndWritesBackByteForByte) {
    const std::string document = storage_test::vectorDocument();
    std::string error;
    const auto store = Store::fromJSON(document, 0, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->_timestamp, 1766476800);
    // This has to be an ASSERT, since the next check dereferences the pointer that find returns.
    ASSERT_NE(store->_data.find("settings"), nullptr);
    // The stored value is itself JSON, but the store holds it as plain text and gives it back
    // unparsed.
    EXPECT_EQ(*store->_data.find("settings")->find("data"),
              R"({"_sounds":true,"_music":false,"_notifications":true})");
    EXPECT_EQ(store->toJSON(), document);
}

TEST(Store, SectionsAndKeysKeepInsertionOrderNotAlphabetical) {
    Store store = Store::createNew(42);
    store._data["zeta"].set("b", "1");
    store._data["zeta"].set("a", "2");
    store._data["alpha"].set("k", "");
    store._data["zeta"].set("b", "3");  // a replaced key keeps its place
    const std::string json = store.toJSON();
    EXPECT_EQ(json, R"({"_timestamp":42,"_data":{"zeta":{"b":"3","a":"2"},"alpha":{"k":""}}})");

    std::string error;
    const auto back = Store::fromJSON(json, 0, error);
    ASSERT_TRUE(back) << error;
    // Equality is checked apart from the text, so the reader must rebuild the same content and not
    // merely something that prints alike.
    EXPECT_EQ(*back, store);
    EXPECT_EQ(back->toJSON(), json);
}

TEST(Store, ValuesNeedingEscapesRoundTrip) {
    Store store;
    // The zero byte is appended as a std::string of length one, because a literal converted from a
    // char pointer would end at it. The last two bytes are one UTF-8 character.
    store._data["s"].set("k", "quote \" backslash \\ newline \n tab \t nul " + std::string(1, '\0') + " \xC3\xA9");
    std::string error;
    const auto back = Store::fromJSON(store.toJSON(), 0, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, store);
}

// Writing is lossy here: the single byte FF becomes the three bytes EF BF BD, the UTF-8 form of
// U+FFFD, and the result is a document the reader accepts. Reading is stricter and refuses a raw
// FF, as the list of refused texts below shows.
TEST(Store, InvalidUtf8IsWrittenWithReplacementInsteadOfFailing) {
    Store store;
    store._data["s"].set("k", "bad \xFF byte");
    const std::string json = store.toJSON();
    std::string error;
    const auto back = Store::fromJSON(json, 0, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back->_data.find("s")->find("k"), "bad \xEF\xBF\xBD byte");
}

TEST(Store, TimestampTakesTheWholeSigned32BitRange) {
    // The lowest value is written as a subtraction because 2147483648 does not fit an int, and a
    // list of mixed types would not compile here.
    for (const std::int32_t seconds : {0, -5, 2147483647, -2147483647 - 1}) {
        std::string error;
        // The fallback of 1 is not among the tested values, so taking it by mistake would show.
        const auto store = Store::fromJSON("{\"_timestamp\":" + std::to_string(seconds) + ",\"_data\":{}}", 1, error);
        ASSERT_TRUE(store) << seconds << ": " << error;
        EXPECT_EQ(store->_timestamp, seconds);
    }
}

TEST(Store, MissingTimestampTakesTheGivenDefault) {
    std::string error;
    const auto store = Store::fromJSON(R"({"_data":{"a":{"b":"c"}}})", 777, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->_timestamp, 777);
}

TEST(Store, RefusesTextsThatAreNotAStore) {
    const char* notStores[] = {
        "",
        "not json",
        "{\"_timestamp\":1,\"_data\":{}",             // cut short
        "[]",
        "\"text\"",
        "{\"_timestamp\":1}",                          // no _data
        "{\"_timestamp\":1,\"_data\":[]}",
        "{\"_timestamp\":1,\"_data\":{\"s\":\"v\"}}",   // section is not an object
        "{\"_timestamp\":1,\"_data\":{\"s\":{\"k\":5}}}",  // value is not a text
        "{\"_timestamp\":1,\"_data\":{\"s\":{\"k\":null}}}",
        "{\"_timestamp\":\"1\",\"_data\":{}}",
        "{\"_timestamp\":1.5,\"_data\":{}}",
        "{\"_timestamp\":4294967296,\"_data\":{}}",  // beyond 32 bits
        "{\"_timestamp\":2147483648,\"_data\":{}}",
        "{\"_timestamp\":-2147483649,\"_data\":{}}",
        "{\"_timestamp\":1,\"_data\":{\"s\":{\"k\":\"\xFF\"}}}",  // invalid UTF-8
    };
    for (const char* text : notStores) {
        // A fresh string per text keeps an earlier message from satisfying the check that an error
        // was given.
        std::string error;
        EXPECT_FALSE(Store::fromJSON(text, 0, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Nested far deeper than any store: refused before it is parsed, so no reader or printer of the
    // document ever walks it.
    const std::string deep = "{\"_data\":{\"s\":" + std::string(200000, '[') + std::string(200000, ']') + "}}";
    std::string error;
    EXPECT_FALSE(Store::fromJSON(deep, 0, error));
    // The exact message shows that the depth check refused the text, not the parser or the check
    // on section types.
    EXPECT_EQ(error, "document is nested too deeply");
}

}  // namespace
