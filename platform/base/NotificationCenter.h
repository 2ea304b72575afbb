#pragma once
// Named notifications delivered synchronously on the posting thread (the
// main thread), as the platform's default centre does.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace base {

using UserInfo = std::map<std::string, std::any>;

struct Notification {
    std::string name;
    // What the poster hands along ("orderNumChange" carries a number, for example).
    std::any object;
    UserInfo userInfo;
    // Identity of the sender, for observers that listen to one sender only.
    const void* sender = nullptr;

    template <class T>
    const T* objectAs() const {
        return std::any_cast<T>(&object);
    }
    template <class T>
    const T* info(const std::string& key) const {
        auto it = userInfo.find(key);
        return it == userInfo.end() ? nullptr : std::any_cast<T>(&it->second);
    }
};

class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `observer` is only an identity for removal. A null `sender` hears
    // every sender of that name.
    void addObserver(const void* observer, const std::string& name, Handler handler,
                     const void* sender = nullptr);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);

    void post(const Notification& notification);
    void post(const std::string& name, std::any object = {}, UserInfo userInfo = {},
              const void* sender = nullptr);

    // Tests hear every post, in order.
    using Spy = std::function<void(const Notification&)>;
    void setSpy(Spy spy);

    void removeAll();

  private:
    struct Entry {
        std::uint64_t id;
        const void* observer;
        std::string name;
        const void* sender;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    Spy spy_;
};

}  // namespace base
