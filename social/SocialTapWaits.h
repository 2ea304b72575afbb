#pragma once
// The waits of a list whose rows each ask the server on a tap (a message
// marked read, a friend request answered, a friend deleted or moved): one
// wait per row's change, so a second tap on the same change sends nothing
// while another row's change goes at once.

#include <map>
#include <memory>
#include <string>

#include "ui/TamvoTapWait.h"

class SocialTapWaits {
  public:
    // The wait of the change `key` names ("accept:12"); made on first use.
    TamvoTapWait& of(const std::string& key);

  private:
    std::map<std::string, std::unique_ptr<TamvoTapWait>> waits_;
};
