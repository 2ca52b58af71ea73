// Response header lines as servers send them, including the odd ones.
#include <gtest/gtest.h>

#include "platform/http/HeaderLine.h"

using namespace platform::http;

TEST(HeaderLineTest, StatusLinesStartAfreshAndHeadersAreTrimmed) {
    Response response;
    for (const char* line : {"HTTP/1.1 301 Moved Permanently\r\n", "Location: /elsewhere\r\n", "\r\n",
                             "HTTP/1.1 200 OK\r\n", "Content-Type:  application/json \r\n", "X-Empty:\r\n",
                             "no colon here\r\n", ": no name\r\n", "Set-Cookie: a=b: c\r\n", "\r\n"}) {
        applyHeaderLine(line, response);
    }
    EXPECT_EQ(response.statusMessage, "OK");
    EXPECT_EQ(response.headers,
              (HeaderList{{"Content-Type", "application/json"}, {"X-Empty", ""}, {"Set-Cookie", "a=b: c"}}));
    EXPECT_EQ(response.header("content-type"), "application/json");
    EXPECT_EQ(response.header("Location"), "") << "the redirect's headers are not the answer's";
}

TEST(HeaderLineTest, StatusLinesWithoutAReasonLeaveItEmpty) {
    for (const char* line : {"HTTP/2 200", "HTTP/2 404 ", "HTTP/1.1", "HTTP/"}) {
        Response response;
        response.statusMessage = "stale";
        applyHeaderLine(line, response);
        EXPECT_EQ(response.statusMessage, "") << line;
    }
}
