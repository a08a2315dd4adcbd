// The remote services' transport in the page: the browser's fetch. The page has no threads,
// so nothing blocks: each answer comes back from the page's event loop, and the record's
// writer chains its writes (and its pauses) on it.

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <map>

#include "platform/engine/engine.h"
#include "platform/services/remote_services.h"

namespace services {

namespace {

// Same origin only (the page asks nothing of other sites), no cookies, no cache, no redirect
// that could carry the token elsewhere. A write may finish while the page is closing.
// clang-format off
EM_JS(void, vp_cloud_fetch,
      (int id, const char* method, const char* url, const char* body, const char* bearer), {
  const m = UTF8ToString(method);
  const headers = {};
  const token = UTF8ToString(bearer);
  if (token) headers['Authorization'] = 'Bearer ' + token;
  const init = { method: m, headers: headers, credentials: 'omit', cache: 'no-store',
                 redirect: 'error', keepalive: m === 'PUT' };
  if (m !== 'GET') {
    headers['Content-Type'] = 'application/json';
    init.body = UTF8ToString(body);
  }
  const abort = new AbortController();
  init.signal = abort.signal;
  const timer = setTimeout(function () { abort.abort(); }, 10000);
  function answer(status, text) {
    clearTimeout(timer);
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    Module['_vp_cloud_answer'](id, status, p);
    _free(p);
    // The page's frame loop may be asleep: the answer is taken up now.
    if (Module['_vp_page_wake']) Module['_vp_page_wake']();
  }
  fetch(UTF8ToString(url), init)
    .then(function (r) { return r.text().then(function (t) { answer(r.status, t); }); })
    .catch(function (e) { answer(0, String((e && e.message) || e)); });
});
// clang-format on

EM_JS(void, vp_cloud_origin, (char* out, int size), { stringToUTF8(location.origin, out, size); });

class FetchTransport;
struct InFlight {
    FetchTransport* transport;
    std::function<void(CloudReply)> done;
};
std::map<int, InFlight> g_inFlight;
int g_lastId = 0;

class FetchTransport final : public CloudTransport {
  public:
    explicit FetchTransport(CloudUrl url) : url_(std::move(url)) {}
    // The answers still coming are not wanted any more.
    ~FetchTransport() override {
        std::erase_if(g_inFlight, [this](const auto& f) { return f.second.transport == this; });
    }
    void Send(CloudRequest q, std::function<void(CloudReply)> done) override {
        const int id = ++g_lastId;
        g_inFlight[id] = {this, std::move(done)};
        vp_cloud_fetch(id, q.method.c_str(), (url_.text + q.path).c_str(), q.body.c_str(),
                       q.bearer.c_str());
    }

  private:
    const CloudUrl url_;
};

}  // namespace

std::unique_ptr<CloudTransport> MakeCloudTransport(const CloudUrl& url) {
    return std::make_unique<FetchTransport>(url);
}

std::string CloudRefused(const CloudUrl& url) {
    char origin[512] = {};
    vp_cloud_origin(origin, sizeof origin);
    std::string why;
    const auto page = ParseCloudUrl(origin, why);
    if (page && page->text == url.text) return {};
    return std::string("a page plays only on the server it came from (") + origin + ")";
}

// ---- the record's writer: a chain of fetches ----

void RemoteDatabase::Start() {}

void RemoteDatabase::Stop() {
    *alive_ = false;
    if (timer_) emscripten_clear_timeout(timer_);
    const size_t left = pending_.size() + (sending_ ? 1 : 0);
    if (left && engine::Engine::HasCurrent())
        engine::LogWarning("Cloud: " + std::to_string(left) +
                           " record write(s) not confirmed before the game ended; the device "
                           "keeps the balance and the next change sends it");
}

void RemoteDatabase::Wake() {
    Pump();
}

bool RemoteDatabase::Flush(std::chrono::milliseconds) {
    return pending_.empty() && !sending_;
}

void RemoteDatabase::Pump() {
    if (sending_ || timer_ || order_.empty()) return;
    Sent sent = Take();
    const auto creds = session_->credentials();
    auto settle = [this, alive = alive_, signedIn = !creds.token.empty()](Sent sent, CloudReply r) {
        if (!*alive) return;
        if (const auto pause = Settle(std::move(sent), r, signedIn)) {
            timer_ = emscripten_set_timeout(
                [](void* self) {
                    auto* db = static_cast<RemoteDatabase*>(self);
                    db->timer_ = 0;
                    db->Pump();
                },
                static_cast<double>(pause->count()), this);
            return;
        }
        Pump();
    };
    if (creds.token.empty()) {
        CloudReply r;
        r.error = "not signed in";
        settle(std::move(sent), std::move(r));
        return;
    }
    const auto body = Body(sent.pending);
    session_->Send("PUT", "/v1/db/" + sent.path, &body, creds.token,
                   [settle, sent](CloudReply r) mutable { settle(std::move(sent), std::move(r)); });
}

}  // namespace services

// The page's fetch has an answer: status 0 when none came (`text` says why).
extern "C" EMSCRIPTEN_KEEPALIVE void vp_cloud_answer(int id, int status, const char* text) {
    using namespace services;
    const auto it = g_inFlight.find(id);
    if (it == g_inFlight.end()) return;  // its transport is gone
    auto done = std::move(it->second.done);
    g_inFlight.erase(it);
    if (done) done(status ? ReadReply(status, text, "") : ReadReply(0, "", text));
}
