// heartline-server: the game's own server, on the command line. Secrets come from the
// environment, never from the arguments.
#include <CLI/CLI.hpp>
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "server/Server.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"heartline-server, the game's own server"};
  server::ServerOptions options;
  options.port = 8080;
  options.content = HEARTLINE_DEFAULT_CONTENT_DIR;
  app.add_option("--port", options.port, "TCP port; 0 picks a free one")->check(CLI::Range(0, 65535))->capture_default_str();
  app.add_option("--bind", options.bind, "address to listen on")->capture_default_str();
  app.add_option("--db", options.db, "sqlite:PATH or a PostgreSQL connection URI")->capture_default_str();
  app.add_option("--content", options.content, "the authored content folder (catalogue, slot table, analytics key)")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  app.add_flag("--dev", options.dev, "turns on POST /admin/v1/clock, for loopback callers only");
  CLI11_PARSE(app, argc, argv);
  options.platformSecret = Environment("HEARTLINE_PLATFORM_SECRET");
  options.analyticsKey = Environment("HEARTLINE_ANALYTICS_KEY");

  // This thread takes the stop signals synchronously; the server's threads inherit the mask and
  // never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    server::Server server(std::move(options));
    server.Start();
    std::printf("listening on %s\n", server.BaseUrl().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "heartline-server: %s\n", error.what());
    return 1;
  }
  return 0;
}
