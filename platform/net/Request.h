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
    // It may change something on the server: it goes out on a connection of
    // its own, closed after it. On a kept-open connection that closes
    // without a byte of answer, the transfer library sends a request again
    // by itself, unasked, and the server would carry it out twice.
    bool sendsOnce = false;
};

}  // namespace net
