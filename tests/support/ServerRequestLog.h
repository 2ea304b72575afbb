#pragma once
// The requests the sample server carried out, as a road reads them: each
// reported on the server's threads as it was answered, with the member
// whose session it carried when the server took it.

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/SampleServer.h"

namespace testing_support {

class ServerRequestLog {
  public:
    explicit ServerRequestLog(server::SampleServer& server) : server_(server) {
        server_.setRequestObserver([this](const server::RequestRecord& record) {
            std::lock_guard lock(mutex_);
            records_.push_back(record);
        });
    }
    ~ServerRequestLog() { server_.setRequestObserver({}); }
    ServerRequestLog(const ServerRequestLog&) = delete;
    ServerRequestLog& operator=(const ServerRequestLog&) = delete;

    std::vector<server::RequestRecord> records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return records_.size();
    }
    // Requests whose path ends with `call` ("order!save.action") from record `from` on.
    std::size_t count(std::string_view call, std::size_t from = 0) const {
        std::lock_guard lock(mutex_);
        return std::size_t(std::count_if(records_.begin() + std::ptrdiff_t(std::min(from, records_.size())),
                                         records_.end(),
                                         [&](const auto& record) { return record.path.ends_with(call); }));
    }

  private:
    server::SampleServer& server_;
    mutable std::mutex mutex_;
    std::vector<server::RequestRecord> records_;
};

}  // namespace testing_support
