#pragma once
// Tells from the bytes of a connection whether one whole HTTP request has
// arrived, so that a worker is only handed requests it can answer without
// waiting on the client.

#include <cstddef>
#include <string>

namespace server {

struct RequestFraming {
    enum class State {
        NeedMore,  // the header or the buffered body is still arriving
        Ready,     // a worker can take it now
        TooLarge,  // the header passed the limit without ending
    };
    State state = State::NeedMore;
    // The header's end (after its blank line), when seen.
    std::size_t headerEnd = 0;
    // The body's length from Content-Length (0 without one).
    std::size_t bodyLength = 0;
    // The client waits for "100 Continue" before it sends the body.
    bool expectsContinue = false;
    // The body is read by the worker as it arrives (chunked, or longer than
    // the gate buffers).
    bool streamed = false;

    // Scans `bytes` (the start of a request). Bodies up to `bufferedBodyLimit`
    // are Ready only once whole; a header longer than `maxHeaderBytes` is TooLarge.
    static RequestFraming scan(const std::string& bytes, std::size_t maxHeaderBytes,
                               std::size_t bufferedBodyLimit);

    // Removes the "Expect" header line in place (the gate answered it).
    static void dropExpectHeader(std::string& bytes, std::size_t headerEnd);
};

}  // namespace server
