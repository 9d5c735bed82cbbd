#pragma once
// A web request as a step of a routine:
//
//   const HttpRequest request{.url = timeUrl};
//   HttpResponse answer;
//   co_await Fetch(http, request, answer);
//   if (answer.Succeeded()) ...
//
// The routine goes on on the first frame after the answer (or the failure) came; destroying the
// routine while it waits aborts the request.
//
// Name the request as above: g++ 12 miscompiles a braced temporary of an aggregate inside a
// co_await expression (co_await Fetch(http, {.url = timeUrl}, answer) frees memory it never owned).

#include "engine/net/HttpClient.h"
#include "engine/time/Routine.h"

namespace engine {

// `out` must outlive the wait: a local of the awaiting routine is the usual place.
Routine Fetch(HttpClient& http, HttpRequest request, HttpResponse& out);

}  // namespace engine
