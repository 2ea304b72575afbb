#pragma once
// Every singleton of the services layer registers how to drop its instance,
// so that a test can start from nothing with one call. Production code never
// resets anything: the singletons live for the process.
//
// In a singleton's source file:
//     const bool registered = TamvoSingletonRegistry::add(&X::resetForTesting);

#include <functional>

class TamvoSingletonRegistry {
  public:
    static bool add(std::function<void()> reset);
    // Drops every registered singleton, in the reverse order of registration.
    static void resetAll();
};
