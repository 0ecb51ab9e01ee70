// An HTTP server for download tests, on a thread of the test, bound to 127.0.0.1 on a free port.
// Each path answers as it was set up; every other path gets 404. It records the paths asked for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class LoopbackServer {
 public:
  LoopbackServer();
  // Ends any stall, then stops the server and waits for its thread.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:<port>" without a trailing slash, and that followed by path.
  std::string base() const;
  std::string url(const std::string& path) const { return base() + path; }

  // 200 with the bytes as they are.
  void serve(const std::string& path, const std::string& bytes);
  // The status with a short text body.
  void status(const std::string& path, int code);
  // A Content-Length of declaredLength, then only bytes, then the connection is closed.
  void truncated(const std::string& path, size_t declaredLength, const std::string& bytes);
  // A chunked body of totalBytes, without any Content-Length.
  void chunked(const std::string& path, size_t totalBytes);
  // The headers of a body of bytes, then nothing until release() or until boundSeconds passed;
  // then the body.
  void stall(const std::string& path, const std::string& bytes, int boundSeconds);
  void redirect(const std::string& path, const std::string& location, int code = 302);

  // Whether a stalled answer is still waiting; release() lets it go on.
  bool stalling() const;
  void release();

  // The paths in the order they were asked for.
  std::vector<std::string> requests() const;
  // The same as sent, before the server decoded them ("%20" stays "%20").
  std::vector<std::string> targets() const;

 private:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;
  void route(const std::string& path, Answer answer);
  void handle(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> m_server;
  int m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_loopEnded{false};
  mutable std::mutex m_mutex;
  std::condition_variable m_released;
  bool m_releasedFlag = false;
  int m_stalling = 0;
  std::map<std::string, Answer> m_answers;
  std::vector<std::string> m_requests;
  std::vector<std::string> m_targets;
};

// A loopback port that refuses connections: bound, never listening, for as long as it lives.
class ClosedLoopbackPort {
 public:
  ClosedLoopbackPort();
  ~ClosedLoopbackPort();
  ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
  ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

  std::string url(const std::string& path) const;

 private:
  int m_fd = -1;
  int m_port = 0;
};
