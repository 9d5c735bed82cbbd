#pragma once
// A client connection written by hand, for what a normal HTTP client never sends: partial heads,
// floods of headers, requests after the server said it closes.
//
//   RawConnection connection(port, std::chrono::seconds(10));
//   connection.Send("GET /v1/time HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
//   const auto answer = connection.Answer();   // head and body; none when the connection ends first

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class RawConnection {
 public:
  // Connects to loopback `port`; each wait for bytes gives up after `patience`.
  RawConnection(int port, std::chrono::seconds patience);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed the connection.
  bool Send(std::string_view bytes);
  // The next answer, head and body (by its Content-Length); none when the connection ends first.
  std::optional<std::string> Answer();
  // Whether the server ends the connection (rather than the wait running out), whatever it sent.
  bool Ends();
  // The next answers carry no body whatever their Content-Length says (answers to HEAD).
  void ExpectHeadOnly(bool headOnly) { _headOnly = headOnly; }

 private:
  bool Receive();

  int _fd;
  bool _connected = false;
  bool _ended = false;
  bool _headOnly = false;
  std::string _received;
};

// The status code of an answer; 0 when there is none.
int Status(const std::optional<std::string>& answer);
