#pragma once
// One HTTP request as the transfers send it. Every request also carries the
// "User-Agent" and "Accept-Language" headers and the shared cookies.

#include <string>

#include "net/Response.h"

namespace net {

struct Request {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string body;
};

}  // namespace net
