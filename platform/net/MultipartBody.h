#pragma once
// A multipart/form-data upload body: text parts and file parts in the order
// added. The boundary is random and checked not to occur anywhere in the
// parts, so no typed text can close a part early or forge another one; names
// and file names are quoted with '"' written as %22 and line breaks removed;
// each file carries its own content type.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Params.h"
#include "net/Request.h"

namespace net {

class MultipartBody {
  public:
    struct Part {
        std::string name;
        std::string content;
        bool isFile = false;
        std::string fileName;
        std::string contentType;
    };

    struct Encoded {
        std::string boundary;
        std::string contentType;  // "multipart/form-data; boundary=..."
        std::string body;
    };

    // Returns candidate boundaries; the default one makes random ones.
    using BoundaryGenerator = std::function<std::string()>;

    MultipartBody();
    explicit MultipartBody(BoundaryGenerator generator);

    MultipartBody& addText(std::string name, std::string value);
    // Every parameter as a text part, in order.
    MultipartBody& addParams(const Params& params);
    // An empty content type is read from the bytes (JPEG, PNG, GIF), else
    // "application/octet-stream".
    MultipartBody& addFile(std::string name, std::string fileName, std::string content,
                           std::string contentType = {});

    const std::vector<Part>& parts() const { return parts_; }

    // Picks the boundary and lays out the body:
    //   --B CRLF headers CRLF CRLF content, each later part opened by CRLF --B CRLF,
    //   and CRLF --B-- at the end.
    Encoded encode() const;

    // A POST of this body to `url` with its Content-Type.
    Request request(std::string url) const;

    static std::string sniffContentType(std::string_view bytes);
    static std::string randomBoundary();

  private:
    std::vector<Part> parts_;
    BoundaryGenerator generator_;
};

}  // namespace net
