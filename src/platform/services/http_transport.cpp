// The remote services' transport on a platform with threads: cpp-httplib, blocking, on the
// session's worker thread, and the record's writer on a thread of its own.

#include <httplib.h>

#include <csignal>

#include "platform/engine/engine.h"
#include "platform/services/remote_services.h"

namespace services {

namespace {

// A write to a connection the peer has closed raises SIGPIPE, which ends the process; OpenSSL
// writes to the socket without MSG_NOSIGNAL (a proxy that answers an https request and closes
// is enough), so the signal is ignored and the write fails as an error instead. Done here, where
// every client is made, so that every program with the transport is covered, and only while
// the signal has its default action, so a handler the program installed stays.
void IgnoreBrokenPipes() {
    struct sigaction now {};
    if (sigaction(SIGPIPE, nullptr, &now) == 0 && now.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

std::unique_ptr<httplib::Client> MakeClient(const CloudUrl& url) {
    IgnoreBrokenPipes();
    auto cli = std::make_unique<httplib::Client>(url.text);
    if (url.tls) {
        cli->enable_server_certificate_verification(true);
        if (!url.caFile.empty()) cli->set_ca_cert_path(url.caFile);
    }
    cli->set_connection_timeout(std::chrono::seconds(2));
    cli->set_read_timeout(std::chrono::seconds(5));
    cli->set_write_timeout(std::chrono::seconds(5));
    return cli;
}

// Any method but GET and PUT goes out as a POST. Without an HTTP answer the reply is built from
// status 0 and the library's error text, as in the page.
CloudReply Send(httplib::Client& cli, const CloudRequest& q) {
    httplib::Headers headers;
    if (!q.bearer.empty()) headers.emplace("Authorization", "Bearer " + q.bearer);
    httplib::Result res = q.method == "GET" ? cli.Get(q.path, headers)
                          : q.method == "PUT"
                              ? cli.Put(q.path, headers, q.body, "application/json")
                              : cli.Post(q.path, headers, q.body, "application/json");
    if (!res) return ReadReply(0, "", httplib::to_string(res.error()));
    return ReadReply(res->status, res->body, "");
}

// Each request on a connection of its own.
class HttpTransport final : public CloudTransport {
  public:
    explicit HttpTransport(CloudUrl url) : url_(std::move(url)) {}
    void Send(CloudRequest request, std::function<void(CloudReply)> done) override {
        auto cli = MakeClient(url_);
        {
            std::lock_guard lock(mutex_);
            if (cancelled_) return;
            inFlight_ = cli.get();
        }
        auto reply = services::Send(*cli, request);
        {
            std::lock_guard lock(mutex_);
            inFlight_ = nullptr;
        }
        if (done) done(std::move(reply));
    }
    void Cancel() override {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (inFlight_) inFlight_->stop();
    }

  private:
    const CloudUrl url_;
    std::mutex mutex_;
    httplib::Client* inFlight_ = nullptr;  // the request Cancel cuts short
    bool cancelled_ = false;
};

}  // namespace

std::unique_ptr<CloudTransport> MakeCloudTransport(const CloudUrl& url) {
    return std::make_unique<HttpTransport>(url);
}

// Empty text means the address is allowed; here, unlike in the page, each one is.
std::string CloudRefused(const CloudUrl&) {
    return {};
}

// ---- the record's writer thread ----

void RemoteDatabase::Start() {
    thread_ = std::thread([this] { Loop(); });
}

// Gives pending writes up to `flushLimit` to go out, then ends the thread. Start must have run,
// since the thread is joined.
void RemoteDatabase::Stop() {
    const bool sent = Flush(options_.flushLimit);
    size_t left = 0;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        left = pending_.size();
        // Under the lock `cancel_` is either empty or refers to a client that still exists.
        // Stopping the client breaks off a request the thread is blocked in.
        if (cancel_) cancel_();
    }
    wake_.notify_all();
    thread_.join();
    if (!sent && engine::Engine::HasCurrent())
        engine::LogWarning("Cloud: " + std::to_string(left) +
                           " record write(s) not sent before quitting; the device keeps the "
                           "balance and the next change sends it");
}

void RemoteDatabase::Wake() {
    wake_.notify_all();
}

bool RemoteDatabase::Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // A write that is being sent counts as unfinished; running out of time gives false.
    return idle_.wait_for(lock, limit, [this] { return pending_.empty() && !sending_; });
}

void RemoteDatabase::Loop() {
    // One kept-alive connection for all the writes.
    auto client = MakeClient(session_->url());
    httplib::Client& cli = *client;
    cli.set_keep_alive(true);
    std::unique_lock lock(mutex_);
    cancel_ = [&cli] { cli.stop(); };
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !order_.empty(); });
        if (stop_) break;
        Sent sent = Take();
        lock.unlock();

        const auto creds = session_->credentials();
        RemoteSession::Reply r;
        if (creds.token.empty())
            r.error = "not signed in";
        else
            r = Send(cli, {"PUT", "/v1/db/" + sent.path, Body(sent.pending).dump(), creds.token});

        lock.lock();
        if (const auto pause = Settle(std::move(sent), r, !creds.token.empty()))
            wake_.wait_for(lock, *pause, [this] { return stop_; });
    }
    cancel_ = nullptr;
}

}  // namespace services
