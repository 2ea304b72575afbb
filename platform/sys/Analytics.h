#pragma once
// Usage analytics: page begin and end events appended as JSON Lines to
// analytics.jsonl in the caches folder ({"event":"begin","page":"...",
// "time":<seconds since 1970>,"version":"..."}). The application key is held,
// never written out. Main thread only.

#include <string>
#include <string_view>

namespace sys {

class Analytics {
  public:
    static Analytics& shared();

    void setAppVersion(std::string version) { version_ = std::move(version); }
    void start(std::string appKey) { appKey_ = std::move(appKey); }
    bool isStarted() const { return !appKey_.empty(); }

    // Ignored (and logged) before start() and for an empty page name.
    void beginPage(std::string_view page);
    void endPage(std::string_view page);

    static std::string fileName() { return "analytics.jsonl"; }
    void reset();

  private:
    Analytics() = default;
    void append(std::string_view event, std::string_view page);

    std::string version_;
    std::string appKey_;
};

}  // namespace sys
