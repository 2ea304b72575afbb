#pragma once
// Whether a failed request failed because the server cannot be reached (no
// connection, no such host, or the device offline), told by the error's code
// rather than its text, so every list shows the no-network picture for the
// same failures.

namespace net {
struct Error;
}

struct TamvoNoNetwork {
    // The empty-state picture of a list that could not reach the server.
    static constexpr const char* kPicture = "VYRK_iPhone_emptybg_wwl.png";

    // False without an error (the server answered and refused).
    static bool isNoNetwork(const net::Error* error);
};
