#pragma once
// A blocking request on the calling thread, for the few uploads that run on
// base::globalQueue(); the caller hands the result back to the main queue.
// Never call it on the main thread: it would freeze the screens.

#include <atomic>
#include <memory>

#include "net/Request.h"
#include "net/Response.h"

namespace net {

inline constexpr double kUploadTimeout = 10.0;

// `cancelled`, when given, stops the transfer (error -999) once it reads true.
Response sendSync(const Request& request, double timeoutSeconds = kUploadTimeout,
                  std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);

}  // namespace net
