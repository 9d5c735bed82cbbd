/*
 * Sends raw bytes to a server on loopback and cuts the answers out of the stream it returns.
 * Received bytes collect in one buffer, from which Answer() takes one answer at a time and leaves
 * the rest for the next call. Receive() alone reads the socket and records whether a failed read
 * was the end of the connection or only a timeout.
 */
#include "tests/support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

RawConnection::RawConnection(int port, std::chrono::seconds patience) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
  const timeval wait{patience.count(), 0};
  ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  _connected = ::connect(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

RawConnection::~RawConnection() { ::close(_fd); }

bool RawConnection::Send(std::string_view bytes) {
  return _connected && ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::optional<std::string> RawConnection::Answer() {
  std::size_t headEnd;
  while ((headEnd = _received.find("\r\n\r\n")) == std::string::npos) {
    if (!Receive()) return std::nullopt;
  }
  headEnd += 4;
  const std::string head = _received.substr(0, headEnd);
  const auto length = head.find("Content-Length: ");
  // Informational answers (1xx) have no body. Otherwise the number starts after the 16 characters
  // of "Content-Length: ".
  const std::size_t size = length == std::string::npos || head.starts_with("HTTP/1.1 1") || _headOnly
                               ? 0
                               : std::stoul(head.substr(length + 16));
  while (_received.size() < headEnd + size) {
    if (!Receive()) return std::nullopt;
  }
  std::string answer = _received.substr(0, headEnd + size);
  _received.erase(0, headEnd + size);
  return answer;
}

bool RawConnection::Ends() {
  while (Receive()) {
  }
  return _ended;
}

bool RawConnection::Receive() {
  char buffer[4096];
  const ssize_t got = ::recv(_fd, buffer, sizeof buffer, 0);
  if (got > 0) {
    _received.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  // A reset counts as an end as well; a wait that ran out does not.
  _ended = got == 0 || errno == ECONNRESET;
  return false;
}

int Status(const std::optional<std::string>& answer) {
  // In "HTTP/1.1 200 OK" the code takes the three characters from position 9.
  return answer && answer->size() > 12 ? std::stoi(answer->substr(9, 3)) : 0;
}
