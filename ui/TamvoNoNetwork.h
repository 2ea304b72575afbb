#pragma once
// Whether a failed request could not get its answer: the server cannot be
// reached (no connection, no such host, the device offline), it did not
// answer in time, the connection closed without a whole answer, or it
// answered with an error page in place of its reply. Every transport
// failure is one: an answer that never came is never read as a list that
// holds nothing.

namespace net {
struct Error;
}

struct TamvoNoNetwork {
    // The empty-state picture of a list that could not reach the server.
    static constexpr const char* kPicture = "VYRK_iPhone_emptybg_wwl.png";

    // False without an error (the server answered and refused).
    static bool isNoNetwork(const net::Error* error);
    // Whether a list's failed load says it could not load: always with no
    // row shown (nothing may read as an empty list); over rows shown only
    // when no answer came, a refusal (told by its manager) leaving them.
    static bool couldNotLoad(const net::Error* error, bool rowsShown) {
        return !rowsShown || isNoNetwork(error);
    }
};
