/*
 * Carries HTTP over Boost.Beast: two I/O threads move the bytes and a pool of workers runs the
 * handlers. Each accepted socket becomes a Connection on its own strand, which reads a head, then
 * a body, dispatches the request, writes the answer and starts over or closes. The Hub is shared
 * by the connections: it holds the limits and the handler, and tracks who is connected so that
 * stopping can wait for them. A connection lives as long as some pending operation or worker task
 * holds a pointer to it, and its destructor reports to the Hub. In-process requests enter at the
 * Hub and skip the sockets.
 */
#include "server/http/HttpServer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/Http.h"
#include "server/ServerLog.h"
#include "server/http/Inflate.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using RequestParser = bhttp::request_parser<bhttp::string_body>;

// Carrying bytes is cheap; the handlers run on the workers.
constexpr int IoThreads = 2;
// After an answer that ends a connection early, what the client still sends is read and dropped
// for this long, so that closing does not reset the connection before the client reads the answer.
constexpr auto LingerTime = std::chrono::seconds(2);
// Accepting fails while the process has no file descriptor left; it tries again after a pause.
constexpr auto AcceptRetry = std::chrono::milliseconds(100);
constexpr std::size_t ReadChunk = 4096;
constexpr std::string_view ContinueLine = "HTTP/1.1 100 Continue\r\n\r\n";

std::string Text(beast::string_view text) { return {text.data(), text.size()}; }

// Rethrowing is the way to look inside an exception_ptr; what is not a std::exception has no text
// to give.
std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// A request the parser refused as not HTTP, as opposed to a connection that ended or timed out.
bool IsMalformed(const beast::error_code& error) {
  // The parser's errors share one category, so any of its codes serves to name it. Two of them
  // only say that the connection ended. Timeouts and socket errors belong to other categories and
  // are not answered.
  return error.category() == bhttp::make_error_code(bhttp::error::bad_target).category() &&
         error != bhttp::error::end_of_stream && error != bhttp::error::partial_message;
}

// Splits the target at its first '?': "/v1/save?a=1?b" gives the path "/v1/save" and the query
// "a=1?b". Nothing is percent-decoded, and a repeated header gives one entry for each time it was
// sent.
Request ToRequest(bhttp::request<bhttp::string_body>&& message, const std::string& peer) {
  Request request;
  request.method = Text(message.method_string());
  const beast::string_view target = message.target();
  const auto question = target.find('?');
  request.path = Text(target.substr(0, question));
  if (question != beast::string_view::npos) request.query = Text(target.substr(question + 1));
  for (const auto& field : message) request.headers.push_back({Text(field.name_string()), Text(field.value())});
  request.remoteAddress = peer;
  request.body = std::move(message.body());
  return request;
}

// Undoes a gzip or deflate Content-Encoding in place; false, with the refusal in `response`, when
// the body cannot be read or comes to more than `limit`.
bool Decode(Request& request, Response& response, std::size_t limit) {
  const std::string encoding = request.HeaderValue("Content-Encoding");
  if (encoding.empty() || EqualNoCase(encoding, "identity")) return true;
  if (!EqualNoCase(encoding, "gzip") && !EqualNoCase(encoding, "x-gzip") && !EqualNoCase(encoding, "deflate")) {
    ReplyError(response, 415, "the Content-Encoding is not gzip or deflate");
    return false;
  }
  // The limit applies to the unpacked size here, while the parser applied it to the bytes sent.
  // With a limit of 1048576, a body of 10 KB that unpacks to 2 MB passes the parser and gets 413
  // here.
  Inflated inflated = Inflate(request.body, limit);
  switch (inflated.outcome) {
    case Inflated::Outcome::Ok:
      // The handler sees the plain text, but the Content-Encoding header stays in the request.
      request.body = std::move(inflated.text);
      return true;
    case Inflated::Outcome::TooLarge:
      ReplyError(response, 413, "the body is over " + std::to_string(limit) + " bytes");
      break;
    case Inflated::Outcome::Malformed:
      ReplyError(response, 400, "the compressed body cannot be read");
      break;
  }
  return false;
}

class Connection;

// What the connections share: the limits, the handler, the threads and who is still connected.
struct Hub {
  Hub(const HttpOptions& options, HttpServer::Handler requestHandler)
      : limits(options.limits),
        maxBodyBytes(options.maxBodyBytes),
        answersAtOnce(options.answersAtOnce),
        handler(std::move(requestHandler)) {}

  bool AnswersAtOnce(const Request& request) const {
    // A request with a body goes to a worker even when its endpoint is quick, which keeps the
    // unpacking of bodies off the I/O threads. The callback is optional, so it is tested before it
    // is called.
    return answersAtOnce && request.body.empty() && answersAtOnce(request);
  }

  // The handler's answer, logged.
  Response Answer(Request& request) const {
    const auto start = Clock::now();
    Response response;
    try {
      // When Decode returns false the response already holds its refusal, and the handler is not
      // run.
      if (Decode(request, response, maxBodyBytes)) handler(request, response);
    } catch (...) {
      ServerLog().error("{} {} failed: {}", request.method, ClientText(request.path),
                        ClientText(Describe(std::current_exception())));
      // Starts from a fresh response, so headers or text the handler had set before it threw do
      // not go out with the 500.
      response = Response();
      ReplyError(response, 500, "internal error");
    }
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    ServerLog().info("{} {} {} {:.1f} ms", request.method, ClientText(request.path), response.status, took.count());
    return response;
  }

  // A request handed over in-process, from a loopback peer: held to the limits a connection holds
  // it to, then answered as one that came over it.
  Response AnswerInProcess(Request request) const {
    // Replaces whatever address the caller filled in.
    request.remoteAddress = "127.0.0.1";
    // An estimate of the head as it would be sent: GET /v1/time with the header "Host: a" counts 3
    // + 8 + 0 + 14, then 4 + 1 + 4, so 34 bytes.
    std::size_t headBytes = request.method.size() + request.path.size() + request.query.size() + 14;
    for (const Header& header : request.headers) headBytes += header.name.size() + header.value.size() + 4;
    Response refusal;
    if (request.headers.size() > limits.maxHeaderCount) {
      ReplyError(refusal, 431, "more than " + std::to_string(limits.maxHeaderCount) + " headers");
    } else if (headBytes > limits.maxHeadBytes) {
      ReplyError(refusal, 431, "the request head is over " + std::to_string(limits.maxHeadBytes) + " bytes");
    } else if (request.body.size() > maxBodyBytes) {
      ReplyError(refusal, 413, "the body is over " + std::to_string(maxBodyBytes) + " bytes");
    } else {
      Response response = Answer(request);
      // The handler answered HEAD as a GET; over a connection the body is held back when writing,
      // here it is removed.
      if (request.method == "HEAD") response.body.clear();
      return response;
    }
    ServerLog().info("{} {} {}", request.method, ClientText(request.path), refusal.status);
    return refusal;
  }

  // False once stopping: the connection is then dropped.
  bool Register(const std::shared_ptr<Connection>& connection) {
    // Testing the flag and adding the connection under one lock leaves no gap: a connection is
    // either in the list StopTaking returns or refused here.
    std::lock_guard lock(mutex);
    if (stopping) return false;
    // A weak pointer, so that being listed does not keep a connection alive; otherwise the list
    // would not empty.
    connections.emplace(connection.get(), connection);
    return true;
  }

  // Called from the connection's destructor, when its weak pointer no longer leads anywhere, which
  // is why the map is keyed by address. For a connection that Register refused, the erase finds
  // nothing.
  void Forget(const Connection* connection) {
    std::lock_guard lock(mutex);
    connections.erase(connection);
    if (connections.empty()) drained.notify_all();
  }

  // From here on no connection is taken and none starts a request; the ones still open.
  std::vector<std::shared_ptr<Connection>> StopTaking() {
    std::lock_guard lock(mutex);
    stopping = true;
    std::vector<std::shared_ptr<Connection>> open;
    for (const auto& [key, connection] : connections) {
      // The lock fails for a connection whose last owner has just let go and whose destructor has
      // yet to reach Forget.
      if (auto alive = connection.lock()) open.push_back(std::move(alive));
    }
    return open;
  }

  // Returns at once when nobody is connected. The caller must hold no pointer to a connection, or
  // the wait does not end.
  void AwaitDrained() {
    std::unique_lock lock(mutex);
    drained.wait(lock, [this] { return connections.empty(); });
  }

  const ConnectionLimits limits;
  const std::size_t maxBodyBytes;
  const std::function<bool(const Request&)> answersAtOnce;
  const HttpServer::Handler handler;
  asio::io_context io;
  // Empty until Start, which is told how many workers to create.
  std::optional<asio::thread_pool> workers;
  // Written under the mutex, but atomic because the connections read it without taking it.
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable drained;
  std::unordered_map<const Connection*, std::weak_ptr<Connection>> connections;
};

// One client connection, one request at a time, on a strand of its own.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Hub& hub)
      : _stream(std::move(socket)), _hub(hub), _limits(hub.limits), _buffer(hub.limits.maxHeadBytes) {
    beast::error_code ignored;
    _peer = _stream.socket().remote_endpoint(ignored).address().to_string();
    _stream.socket().set_option(tcp::no_delay(true), ignored);
  }
  ~Connection() { _hub.Forget(this); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
  // object. The accept handler runs on another strand, so the first read is moved to this
  // connection's own.
  void Begin() {
    asio::dispatch(_stream.get_executor(), [self = shared_from_this()] { self->ReadHead(); });
  }

  // Ends the connection when it waits for a request; one being answered closes after its answer.
  void Interrupt() {
    asio::dispatch(_stream.get_executor(), [self = shared_from_this()] {
      if (!self->_answering) self->_stream.close();
    });
  }

 private:
  enum class After { KeepAlive, Close, Linger };

  template <class Member>
  auto Bound(Member member) {
    // The bound pointer keeps the connection alive until the operation completes.
    return beast::bind_front_handler(member, shared_from_this());
  }

  // Between kept-alive requests: the idle wait, then the next head's own deadline.
  void AwaitNext() {
    if (_hub.stopping) return Close();
    // Bytes already here belong to a next request the client sent without waiting for the answer;
    // waiting for more could stall on a client that has nothing left to send.
    if (_buffer.size() > 0) return ReadHead();
    _stream.expires_after(_limits.keepAliveTimeout);
    _stream.async_read_some(_buffer.prepare(std::min(ReadChunk, _limits.maxHeadBytes)),
                            [self = shared_from_this()](beast::error_code error, std::size_t got) {
                              if (error) return self->Close();
                              self->_buffer.commit(got);
                              self->ReadHead();
                            });
  }

  void ReadHead() {
    if (_hub.stopping) return Close();
    _answering = false;
    // A Beast parser reads one message, so each request gets a new one, and the limits have to be
    // set again before it sees any bytes.
    _parser.emplace();
    _parser->header_limit(static_cast<std::uint32_t>(_limits.maxHeadBytes));
    _parser->body_limit(_hub.maxBodyBytes);
    // Set once for the whole head. ReadHeadBytes loops without renewing it, so sending a byte now
    // and then does not buy more time.
    _stream.expires_after(_limits.headDeadline);
    ReadHeadBytes();
  }

  // The whole head is read before it is parsed, with the buffer's size as its cap: the parser
  // alone counts only the bytes it has not yet taken.
  void ReadHeadBytes() {
    // The buffer is one contiguous block, so it can be searched as text. The search starts from
    // the beginning each time, which finds an end mark split between two reads.
    const std::string_view held(static_cast<const char*>(_buffer.data().data()), _buffer.size());
    const auto end = held.find("\r\n\r\n");
    if (end != std::string_view::npos) return ParseHead(end + 4);
    // Tested after the search, so a head that exactly fills the limit still passes. With a limit
    // of 8192 and 6000 bytes held, the next read asks for 2192 and not 4096.
    if (_buffer.size() >= _limits.maxHeadBytes) return OnReadError(bhttp::error::header_limit);
    const std::size_t room = std::min(ReadChunk, _limits.maxHeadBytes - _buffer.size());
    _stream.async_read_some(_buffer.prepare(room),
                            [self = shared_from_this()](beast::error_code error, std::size_t got) {
                              if (error) return self->Close();
                              self->_buffer.commit(got);
                              self->ReadHeadBytes();
                            });
  }

  void ParseHead(std::size_t size) {
    beast::error_code parsed;
    // The parser is given the head alone. Whatever arrived behind it, a body or another request,
    // stays in the buffer for the next step.
    _buffer.consume(_parser->put(asio::buffer(_buffer.data(), size), parsed));
    // The head was passed up to its blank line, so a parser still waiting for more of it has been
    // given something that is no proper head.
    if (!parsed && !_parser->is_header_done()) return Refuse(400, "malformed request");
    OnHead(parsed);
  }

  void OnHead(beast::error_code error) {
    if (error) return OnReadError(error);
    const auto& head = _parser->get();
    if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) > _limits.maxHeaderCount) {
      return Refuse(431, "more than " + std::to_string(_limits.maxHeaderCount) + " headers");
    }
    // Without a body there is nothing more to read, and the request is complete.
    if (_parser->is_done()) return Dispatch();
    // Such a client holds its body back until it is told to go on. The limits known from the head
    // have been applied by now, so a body declared too large is refused before it is sent.
    if (beast::iequals(head[bhttp::field::expect], "100-continue")) {
      _stream.expires_after(_limits.writeDeadline);
      return asio::async_write(_stream, asio::buffer(ContinueLine.data(), ContinueLine.size()),
                               [self = shared_from_this()](beast::error_code written, std::size_t) {
                                 if (written) return self->Close();
                                 self->ReadBody();
                               });
    }
    ReadBody();
  }

  void ReadBody() {
    // A new deadline for the whole body, separate from the head's. The read first uses what the
    // buffer still holds from behind the head.
    _stream.expires_after(_limits.bodyDeadline);
    bhttp::async_read(_stream, _buffer, *_parser, Bound(&Connection::OnBody));
  }

  void OnBody(beast::error_code error, std::size_t) {
    if (error) return OnReadError(error);
    Dispatch();
  }

  // Past a limit, or not HTTP: answered. Ended, reset or too slow: closed.
  void OnReadError(const beast::error_code& error) {
    if (error == bhttp::error::header_limit) {
      return Refuse(431, "the request head is over " + std::to_string(_limits.maxHeadBytes) + " bytes");
    }
    if (error == bhttp::error::body_limit) {
      return Refuse(413, "the body is over " + std::to_string(_hub.maxBodyBytes) + " bytes");
    }
    if (IsMalformed(error)) return Refuse(400, "malformed request");
    Close();
  }

  // The request goes to a worker, unless it can be answered at once; its answer is written on
  // this connection's strand.
  void Dispatch() {
    _answering = true;
    // Counted before the answer is written, so Reply compares a number that includes this request.
    ++_served;
    auto message = _parser->release();
    // These are noted now because the message is moved into the request below, while Reply and
    // Write need them later.
    _version = message.version();
    _headOnly = message.method() == bhttp::verb::head;
    _clientKeepsAlive = message.keep_alive();
    Request request = ToRequest(std::move(message), _peer);
    if (_hub.AnswersAtOnce(request)) return Reply(_hub.Answer(request));
    asio::post(*_hub.workers, [self = shared_from_this(), request = std::move(request)]() mutable {
      // The answer is computed in the lambda's capture, so it runs here on the worker, before
      // anything is posted. Only the finished response goes back to the strand, where the stream
      // may be touched.
      asio::post(self->_stream.get_executor(),
                 [self, response = self->_hub.Answer(request)]() mutable { self->Reply(std::move(response)); });
    });
  }

  void Reply(Response response) {
    // With a limit of 100 requests, the 100th gives 100 < 100, which is false, and the connection
    // closes after that answer. While stopping, the current answer is the last one too.
    const bool keepAlive = _clientKeepsAlive && _served < _limits.requestsPerConnection && !_hub.stopping;
    Write(std::move(response), keepAlive ? After::KeepAlive : After::Close);
  }

  // Answers what the transport itself refuses, then closes without resetting the connection.
  void Refuse(int status, const std::string& reason) {
    // The parser may hold a part of the head or nothing at all, as when the head was too long to
    // be parsed. Missing pieces are logged as "-", and any version but 1.0 is answered as 1.1.
    const auto& head = _parser->get();
    const std::string method = Text(head.method_string());
    ServerLog().info("{} {} {}", method.empty() ? "-" : method,
                     head.target().empty() ? "-" : ClientText(Text(head.target())), status);
    _version = head.version() == 10 ? 10 : 11;
    _headOnly = false;
    Response response;
    ReplyError(response, status, reason);
    // The client may still be sending, so the connection lingers instead of closing at once.
    Write(std::move(response), After::Linger);
  }

  void Write(Response response, After after) {
    // The write goes on after this method returns, and the serializer refers to the message. Both
    // are shared so that the completion handler keeps them alive until it has run.
    auto message = std::make_shared<bhttp::response<bhttp::string_body>>();
    message->result(static_cast<unsigned>(response.status));
    message->version(_version);
    if (!response.contentType.empty()) message->set(bhttp::field::content_type, response.contentType);
    // insert() keeps several headers of the same name, where set() would leave the last one.
    for (const Header& header : response.headers) message->insert(header.name, header.value);
    message->body() = std::move(response.body);
    message->keep_alive(after == After::KeepAlive);
    message->prepare_payload();  // Content-Length, for HEAD too
    auto serializer = std::make_shared<bhttp::response_serializer<bhttp::string_body>>(*message);
    auto written = [self = shared_from_this(), message, serializer, after](beast::error_code error, std::size_t) {
      if (error) return self->Close();
      switch (after) {
        case After::KeepAlive:
          return self->AwaitNext();
        case After::Close:
          return self->Close();
        case After::Linger:
          return self->Linger();
      }
    };
    _stream.expires_after(_limits.writeDeadline);
    if (_headOnly) {
      // The body stays in the message unsent, so HEAD reports the length a GET would have.
      bhttp::async_write_header(_stream, *serializer, std::move(written));
    } else {
      bhttp::async_write(_stream, *serializer, std::move(written));
    }
  }

  void Linger() {
    _answering = false;
    beast::error_code ignored;
    // Closes the sending side only: the client sees the end of the answer while its own bytes can
    // still be received.
    _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    _stream.expires_after(LingerTime);
    Drain();
  }

  void Drain() {
    _stream.async_read_some(asio::buffer(_drained), [self = shared_from_this()](beast::error_code error, std::size_t) {
      // The deadline from Linger is not renewed by the loop, so this ends after LingerTime at the
      // latest, however much the client sends.
      if (error) return self->_stream.close();
      self->Drain();
    });
  }

  void Close() {
    beast::error_code ignored;
    _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    _stream.close();
  }

  beast::tcp_stream _stream;
  // Plain references: the Hub has to outlive its connections, which Stop ensures by waiting for
  // them.
  Hub& _hub;
  const ConnectionLimits& _limits;
  std::string _peer;
  beast::flat_buffer _buffer;
  std::optional<RequestParser> _parser;
  std::array<char, ReadChunk> _drained{};
  // Touched on the strand only, like the other fields here, and so needs no lock.
  bool _answering = false;  // from a whole request until its answer is written
  int _served = 0;
  unsigned _version = 11;
  bool _headOnly = false;
  bool _clientKeepsAlive = false;
};

}  // namespace

struct HttpServer::Core {
  Core(const HttpOptions& options, Handler handler) : hub(options, std::move(handler)) {}

  void Accept() {
    // The new socket is given a strand of its own, so its handlers do not overlap although two
    // threads run them. One accept is pending at a time, and the handler starts the next.
    acceptor.async_accept(asio::make_strand(hub.io), [this](beast::error_code error, tcp::socket socket) {
      // The acceptor was closed by Stop, so the chain of accepts ends here.
      if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (error) {
        ServerLog().warn("cannot accept a connection: {}", error.message());
        retry.expires_after(AcceptRetry);
        return retry.async_wait([this](beast::error_code waited) {
          if (!waited) Accept();
        });
      }
      auto connection = std::make_shared<Connection>(std::move(socket), hub);
      // When refused, the connection is dropped at the end of this handler, which closes its
      // socket.
      if (hub.Register(connection)) connection->Begin();
      Accept();
    });
  }

  // Declared first because the acceptor and the timer run on its io_context: it is built before
  // them and destroyed after them.
  Hub hub;
  tcp::acceptor acceptor{asio::make_strand(hub.io)};
  int port = 0;
  // Shares the acceptor's strand, so that a retry and the closing in Stop cannot run at the same
  // time.
  asio::steady_timer retry{acceptor.get_executor()};
  // Keeps the I/O threads up while a worker still owes a connection its answer.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::vector<std::thread> threads;
  bool started = false;
};

// Takes the port but accepts nobody yet. Whatever step fails, the error is thrown again with the
// host and port in its text.
HttpServer::HttpServer(const std::string& host, int port, HttpOptions options, Handler handler)
    : _core(std::make_unique<Core>(options, std::move(handler))) {
  tcp::acceptor& acceptor = _core->acceptor;
  try {
    tcp::resolver resolver(_core->hub.io);
    const auto found =
        resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service);
    if (found.empty()) throw std::runtime_error("no such address");
    // When a name stands for several addresses, only the first is listened on.
    const tcp::endpoint endpoint = found.begin()->endpoint();
    acceptor.open(endpoint.protocol());
    // SO_REUSEADDR, for a restart over connections still in TIME_WAIT; never SO_REUSEPORT: a
    // second server on a taken port must fail.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    // From here on the system queues clients that connect, and Start picks them up.
    acceptor.listen(asio::socket_base::max_listen_connections);
    // Port 0 lets the system choose, so the real number is read back from the socket.
    _core->port = acceptor.local_endpoint().port();
  } catch (const std::exception& error) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + error.what());
  }
}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Port() const { return _core->port; }

Response HttpServer::AnswerInProcess(Request request) const { return _core->hub.AnswerInProcess(std::move(request)); }

void HttpServer::Start(int workers) {
  Core& core = *_core;
  // The flag is not cleared by Stop, so a stopped server cannot be started again.
  if (core.started) throw std::logic_error("the HTTP server is already started");
  core.started = true;
  // The workers must exist before the first accept, since Dispatch uses them unchecked. The count
  // must be positive: the cast would turn -1 into a huge number.
  core.hub.workers.emplace(static_cast<std::size_t>(workers));
  core.work.emplace(core.hub.io.get_executor());
  asio::post(core.acceptor.get_executor(), [&core] { core.Accept(); });
  for (int i = 0; i < IoThreads; ++i) core.threads.emplace_back([&core] { core.hub.io.run(); });
}

// Must not be called from a handler or an I/O thread: it waits for the connections and joins the
// threads, so it would wait for its own caller.
void HttpServer::Stop() {
  Core& core = *_core;
  // Not started, or stopped already: there is nothing to end.
  if (core.threads.empty()) return;
  std::vector<std::shared_ptr<Connection>> open = core.hub.StopTaking();
  // The acceptor and the timer belong to this strand, so they are closed on it and not from the
  // calling thread.
  asio::post(core.acceptor.get_executor(), [&core] {
    core.acceptor.close();
    core.retry.cancel();
  });
  for (const auto& connection : open) connection->Interrupt();
  // These pointers keep the connections alive; without letting go of them the wait below would not
  // end.
  open.clear();
  core.hub.AwaitDrained();
  // Only now, with the last answer written, may the I/O threads run out of work and return from
  // run(). Released sooner, they could leave while a worker still had an answer to post.
  core.work.reset();
  for (std::thread& thread : core.threads) thread.join();
  core.threads.clear();
  core.hub.workers->join();
}

}  // namespace server
