#include "net/SendSync.h"

#include "base/Log.h"
#include "base/RunLoop.h"
#include "net/CurlTransfer.h"

namespace net {

Response sendSync(const Request& request, double timeoutSeconds,
                  std::shared_ptr<const std::atomic<bool>> cancelled) {
    if (base::isMainThread()) base::log("net: synchronous request on the main thread: {}", request.method);
    CurlTransfer transfer(request, timeoutSeconds, std::move(cancelled));
    CURLcode code = transfer.handle() ? curl_easy_perform(transfer.handle()) : CURLE_FAILED_INIT;
    Response response = transfer.finish(code);
    if (response.error) base::log("net: transfer failed: {}", response.error->detail);
    return response;
}

}  // namespace net
