#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>()) {
  // One request per connection, so no connection outlives the transfer that opened it.
  m_server->set_keep_alive_max_count(1);
  // The pattern ".*" matches every path, so all GETs reach handle, which does its own exact lookup
  // and its own 404.
  m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  });
  // The system picks the port; zero or below means binding failed, and the constructor throws
  // before any thread starts.
  m_port = m_server->bind_to_any_port("127.0.0.1");
  if (m_port <= 0) throw std::runtime_error("cannot bind the loopback server");
  // m_loopEnded also covers a loop that returns at once without ever running, so the wait below
  // cannot spin for ever on is_running().
  m_thread = std::thread([this] {
    m_server->listen_after_bind();
    m_loopEnded = true;
  });
  // stop() does nothing to a server whose loop has not begun, which would then wait for ever:
  // so the constructor returns only once the loop runs. A request made meanwhile waits in the
  // backlog of the socket, which already listens.
  while (!m_server->is_running() && !m_loopEnded) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  // Release comes first so a stall in progress wakes now instead of waiting out its bound. The
  // flag stays set, so any stall reached during shutdown passes straight through.
  release();
  m_server->stop();
  m_thread.join();
}

std::string LoopbackServer::base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void LoopbackServer::route(const std::string& path, Answer answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_answers[path] = std::move(answer);
}

// The lock covers only the logging and the lookup. The answer is copied out and run without the
// lock, so route and the accessors are not held up by it.
void LoopbackServer::handle(const httplib::Request& request, httplib::Response& response) {
  Answer answer;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both logs grow on every request, matched or not, so a path that got 404 still shows in
    // requests().
    m_requests.push_back(request.path);
    m_targets.push_back(request.target);
    // The key is request.path, the decoded form; the raw form is kept only in m_targets.
    const auto found = m_answers.find(request.path);
    if (found != m_answers.end()) answer = found->second;
  }
  if (answer) {
    answer(request, response);
  } else {
    response.status = 404;
    response.set_content("not here", "text/plain");
  }
}

void LoopbackServer::serve(const std::string& path, const std::string& bytes) {
  route(path, [bytes](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_content(bytes, "application/octet-stream");
  });
}

void LoopbackServer::status(const std::string& path, int code) {
  route(path, [code](const httplib::Request&, httplib::Response& response) {
    response.status = code;
    response.set_content("status " + std::to_string(code), "text/plain");
  });
}

void LoopbackServer::truncated(const std::string& path, size_t declaredLength,
                               const std::string& bytes) {
  // The provider writes all of bytes at offset 0 and returns false, so httplib ends the response
  // early. For example, declaredLength 1000 with 10 bytes gives a client a Content-Length of 1000,
  // then 10 bytes, then a closed connection.
  route(path, [declaredLength, bytes](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_content_provider(
        declaredLength, "application/octet-stream",
        [bytes](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset == 0) sink.write(bytes.data(), bytes.size());
          return false;  // closes the connection short of the length announced
        });
  });
}

void LoopbackServer::chunked(const std::string& path, size_t totalBytes) {
  route(path, [totalBytes](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_chunked_content_provider(
        "application/octet-stream", [totalBytes](size_t offset, httplib::DataSink& sink) {
          // offset counts the bytes already sent, and blocks are at most 64 KiB. For example,
          // totalBytes 150000 gives 65536, 65536 and 18928 bytes, then done().
          if (offset >= totalBytes) {
            sink.done();
            return true;
          }
          const std::string block(std::min<size_t>(65536, totalBytes - offset), 'c');
          // A false return from sink.write, as when the client has gone, ends the provider.
          return sink.write(block.data(), block.size());
        });
  });
}

void LoopbackServer::stall(const std::string& path, const std::string& bytes, int boundSeconds) {
  route(path, [this, bytes, boundSeconds](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_content_provider(
        bytes.size(), "application/octet-stream",
        [this, bytes, boundSeconds](size_t offset, size_t, httplib::DataSink& sink) {
          // Only the call at offset 0 waits, so the headers go out first. Any later call writes
          // the rest without waiting.
          if (offset == 0) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // wait_for drops the lock while it sleeps, so stalling() can read this count during
            // the wait. The count is raised and lowered only under the lock.
            ++m_stalling;
            // The wait returns at the bound even without release(), and the body is then sent
            // anyway.
            m_released.wait_for(lock, std::chrono::seconds(boundSeconds),
                                [this] { return m_releasedFlag; });
            --m_stalling;
          }
          return sink.write(bytes.data() + offset, bytes.size() - offset);
        });
  });
}

void LoopbackServer::redirect(const std::string& path, const std::string& location, int code) {
  route(path, [location, code](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(location, code);
  });
}

bool LoopbackServer::stalling() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_stalling > 0;
}

// The flag is never cleared, so once release() has run, every later stall on this server goes
// straight to its body.
void LoopbackServer::release() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_releasedFlag = true;
  }
  m_released.notify_all();
}

std::vector<std::string> LoopbackServer::targets() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_targets;
}

std::vector<std::string> LoopbackServer::requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

ClosedLoopbackPort::ClosedLoopbackPort() {
  // SOCK_CLOEXEC keeps the socket from being inherited across exec by programs a test starts.
  m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // sin_port stays 0 from the zero-initialisation, so bind picks a free port and getsockname reads
  // it back. listen is never called, so connections to it are refused.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot bind a loopback port");
  // sin_port is in network byte order, hence ntohs.
  m_port = ntohs(address.sin_port);
}

ClosedLoopbackPort::~ClosedLoopbackPort() {
  if (m_fd >= 0) close(m_fd);
}

std::string ClosedLoopbackPort::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}
