/*
 * Runs one request to completion on the calling thread through libcurl's easy interface. It uses a
 * pool of its own with no spare handles, so the spare handles of the main-thread transfer loop are
 * left alone.
 */
#include "net/SendSync.h"

#include "base/Log.h"
#include "base/RunLoop.h"
#include "net/CurlLibrary.h"
#include "net/CurlTransfer.h"

namespace net {

Response sendSync(const Request& request, double timeoutSeconds,
                  std::shared_ptr<const std::atomic<bool>> cancelled) {
    if (base::isMainThread()) base::log("net: synchronous request on the main thread: {}", request.method);
    // A handle of its own: the transfer loop's spare handles are the main thread's.
    EasyHandlePool handles(0);
    CURL* easy = handles.take();
    Response response;
    {
        // Scoped so the transfer is destroyed before its handle goes back to the pool.
        CurlTransfer transfer(easy, request, timeoutSeconds, std::move(cancelled));
        // With no handle, the perform is skipped and the transfer finishes as CURLE_FAILED_INIT.
        CURLcode code = easy ? curl().easy_perform(easy) : CURLE_FAILED_INIT;
        response = std::move(transfer.finish(code));
    }
    handles.give(easy);
    if (response.error) base::log("net: transfer failed: {}", response.error->detail);
    return response;
}

}  // namespace net
