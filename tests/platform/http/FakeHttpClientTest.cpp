// The scriptable client answers through the same delivery road as the real one.
#include <gtest/gtest.h>

#include "platform/http/FakeHttpClient.h"

using namespace platform::http;

TEST(FakeHttpClientTest, RoutedAnswersArriveAtTheNextDeliveryNotInsideSend) {
    auto client = std::make_shared<FakeHttpClient>();
    client->route("http://a/ok", 200, "body");
    client->routeFailure("http://a/down", RequestState::Error, "Couldn't connect to server");
    int finished = 0;
    auto ok = Request::create("http://a/ok");
    auto down = Request::create("http://a/down");
    auto silent = Request::create("http://a/silent");
    for (auto& request : {ok, down, silent}) {
        request->onFinished([&](Request&) { ++finished; });
        request->send(client);
    }
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(client->sentUrls(),
              (std::vector<std::string>{"http://a/ok", "http://a/down", "http://a/silent"}));

    client->deliverPending();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(ok->state(), RequestState::Finished);
    EXPECT_EQ(ok->response()->bodyText(), "body");
    EXPECT_EQ(down->state(), RequestState::Error);
    EXPECT_EQ(down->error(), "Couldn't connect to server");
    EXPECT_EQ(silent->state(), RequestState::Queued);

    client->startProcessing(silent);
    EXPECT_EQ(silent->state(), RequestState::Processing);
    client->respond(silent, 404, "");
    client->end(silent, RequestState::TimedOut);  // crosses the answer: the first delivered wins
    client->deliverPending();
    EXPECT_EQ(silent->state(), RequestState::Finished);
    EXPECT_EQ(silent->response()->statusMessage, "Not Found");
    EXPECT_EQ(finished, 3);
}
