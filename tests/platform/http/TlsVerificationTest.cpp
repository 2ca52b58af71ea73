// Certificates are verified: a self-signed loopback server is refused unless its certificate is the
// trusted authority, and then only under the name it was issued for.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/http/CurlHttpClient.h"

using namespace platform::http;
using namespace std::chrono_literals;

namespace {

// A self-signed certificate for IP 127.0.0.1 only.
struct SelfSigned {
    // The fields and extensions are filled in before X509_sign, because the signature covers them
    // and a later change would make it invalid. The finished certificate is also written as a PEM
    // file, which a test can name as its CA bundle.
    SelfSigned() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The certificate is valid from a minute ago until an hour from now, so it is already in
        // force when the handshake happens.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("glyphwell-test"), -1, -1, 0);
        // Issuer and subject are the same name and the key signs its own certificate, which makes
        // it self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // X509_add_ext stores a copy, so the extension made here still has to be freed.
            X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(cert, key, EVP_sha256());
        // Process id and object address keep the file names of test processes running side by side
        // apart.
        pemPath = std::filesystem::temp_directory_path() /
                  ("glw-tls-" + std::to_string(::getpid()) + "-" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".pem");
        FILE* file = std::fopen(pemPath.c_str(), "w");
        PEM_write_X509(file, cert);
        std::fclose(file);
    }
    ~SelfSigned() {
        std::filesystem::remove(pemPath);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::filesystem::path pemPath;
};

class TlsVerificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server = std::make_unique<httplib::SSLServer>(identity.cert, identity.key);
        server->Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known here, and the wait below
        // keeps a test from connecting before the server runs.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        // stop() makes the listening call return; joining first would wait forever.
        server->stop();
        thread.join();
    }

    // Sends one request and pumps the client on this thread until the request reaches a final
    // state. After ten seconds it gives up and returns the request as it is, so a hang shows as a
    // wrong state in the caller's checks.
    std::shared_ptr<Request> fetch(const std::string& host, ClientSettings settings) {
        auto client = std::make_shared<CurlHttpClient>(settings);
        auto request = Request::create("https://" + host + ":" + std::to_string(port) + "/");
        request->send(client);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!isFinal(request->state()) && std::chrono::steady_clock::now() < deadline) {
            client->deliverPending();
            std::this_thread::sleep_for(1ms);
        }
        return request;
    }

    // Declared before the server, so the key and certificate are released after it.
    SelfSigned identity;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
};

TEST_F(TlsVerificationTest, UntrustedCertificateIsRefused) {
    // Default settings name no extra authority, so the handshake must fail and leave no response.
    auto request = fetch("127.0.0.1", {});
    EXPECT_EQ(request->state(), RequestState::Error);
    EXPECT_EQ(request->response(), nullptr);
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
}

TEST_F(TlsVerificationTest, TrustedCertificateIsAcceptedForItsOwnNameOnly) {
    ClientSettings settings;
    settings.caBundlePath = identity.pemPath.string();
    auto good = fetch("127.0.0.1", settings);
    EXPECT_EQ(good->state(), RequestState::Finished) << good->error();
    ASSERT_NE(good->response(), nullptr);
    EXPECT_EQ(good->response()->bodyText(), "secure");

    auto wrongName = fetch("localhost", settings);  // same server, a name the certificate does not carry
    EXPECT_EQ(wrongName->state(), RequestState::Error);
    EXPECT_EQ(wrongName->response(), nullptr);
    EXPECT_NE(wrongName->error().find("certificate"), std::string::npos) << wrongName->error();
}

}  // namespace
