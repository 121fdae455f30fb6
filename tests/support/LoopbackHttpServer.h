#pragma once
// A one-response web server on 127.0.0.1 for tests of the web helper: every request
// it receives gets the same raw HTTP response, then the connection is closed.
#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(std::string rawResponse);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // A response with that status and body (Content-Length set).
    static std::string Response(int status, const std::string& body);

    std::string Url(const std::string& path = "/") const;
    int port() const { return port_; }
    int requests() const { return requests_; }

  private:
    void Serve();

    std::string response_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace testsupport
