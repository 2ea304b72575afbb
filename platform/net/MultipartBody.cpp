/*
 * Builds multipart/form-data bodies. The add methods append parts in order, and encode() turns
 * them into one string. encode() first writes each part's header block, then takes candidate
 * boundaries until one passes the RFC 2046 check and occurs in no content and no header block, and
 * finally lays the parts out around it. request() wraps the encoded body in a POST with the
 * matching Content-Type.
 */
#include "net/MultipartBody.h"

#include <algorithm>
#include <random>

namespace net {

namespace {

// A name or file name inside double quotes: '"' becomes %22, as browsers
// write it, and CR and LF are dropped so a name cannot start a new header.
std::string formQuoted(std::string_view text) {
    // Example: a name made of a"b, then CR LF, then c is written as "a%22bc", quotes included.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "%22";
        } else if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string partHeaders(const MultipartBody::Part& part) {
    std::string headers = "Content-Disposition: form-data; name=" + formQuoted(part.name);
    // Only file parts get a filename and a Content-Type line; text parts carry the disposition
    // alone.
    if (part.isFile) {
        headers += "; filename=" + formQuoted(part.fileName);
        // The type is ours or read from the bytes, but a caller's text must not
        // break the header either.
        std::string type = part.contentType;
        std::erase_if(type, [](char c) { return c == '\r' || c == '\n'; });
        headers += "\r\nContent-Type: " + type;
    }
    return headers;
}

// RFC 2046: 1 to 70 characters, digits, letters and a few marks, not ending in a space.
bool isValidBoundary(std::string_view boundary) {
    constexpr std::string_view kMarks = "'()+_,-./:=? ";
    // Example: "abc " fails for its last space while "a b" passes; an empty string or one of 71
    // characters always fails.
    if (boundary.empty() || boundary.size() > 70 || boundary.back() == ' ') return false;
    return std::all_of(boundary.begin(), boundary.end(), [&](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               kMarks.find(c) != std::string_view::npos;
    });
}

}  // namespace

MultipartBody::MultipartBody() : generator_(&MultipartBody::randomBoundary) {}

MultipartBody::MultipartBody(BoundaryGenerator generator) : generator_(std::move(generator)) {
    // An empty generator is replaced, so encode() can always call generator_ without a check.
    if (!generator_) generator_ = &MultipartBody::randomBoundary;
}

MultipartBody& MultipartBody::addText(std::string name, std::string value) {
    parts_.push_back(Part{std::move(name), std::move(value), false, {}, {}});
    return *this;
}

MultipartBody& MultipartBody::addParams(const Params& params) {
    for (const auto& [name, value] : params.items()) addText(name, value);
    return *this;
}

MultipartBody& MultipartBody::addFile(std::string name, std::string fileName, std::string content,
                                      std::string contentType) {
    if (contentType.empty()) contentType = sniffContentType(content);
    parts_.push_back(
        Part{std::move(name), std::move(content), true, std::move(fileName), std::move(contentType)});
    return *this;
}

MultipartBody::Encoded MultipartBody::encode() const {
    std::vector<std::string> headers;
    headers.reserve(parts_.size());
    // The header blocks are made before the boundary is chosen because the boundary must not occur
    // in them either; the same strings are then reused for the layout.
    for (const auto& part : parts_) headers.push_back(partHeaders(part));

    auto occursInParts = [&](const std::string& boundary) {
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (parts_[i].content.find(boundary) != std::string::npos) return true;
            if (headers[i].find(boundary) != std::string::npos) return true;
        }
        return false;
    };
    std::string boundary;
    // A caller's generator that keeps failing gives way to random boundaries.
    for (int attempt = 0;; ++attempt) {
        // Attempts 0 to 63 use the caller's generator; from then on only random boundaries are
        // tried, and the loop runs until one is both valid and absent from every part.
        boundary = attempt < 64 ? generator_() : randomBoundary();
        if (isValidBoundary(boundary) && !occursInParts(boundary)) break;
    }

    Encoded encoded;
    encoded.boundary = boundary;
    encoded.contentType = "multipart/form-data; boundary=" + boundary;
    std::string& body = encoded.body;
    // Example with one text part a=1 and boundary B: "--B", CRLF, the disposition line, two CRLFs,
    // "1", then CRLF and "--B--".
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (i > 0) body += "\r\n";
        body += "--" + boundary + "\r\n";
        body += headers[i];
        body += "\r\n\r\n";
        body += parts_[i].content;
    }
    body += (parts_.empty() ? "--" : "\r\n--") + boundary + "--";
    return encoded;
}

Request MultipartBody::request(std::string url) const {
    auto encoded = encode();
    Request request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.emplace_back("Content-Type", encoded.contentType);
    request.body = std::move(encoded.body);
    return request;
}

std::string MultipartBody::sniffContentType(std::string_view bytes) {
    // Only a few leading-byte signatures are recognised; anything else, including no bytes at all,
    // becomes application/octet-stream.
    if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "image/gif";
    return "application/octet-stream";
}

std::string MultipartBody::randomBoundary() {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 engine{std::random_device{}()};
    // sizeof counts the terminating NUL, so subtracting 2 gives indices 0 to 61 over the 62
    // letters and digits.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string boundary = "TamvoFormBoundary";
    // The 17-character prefix plus 24 random characters makes 41 characters, within the 70 that
    // the boundary check allows.
    for (int i = 0; i < 24; ++i) boundary += kAlphabet[pick(engine)];
    return boundary;
}

}  // namespace net
