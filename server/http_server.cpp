/*
 * Serves HTTP, over TLS when a certificate is set, from a set of single-threaded event loops. One
 * accept coroutine deals the connections out to the loops in turn, and a session stays on its
 * loop: it reads a request, checks it, has it answered and writes the answer, as long as the
 * connection is kept. Blocking work goes to the database pool and credits writes to the store's
 * committers; both resume the session on its own loop, so its state needs no lock. Run() blocks
 * until Stop() is called, then winds down in a fixed order: connections, loops, pool, writes still
 * in the store.
 */
#include "http_server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <pthread.h>
#include <strings.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "rate_limits.h"
#include "web_files.h"

namespace vpserver {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// A connection's buffer holds a head, a body and what a pipelining client sent after them.
constexpr size_t kMaxBufferBytes = kMaxHeadBytes + kMaxBodyBytes + 4096;
// Connections refused at the cap that are still being told so; beyond it they are closed.
constexpr int64_t kMaxRefusing = 256;
// After a refusal the rest of what the client sends is read and dropped for a while, so the
// close does not reset the connection before the client has read the answer.
constexpr size_t kLingerBytes = 1 << 20;
constexpr auto kLingerTime = std::chrono::seconds(2);
// How long a stop waits for the requests under way.
constexpr auto kStopGrace = std::chrono::seconds(10);

// Timeouts may be fractions of a second: 2.5 becomes 2500 ms. What is below a millisecond is cut
// off.
std::chrono::milliseconds Ms(double seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

// The sizes are compared first: strncasecmp alone, given the length of "chunk", would take
// "chunked" for the same text.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The digit's value, or -1 for a character that is not hexadecimal; 'b' gives 98 - 97 + 10 = 11.
// Decoded relies on the -1 to tell a broken escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded (a broken one is kept as it stands); in a query '+' is a space too.
std::string Decoded(std::string_view text, bool query) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound makes sure that both digits are there: "%4" at the end of the text fails it
        // and is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, a '/'. The index then passes the digits, so text is
            // decoded once: "%2541" becomes "%41", not "A".
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else if (query && text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// The target's path and query, decoded.
void SplitTarget(Request& req) {
    // The target is split before it is decoded, so an escaped separator stays in its value:
    // "/a?x=1%262&&y" gives the path "/a" and the pairs ("x", "1&2") and ("y", ""). Empty pairs
    // are dropped, and a name without '=' gets an empty value.
    std::string_view target = req.target;
    auto mark = target.find('?');
    req.path = Decoded(target.substr(0, mark), false);
    if (mark == std::string_view::npos) return;
    std::string_view query = target.substr(mark + 1);
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            auto eq = pair.find('=');
            req.query.emplace_back(
                Decoded(pair.substr(0, eq), true),
                eq == std::string_view::npos ? "" : Decoded(pair.substr(eq + 1), true));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A request the server answers itself and then closes the connection after.
struct Refusal {
    int status;
    std::string message;
    std::string allow = {};  // for 405
};

// Any stream other than the plain one counts as TLS. Serve and Close branch on this with if
// constexpr, so the handshake and shutdown calls are not compiled for a stream that lacks them.
template <class Stream>
constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

}  // namespace

struct HttpServer::Impl {
    // One event loop and the connections it serves; only its own thread touches `open`.
    struct Connection {
        // Points into the session's coroutine frame, so it is good just as long as the entry
        // stands in the loop's `open` set.
        beast::tcp_stream* stream;
        bool busy = false;  // a request is being answered: a stop lets it finish
    };
    // A committed write's answer, to resume its request on the loop that serves it.
    struct Answer {
        virtual ~Answer() = default;
        // Called from the loop's own thread, by the turn that Deliver posts.
        virtual void Resume() = 0;
    };
    struct Loop {
        std::set<Connection*> open;  // declared first: the context's end destroys sessions
        net::io_context context{1};
        // Keeps context.run() from returning while the loop has no connection; Run() sets it
        // before the thread starts and drops it at the stop.
        std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
        std::thread thread;
        // Answers the store's thread left for this loop, resumed together in one turn: a
        // committed batch wakes a loop once, not once per write. Declared after the context,
        // so answers a stop left unresumed go before it.
        std::mutex inboxMutex;
        std::vector<std::unique_ptr<Answer>> inbox;

        // May be called from a thread other than the loop's. If three answers arrive before the
        // loop turns, the first finds the inbox empty and posts a turn, the other two are just
        // appended, and that turn resumes all three.
        void Deliver(std::unique_ptr<Answer> answer) {
            bool first;
            {
                std::lock_guard lock(inboxMutex);
                first = inbox.empty();
                inbox.push_back(std::move(answer));
            }
            if (!first) return;  // a turn to resume them is already on its way
            net::post(context, [this] {
                std::vector<std::unique_ptr<Answer>> ready;
                {
                    std::lock_guard lock(inboxMutex);
                    // The swap empties the inbox under the lock, so an answer that comes later
                    // sees it empty and posts a new turn. The answers are resumed after the lock
                    // is released, which keeps Deliver from waiting on the sessions they wake.
                    ready.swap(inbox);
                }
                for (auto& a : ready)
                    a->Resume();
            });
        }
    };

    // Routes and store are held by reference and have to outlive the server; the options are
    // copied.
    Impl(const HttpOptions& o, Routes& r, Store& s) : options(o), routes(r), store(s) {}

    // Declared before accessLog and pool, whose initializers read it.
    HttpOptions options;
    Routes& routes;
    Store& store;
    Metrics metrics;
    AccessLog accessLog{options.accessLog};
    std::optional<WebFiles> web;
    // Declared before the loops, and so destroyed after them: sessions a stop left in a context
    // may still hold TLS streams made from this one.
    std::optional<net::ssl::context> tls;
    net::thread_pool pool{options.dbThreads};
    // Atomic because the thread in Run() sets it while the loops read it.
    std::atomic<bool> stopping{false};
    std::atomic<int64_t> refusing{0};
    std::atomic<int64_t> inStore{0};  // credits writes handed to the store, not yet answered
    // Guards stopRequested, which Run() waits on; `stopping` is set later, once Run() has woken.
    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool stopRequested = false;
    std::vector<std::unique_ptr<Loop>> loops;
    // Declared after the loops because it works on the first loop's context and has to be
    // destroyed before it.
    std::optional<tcp::acceptor> acceptor;

    // Runs the blocking `work` on the database pool and resumes the caller on its own loop.
    template <class F>
    net::awaitable<std::invoke_result_t<F>> OnPool(F work) {
        using R = std::invoke_result_t<F>;
        // A task counts as queued from here until a pool thread picks it up, then as busy until
        // its work ends, whether that returns or throws.
        metrics.PoolQueued(1);
        auto initiate = [this, work = std::move(work)](auto handler) mutable {
            // The guard is taken from the handler's executor before the handler is moved away. It
            // gives the loop outstanding work while the task is on the pool, and later tells the
            // task which loop to go home to.
            auto guard = net::make_work_guard(net::get_associated_executor(handler));
            net::post(pool, [this, work = std::move(work), handler = std::move(handler),
                             guard = std::move(guard)]() mutable {
                metrics.PoolQueued(-1);
                metrics.PoolBusy(1);
                std::exception_ptr error;
                // The result starts as a default value, so R must be default constructible; after
                // an exception that value is passed along unused.
                R result{};
                try {
                    result = work();
                } catch (...) {
                    // An exception must not leave the pool's thread. It is carried to the loop,
                    // where the co_await below throws it again in the caller.
                    error = std::current_exception();
                }
                metrics.PoolBusy(-1);
                auto home = guard.get_executor();
                // Called from a pool thread, the dispatch queues the handler on the loop, so the
                // coroutine goes on there and not on the pool.
                net::dispatch(home, [handler = std::move(handler), error,
                                     result = std::move(result)]() mutable {
                    handler(error, std::move(result));
                });
            });
        };
        R result = co_await net::async_initiate<const net::use_awaitable_t<>&,
                                                void(std::exception_ptr, R)>(std::move(initiate),
                                                                             net::use_awaitable);
        co_return result;
    }

    // Hands a credits write to the store's committers and resumes the caller on its own loop
    // once its batch is committed: no pool thread waits for the commit, and the answer comes
    // back with one hand-off.
    net::awaitable<Store::WriteOutcome> Commit(const Routes::CreditsPut& put, Loop& loop) {
        // The references stay good through the wait: `put` lives in Dispatch's suspended frame,
        // and Run() keeps the loops until inStore is back at 0.
        auto initiate = [this, &put, &loop](auto handler) {
            using Handler = decltype(handler);
            // Holds the suspended coroutine's handler next to the outcome it will be given. The
            // committer fills in the outcome before Deliver, and Resume then passes it on from the
            // loop's thread.
            struct Resumption : Answer {
                explicit Resumption(Handler h) : handler(std::move(h)) {}
                void Resume() override { handler(std::move(outcome)); }
                Handler handler;
                Store::WriteOutcome outcome;
            };
            // Counted before the hand-off, so that a callback that runs at once cannot bring the
            // count below zero.
            ++inStore;
            auto answer = std::make_shared<std::unique_ptr<Resumption>>(
                std::make_unique<Resumption>(std::move(handler)));
            // WriteDone is a std::function, which needs a copyable target.
            store.WriteOwnCreditsAsync(put.tokenHash, put.uid, put.value, put.seq,
                                       [this, &loop, answer](Store::WriteOutcome o) {
                                           (*answer)->outcome = std::move(o);
                                           // The answer is in the loop's inbox before the count
                                           // falls: once it is 0 the loops may go.
                                           loop.Deliver(std::move(*answer));
                                           --inStore;
                                       });
        };
        co_return co_await net::async_initiate<const net::use_awaitable_t<>&,
                                               void(Store::WriteOutcome)>(std::move(initiate),
                                                                          net::use_awaitable);
    }

    // The methods a path takes; empty for a path that names nothing.
    std::vector<std::string> Allowed(const std::string& path) const {
        if (path == "/healthz" || path == "/metrics") return {"GET", "HEAD"};
        // With web files set, a path outside "/v1/" is taken as a file to read, whether or not the
        // file exists; a missing one gets its 404 from Dispatch.
        if (web && path.rfind("/v1/", 0) != 0) return {"GET", "HEAD"};
        auto methods = routes.Allowed(path);
        // HEAD is offered wherever GET is and goes in second place: {"GET", "PUT"} becomes {"GET",
        // "HEAD", "PUT"}. The order shows in the Allow header.
        if (std::find(methods.begin(), methods.end(), "GET") != methods.end())
            methods.insert(methods.begin() + 1, "HEAD");
        return methods;
    }

    // Picks who answers: the metrics, the health check, the web files, a credits write or the
    // routes, in that order. The request comes by value because it may be moved to the pool while
    // Serve keeps its own copy for the log.
    net::awaitable<Response> Dispatch(Request req, bool head, Loop& loop) {
        if (req.path == "/metrics") {
            Response res;
            // Built on the loop itself, so the metrics can still be read when the pool's queue is
            // long.
            res.body = metrics.Text();
            res.SetHeader("Content-Type", "text/plain; version=0.0.4; charset=utf-8");
            co_return res;
        }
        if (req.path == "/healthz") {
            // Healthy when a query reaches the database through the pool.
            auto probe = [this] {
                try {
                    // What the query finds does not matter, just whether it throws. The exception
                    // is caught here on the pool thread, so the probe ends as true or false and
                    // the answer as 200 or 503.
                    store.UserByToken(std::string(64, '0'));
                    return true;
                } catch (const std::exception& e) {
                    LogFailure("healthz",
                               std::string("health check: the database failed: ") + e.what());
                    return false;
                }
            };
            bool ok = co_await OnPool(std::move(probe));
            Response res;
            res.status = ok ? 200 : 503;
            res.body = ok ? "{\"status\":\"ok\"}" : "{\"error\":\"the database does not answer\"}";
            res.SetHeader("Content-Type", "application/json");
            co_return res;
        }
        if (web && req.path.rfind("/v1/", 0) != 0) {
            // Path and header are copied into the task, which runs on a pool thread because
            // reading a file can block the loop.
            auto read = [this, path = req.path, accept = req.Header("Accept-Encoding")] {
                return web->Serve(path, accept);
            };
            std::optional<Response> file = co_await OnPool(std::move(read));
            co_return file ? std::move(*file) : ErrorResponse(404, "no such file");
        }
        // A request recognized as a credits write leaves the common path here: it waits for its
        // batch without taking up a pool thread.
        if (auto put = Routes::CreditsWrite(req)) {
            auto outcome = co_await Commit(*put, loop);
            co_return Routes::CreditsAnswer(req, *put, outcome);
        }
        if (head) req.method = "GET";  // answered as GET, sent without its body
        auto handle = [this, req = std::move(req)]() mutable {
            return routes.Handle(std::move(req));
        };
        Response res = co_await OnPool(std::move(handle));
        co_return res;
    }

    template <class Stream>
    net::awaitable<void> Write(Stream& stream, Response& r, unsigned version, bool keep, bool head,
                               beast::error_code& ec) {
        http::response<http::string_body> res;
        res.version(version);
        res.result(static_cast<unsigned>(r.status));
        // set() replaces a field of the same name, so if a name stands twice in the answer's
        // headers, the last value is sent.
        for (const auto& [name, value] : r.headers)
            res.set(name, value);
        // The body is moved out of the answer, so a caller that wants its size for the log has to
        // take it before this call.
        res.body() = std::move(r.body);
        res.keep_alive(keep);
        // The length is worked out from the full body before a HEAD answer drops it: HEAD /healthz
        // announces the 15 bytes of {"status":"ok"} and sends none of them.
        res.prepare_payload();
        if (head) res.body().clear();
        // One deadline for the whole answer; a client that reads too slowly ends the write with a
        // timeout in `ec`.
        beast::get_lowest_layer(stream).expires_after(Ms(options.writeSeconds));
        co_await http::async_write(stream, res, net::redirect_error(net::use_awaitable, ec));
    }

    // Reads and drops what the client still sends, for a short while, then closes.
    template <class Stream>
    net::awaitable<void> Close(Stream& stream, bool linger) {
        beast::error_code ec;
        auto& lowest = beast::get_lowest_layer(stream);
        if constexpr (kTls<Stream>) {
            // The peer gets one second to answer the TLS shutdown, then the socket is closed
            // regardless. `linger` has no effect on a TLS stream.
            lowest.expires_after(std::chrono::seconds(1));
            co_await stream.async_shutdown(net::redirect_error(net::use_awaitable, ec));
        } else {
            // The sending side is shut first, so the client sees the end of the answer and can
            // close in turn, which ends the loop below with an end of file.
            lowest.socket().shutdown(tcp::socket::shutdown_send, ec);
            if (linger) {
                char sink[4096];
                size_t dropped = 0;
                // Set once for the whole loop, so a client that trickles bytes cannot prolong it.
                // The loop ends at this deadline, at an error or end of file, or after 1 << 20
                // bytes, which is 256 full reads of 4096.
                lowest.expires_after(kLingerTime);
                while (!ec && dropped < kLingerBytes) {
                    size_t n = co_await lowest.async_read_some(
                        net::buffer(sink), net::redirect_error(net::use_awaitable, ec));
                    dropped += n;
                }
            }
        }
        lowest.close();
    }

    // Feeds both the metrics and the access log. The duration runs from `started`, taken once the
    // head's read has ended, so waiting for the client's head is not part of it.
    void Log(const Request& req, const std::string& requestLine, int status, uint64_t bytes,
             Clock::time_point started) {
        metrics.CountRequest(req.method, status,
                             std::chrono::duration<double>(Clock::now() - started).count());
        accessLog.Write({ClientAddress(req, options.trustedProxies), requestLine, status, bytes,
                         req.Header("Referer"), req.Header("User-Agent")});
    }

    template <class Stream>
    net::awaitable<void> Serve(Stream& stream, Loop& loop, std::string peer, bool refuse) {
        auto& lowest = beast::get_lowest_layer(stream);
        Connection self{&lowest};
        // The entry points to a local of this coroutine. `leave` is declared after `self` and so
        // destroyed before it, which takes the pointer out of the set on each way out, also when a
        // suspended session is destroyed with its context.
        loop.open.insert(&self);
        struct Leave {
            Loop& loop;
            Connection* self;
            ~Leave() { loop.open.erase(self); }
        } leave{loop, &self};
        beast::error_code ec;
        auto token = net::redirect_error(net::use_awaitable, ec);

        // This deadline covers the TLS handshake and the first request's head together; it is set
        // anew for the later requests.
        lowest.expires_after(Ms(options.headSeconds));
        if constexpr (kTls<Stream>) {
            co_await stream.async_handshake(net::ssl::stream_base::server, token);
            if (ec) {
                LogFailure("tls", "a TLS handshake from " + peer + " failed: " + ec.message());
                co_return;
            }
        }
        // The refusal comes after the handshake because a TLS client could not read an answer sent
        // before it.
        if (refuse) {
            LogFailure("cap", "refused a connection from " + peer + ": " +
                                  std::to_string(options.maxConnections) +
                                  " connections are open, the most allowed");
            Response busy = ErrorResponse(
                503, "the server is at its limit of open connections; try again shortly");
            busy.SetHeader("Retry-After", "1");
            co_await Write(stream, busy, 11, false, false, ec);
            if (!ec) co_await Close(stream, true);
            co_return;
        }

        beast::flat_buffer buffer(kMaxBufferBytes);
        // `stopping` is tested before each request, so a connection kept open does not start
        // another one once a stop has begun.
        for (bool first = true; !stopping; first = false) {
            if (!first) {
                // Bytes already in the buffer belong to a pipelined request: the idle wait is
                // skipped and the head's deadline starts at once.
                if (buffer.size() == 0) {
                    // Idle between requests: a short buffer, and the keep-alive timeout.
                    buffer.shrink_to_fit();
                    lowest.expires_after(Ms(options.idleSeconds));
                    // Waits for the first bytes of the next request under the idle timeout. Once
                    // some have come, the longer work of reading the head gets its own deadline
                    // below.
                    size_t n = co_await stream.async_read_some(buffer.prepare(512), token);
                    if (ec) break;
                    buffer.commit(n);
                }
                lowest.expires_after(Ms(options.headSeconds));
            }
            // A parser takes a single message, so each request gets a new one; the buffer lives on
            // and carries over what was read beyond the last request.
            http::request_parser<http::string_body> parser;
            parser.header_limit(static_cast<std::uint32_t>(kMaxHeadBytes));
            parser.body_limit(kMaxBodyBytes);
            co_await http::async_read_header(stream, buffer, parser, token);
            auto started = Clock::now();
            Request req;
            req.peer = peer;
            std::optional<Refusal> refusal;
            std::string requestLine;
            if (ec == http::error::end_of_stream || ec == net::error::eof ||
                ec == net::error::operation_aborted || ec == net::error::connection_reset) {
                break;  // closed, or stopped, between requests
            } else if (ec == beast::error::timeout) {
                // Nothing is sent to the client here: 408 is just the status logged for a head
                // that came in part. With an empty buffer the timeout passes without a log entry.
                if (buffer.size() > 0) Log(req, "", 408, 0, started);
                break;
            } else if (ec == http::error::header_limit) {
                // The parser takes the request line as soon as it is whole.
                bool longLine = parser.get().method_string().empty();
                refusal = longLine ? Refusal{414, "the request line is too long"}
                                   : Refusal{431, "the request's headers are too large"};
            } else if (ec == http::error::body_limit) {
                // A length beyond the limit, seen with the last header: an encoded body is
                // refused for its encoding whatever its size, as below.
                auto encoding = parser.get()[http::field::content_encoding];
                refusal = !encoding.empty() && !SameText(encoding, "identity")
                              ? Refusal{415, "the body must not be encoded (Content-Encoding)"}
                              : Refusal{413, "the body is larger than 4096 bytes"};
            } else if (ec) {
                refusal = Refusal{400, "the request is not valid HTTP/1.1: " + ec.message()};
            }

            auto& head = parser.get();
            // After a failed read the parser keeps what it had taken in. If that includes the
            // method, the log gets method and target, but no version, which may not have been read
            // yet.
            if (refusal && !head.method_string().empty()) {
                req.method = std::string(head.method_string());
                req.target = std::string(head.target());
                requestLine = req.method + " " + req.target;
            }
            // A head that could not be read is answered as HTTP/1.1 and with a body. A refusal
            // found further down keeps the request's own version, and leaves out the body for
            // HEAD.
            unsigned version = refusal ? 11 : head.version();
            bool keep = !refusal && head.keep_alive();
            bool isHead = !refusal && head.method() == http::verb::head;
            if (!refusal) {
                req.method = std::string(head.method_string());
                req.target = std::string(head.target());
                requestLine = req.method + " " + req.target + " HTTP/" +
                              std::to_string(version / 10) + "." + std::to_string(version % 10);
                SplitTarget(req);
                size_t fields = 0;
                for (const auto& field : head) {
                    ++fields;
                    // Names and values are copied because the fields belong to the parser, while
                    // the request goes on to other threads and to the log.
                    req.headers.emplace_back(std::string(field.name_string()),
                                             std::string(field.value()));
                }
                auto allowed = Allowed(req.path);
                auto encoding = req.Header("Content-Encoding");
                bool sendsBody =
                    req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
                // The 10 stands for the two spaces and "HTTP/1.1": for "GET /healthz HTTP/1.1" the
                // sum is 8 + 3 + 10 = 21, the length of the line. The checks run in order and the
                // first that fails decides the status. An empty `allowed` skips the 405, so an
                // unknown path is left to Dispatch.
                if (req.target.size() + req.method.size() + 10 > kMaxRequestLineBytes) {
                    refusal = Refusal{414, "the request line is too long"};
                } else if (fields > kMaxHeaderFields) {
                    refusal = Refusal{431, "the request has too many headers"};
                } else if (!allowed.empty() &&
                           std::find(allowed.begin(), allowed.end(), req.method) == allowed.end()) {
                    refusal = Refusal{405, "method " + req.method + " is not allowed here",
                                      Joined(allowed)};
                } else if (!encoding.empty() && !SameText(encoding, "identity")) {
                    refusal = Refusal{415, "the body must not be encoded (Content-Encoding)"};
                } else if (head.count(http::field::transfer_encoding) &&
                           !SameText(req.Header("Transfer-Encoding"), "chunked")) {
                    refusal = Refusal{501, "the only transfer coding taken is chunked"};
                } else if (sendsBody && !parser.content_length() && !parser.chunked()) {
                    // Without a length or chunked coding the end of the body could not be told.
                    // Other methods may leave both out and then have no body.
                    refusal = Refusal{411, "the body needs a Content-Length or chunked coding"};
                } else if (parser.content_length() && *parser.content_length() > kMaxBodyBytes) {
                    refusal = Refusal{413, "the body is larger than 4096 bytes"};
                } else if (auto expect = req.Header("Expect"); !expect.empty()) {
                    if (!SameText(expect, "100-continue")) {
                        refusal = Refusal{417, "the only expectation taken is 100-continue"};
                    } else if (!parser.is_done()) {
                        // Sent after the checks above have passed, so a client that waits for it
                        // does not send a body that is refused by its head. If the body has
                        // already arrived whole, the parser is done and this step is skipped.
                        http::response<http::empty_body> go{http::status::continue_, version};
                        lowest.expires_after(Ms(options.writeSeconds));
                        co_await http::async_write(stream, go, token);
                        if (ec) break;
                    }
                }
            }
            // A request without a body is done after its head and skips this read. Otherwise the
            // body gets a deadline of its own.
            if (!refusal && !parser.is_done()) {
                lowest.expires_after(Ms(options.bodySeconds));
                co_await http::async_read(stream, buffer, parser, token);
                // A chunked body announces no length, so its size shows just while it is being
                // read; one announced as too long was refused above.
                if (ec == http::error::body_limit) {
                    refusal = Refusal{413, "the body is larger than 4096 bytes"};
                } else if (ec == beast::error::timeout) {
                    // As with the head, a body that comes too late is logged as 408 and the
                    // connection is closed without an answer.
                    Log(req, requestLine, 408, 0, started);
                    break;
                } else if (ec == http::error::end_of_stream || ec == net::error::eof ||
                           ec == net::error::operation_aborted ||
                           ec == net::error::connection_reset) {
                    break;
                } else if (ec) {
                    refusal = Refusal{400, "the body is not valid HTTP/1.1: " + ec.message()};
                }
            }

            if (refusal) {
                // The rest of the request is not read, so the connection cannot carry another.
                Response res = ErrorResponse(refusal->status, refusal->message);
                if (!refusal->allow.empty()) res.SetHeader("Allow", refusal->allow);
                uint64_t bytes = res.body.size();
                co_await Write(stream, res, version, false, isHead, ec);
                Log(req, requestLine, refusal->status, isHead ? 0 : bytes, started);
                if (!ec) co_await Close(stream, true);
                co_return;
            }

            req.body = std::move(parser.get().body());
            // From here until the answer is written, the stop's sweep over the open connections
            // leaves this one alone. Sweep and session run on the same thread, so a plain bool
            // will do.
            self.busy = true;
            Response res = co_await Dispatch(req, isHead, loop);
            // Tested again because a stop may have begun while the request was being answered; the
            // client then learns from the answer that the connection closes.
            keep = keep && !stopping;
            int status = res.status;
            uint64_t bytes = isHead ? 0 : res.body.size();
            co_await Write(stream, res, version, keep, isHead, ec);
            self.busy = false;
            Log(req, requestLine, status, bytes, started);
            // After a failed write there is nothing to shut down in order; the stream's destructor
            // closes the socket.
            if (ec) co_return;
            if (!keep) break;
        }
        co_await Close(stream, false);
    }

    net::awaitable<void> Session(tcp::socket socket, Loop& loop, bool refuse) {
        beast::error_code ec;
        // Fails when the client has already gone; the logs then show "-" for its address.
        auto remote = socket.remote_endpoint(ec);
        std::string peer = ec ? "-" : remote.address().to_string();
        // Sends small answers at once, without waiting for the client to acknowledge earlier data.
        socket.set_option(tcp::no_delay(true), ec);
        if (tls) {
            beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), *tls);
            co_await Serve(stream, loop, std::move(peer), refuse);
        } else {
            beast::tcp_stream stream(std::move(socket));
            co_await Serve(stream, loop, std::move(peer), refuse);
        }
    }

    net::awaitable<void> Accept() {
        net::steady_timer pause(acceptor->get_executor());
        // The loops take turns: with three of them, attempts 0, 1, 2 and 3 go to loops 0, 1, 2 and
        // 0. The socket is made on the chosen loop's context, so its reads and writes complete on
        // that loop's thread.
        for (size_t next = 0;; ++next) {
            Loop& loop = *loops[next % loops.size()];
            beast::error_code ec;
            tcp::socket socket = co_await acceptor->async_accept(
                loop.context, net::redirect_error(net::use_awaitable, ec));
            if (stopping || ec == net::error::operation_aborted) co_return;
            if (ec) {
                // Out of file descriptors, most likely: wait for some to be freed.
                LogFailure("accept", "cannot accept a connection: " + ec.message());
                // Without a pause, an accept that keeps failing at once would spin and keep the
                // first loop from its connections.
                pause.expires_after(std::chrono::milliseconds(50));
                co_await pause.async_wait(net::redirect_error(net::use_awaitable, ec));
                continue;
            }
            // The connection is counted here and not in its session, which starts later on another
            // loop: a burst of accepts is thus held to the cap. Refused connections are counted in
            // `refusing` instead and do not add to the open ones.
            bool refuse = metrics.OpenConnections() >= static_cast<int64_t>(options.maxConnections);
            if (refuse) {
                metrics.ConnectionRefused();
                if (refusing >= kMaxRefusing) continue;  // the socket closes with the scope
                ++refusing;
            } else {
                metrics.ConnectionOpened();
            }
            // The lambda captures nothing and takes what it needs as parameters, since those are
            // copied into the coroutine's frame. Captures would stay in the lambda object, which
            // is gone after this turn of the loop while the session still runs.
            auto session = [](Impl* self, tcp::socket s, Loop* l,
                              bool refused) -> net::awaitable<void> {
                co_await self->Session(std::move(s), *l, refused);
                if (refused)
                    --self->refusing;
                else
                    self->metrics.ConnectionClosed();
            };
            net::co_spawn(loop.context, session(this, std::move(socket), &loop, refuse),
                          net::detached);
        }
    }
};

// Whatever can fail at startup is done here, so a bad certificate or a taken port throws before
// Run(). The socket already listens when the constructor returns; clients that connect early wait
// in the system's queue until Run() accepts them.
HttpServer::HttpServer(const HttpOptions& options, Routes& routes, Store& store)
    : impl_(std::make_unique<Impl>(options, routes, store)) {
    Impl& m = *impl_;
    m.metrics.SetPoolThreads(options.dbThreads);
    if (!options.web.empty()) m.web.emplace(options.web);
    if (!options.cert.empty()) {
        m.tls.emplace(net::ssl::context::tls_server);
        try {
            // Turns off SSL 2 and 3 and TLS 1.0 and 1.1, which leaves TLS 1.2 and later.
            m.tls->set_options(net::ssl::context::default_workarounds |
                               net::ssl::context::no_sslv2 | net::ssl::context::no_sslv3 |
                               net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1 |
                               net::ssl::context::single_dh_use);
            m.tls->use_certificate_chain_file(options.cert);
            m.tls->use_private_key_file(options.key, net::ssl::context::pem);
        } catch (const boost::system::system_error&) {
            throw std::runtime_error("cannot load the certificate " + options.cert + " or key " +
                                     options.key);
        }
    }
    // At least one loop is made even if the options say 0, because the acceptor lives on the
    // first.
    for (size_t i = 0; i < std::max<size_t>(1, options.loops); ++i)
        m.loops.push_back(std::make_unique<Impl::Loop>());
    try {
        net::io_context& first = m.loops.front()->context;
        tcp::resolver resolver(first);
        auto found = resolver.resolve(options.host, std::to_string(options.port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service);
        // Just the first address the host resolves to is bound, so a name with both an IPv4 and an
        // IPv6 address listens on one of them.
        tcp::endpoint at = found.begin()->endpoint();
        m.acceptor.emplace(first);
        m.acceptor->open(at.protocol());
        // Lets a restarted server bind the port while connections of the one before are still in
        // TIME_WAIT.
        m.acceptor->set_option(tcp::acceptor::reuse_address(true));
        m.acceptor->bind(at);
        m.acceptor->listen(net::socket_base::max_listen_connections);
    } catch (const boost::system::system_error& e) {
        throw std::runtime_error("cannot listen on " + options.host + ":" +
                                 std::to_string(options.port) + ": " + e.code().message());
    }
}

HttpServer::~HttpServer() {
    // Stop() just asks and does not wait. If Run() is on another thread, it has to have returned
    // before the server is destroyed.
    Stop();
    // Run() has joined the loops; the pool's last tasks end before the loops they return to.
    impl_->pool.join();
}

uint16_t HttpServer::Port() const {
    // Asks the socket and not the options: with port 0 the system picks a free one, and this tells
    // which.
    return impl_->acceptor->local_endpoint().port();
}

void HttpServer::Run() {
    Impl& m = *impl_;
    net::co_spawn(m.loops.front()->context, m.Accept(), net::detached);
    for (auto& loop : m.loops) {
        loop->work.emplace(loop->context.get_executor());
        loop->thread = std::thread([l = loop.get()] {
            pthread_setname_np(pthread_self(), "vp-loop");
            l->context.run();
        });
    }
    {
        std::unique_lock<std::mutex> lock(m.stopMutex);
        // The flag is tested before waiting, so a Stop() that came before Run() is not lost: the
        // server starts and winds down at once.
        m.stopSignal.wait(lock, [&] { return m.stopRequested; });
    }
    // No new connections; the connections between requests are closed, the others finish the
    // request under way and close after its answer.
    m.stopping = true;
    // Posted to the first loop, where Accept() uses the acceptor, because it must not be touched
    // from two threads at once.
    net::post(m.loops.front()->context, [&m] {
        beast::error_code ec;
        m.acceptor->close(ec);
    });
    for (auto& loop : m.loops)
        net::post(loop->context, [l = loop.get()] {
            // Closed, not cancelled: a read between two of its steps has nothing pending to
            // cancel and would wait out its deadline.
            for (auto* c : l->open)
                if (!c->busy) c->stream->close();
        });
    auto deadline = Clock::now() + kStopGrace;
    // Refused connections are waited for too, so they can still read their answer. Once the grace
    // is over, the loops are stopped with whatever is left.
    while ((m.metrics.OpenConnections() > 0 || m.refusing > 0) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (auto& loop : m.loops) {
        loop->work.reset();
        loop->context.stop();
    }
    // When these joins are done no loop runs a session any more; what was cut off stays suspended
    // in its context until the loops are destroyed.
    for (auto& loop : m.loops)
        if (loop->thread.joinable()) loop->thread.join();
    // Tasks already on the pool run to their end; their results are queued on stopped loops and
    // resume nothing.
    m.pool.join();
    // A write still in the store answers to a loop: the loops outlive it.
    while (m.inStore > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Returns at once and may be called more than once, from any thread. It takes a mutex, so it must
// not be called from a signal handler. Setting the flag under the lock keeps Run() from missing it
// between its test and its wait.
void HttpServer::Stop() {
    std::lock_guard<std::mutex> lock(impl_->stopMutex);
    impl_->stopRequested = true;
    impl_->stopSignal.notify_all();
}

}  // namespace vpserver
